// What a step of panning the map view costs: a 4,000 x 3,000 plan in a 1280 x 800 view at zoom
// 0.5 with the scale set, the grid shown and a dozen reading spots, moved a few pixels a step and
// rendered as the view renders its off-screen picture (plan, grid, spots, borders). Beside it, as
// the baseline of the same run, drawing the visible part of the plan alone into the same picture;
// targets: at most 2 x the baseline and at most one 16 ms frame a step.
// The same steps with the survey over the plan (four spots, the device's position and the scale
// line) with a 60 x 40 probability map, beside the same survey without the map (target at most
// 1.2): the map's layer is kept between location updates and its scaled picture while the zoom
// stays, so panning copies it.

#include "map/ui/CMapView.h"
#include "map/ui/CMapViewSurvey.h"
#include "map/ui/MapSurvey.h"

#include <Kestor/KestorBuffers.h>

#include "bench/QtBenchmarkMain.h"
#include "bench/TargetVerdict.h"
#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr QSize kPlan(4000, 3000);
constexpr QSize kClient(1280, 800);
constexpr float kZoom = 0.5f;
constexpr int kSpots = 12;
constexpr double kFrameSeconds = 0.016;

// A plan with detail everywhere, as a scanned floor plan has: rooms, walls and text-like marks.
QImage MakePlan()
{
    QImage plan(kPlan, QImage::Format_RGB32);
    plan.fill(Qt::white);
    QPainter painter(&plan);
    painter.setPen(QPen(Qt::black, 3));
    for (int x = 0; x < kPlan.width(); x += 250)
        painter.drawLine(x, 0, x, kPlan.height());
    for (int y = 0; y < kPlan.height(); y += 200)
        painter.drawLine(0, y, kPlan.width(), y);
    painter.setPen(QColor(0x40, 0x60, 0xA0));
    for (int y = 20; y < kPlan.height(); y += 37)
        for (int x = 15; x < kPlan.width(); x += 90)
            painter.drawRect(x, y, 40 + (x + y) % 30, 9);
    return plan;
}

// The survey's spots as markers 30 pixels across, drawn above the grid.
class SpotsLayer : public MapSurvey {
public:
    void PaintAboveGrid(QPainter& painter, const MapViewport& viewport) override
    {
        painter.setPen(QPen(Qt::blue, 2));
        painter.setBrush(QColor(0x80, 0xA0, 0xFF));
        for (int spot = 0; spot < kSpots; ++spot) {
            const QPoint at = viewport.ImageToClient(QPointF(300.0 + 280.0 * spot, 250.0 + 210.0 * spot));
            painter.drawEllipse(at, 15, 15);
        }
    }
};

// A manager that locates the device in the plan's middle with a 60 x 40 probability map peaking
// there (in view through most of the pan), or (`withMap` false) gives no map.
class LocatedManager final : public MapManagerObject {
public:
    static constexpr int kColumns = 60;
    static constexpr int kRows = 40;

    LocatedManager(double width, double height, bool withMap)
        : m_withMap(withMap),
          m_cell(static_cast<float>(width / (kColumns - 1))),
          m_location{0.5 * width, 0.5 * height}
    {
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const double dx = column - 0.5 * kColumns;
                const double dy = row - 0.5 * kRows;
                m_values.push_back(static_cast<float>(100.0 * std::exp(-(dx * dx + dy * dy) / 50.0)));
            }
        }
    }
    void close() override {}
    kestor::StreamStatus status() override { return kestor::STREAM_OPEN_NO_DATA; }
    int size() override { return 0; }
    void disable() override {}
    bool addDevice(std::uint64_t) override { return true; }
    bool setModelType(int) override { return true; }
    int getModelType() override { return 0; }
    bool getGrid(int* across, int* down, float* spacing) override
    {
        *across = kColumns;
        *down = kRows;
        *spacing = m_cell;
        return m_withMap;
    }
    bool startMapReading(const MapLocation*) override { return true; }
    bool stopMapReading() override { return true; }
    int removeReadings(double, double) override { return 0; }
    std::vector<float> getHeatMap(const HeatMapParam*) override { return m_values; }
    bool getDeviceLocation(std::uint64_t, MapLocation* out, double* power) override
    {
        *out = m_location;
        *power = -50.0;
        return true;
    }
    void shutdown() override { delete this; }

private:
    bool m_withMap;
    float m_cell;
    MapLocation m_location;
    std::vector<float> m_values;
};

// A view on the plan with the survey: scaled by a 400-pixel line of 4 m, four readings taken.
void Survey(CMapView& view, const QString& path, bool withMap)
{
    view.resize(kClient);
    view.LoadPlan(path);
    auto survey =
        std::make_unique<CMapViewSurvey>(view, [withMap](const MapManagerParams& params, MapManagerCallback&) {
            return new LocatedManager(params.width, params.height, withMap);
        });
    LocationSurvey& location = survey->Controller().Survey();
    location.AddDevice(1);
    location.SetScale(4.0f, false, QPointF(200, 2800), QPointF(600, 2800), kPlan);
    location.OpenMapManager(0);
    for (const QPointF at : {QPointF(500, 500), QPointF(3500, 600), QPointF(700, 2500), QPointF(3300, 2600)}) {
        location.BeginReading(at);
        location.FinishReading(LocationSurvey::ReadingEnd::Accepted);
    }
    const MapScale scale = location.Scale();
    view.SetSurvey(std::move(survey));
    view.SetScale(scale.unitsPerPixel, scale.feet, scale.gridSpacing);
    view.SetZoom(kZoom);
}

// The next pan step of a view: across the plan and back.
QPoint NextStep(const CMapView& view, QPoint& direction)
{
    const PlanRect displayed = view.DisplayedRect();
    if (displayed.left + direction.x() * 8 > 0 || displayed.right + direction.x() * 8 < kClient.width())
        direction.rx() = -direction.x();
    if (displayed.top + direction.y() * 5 > 0 || displayed.bottom + direction.y() * 5 < kClient.height())
        direction.ry() = -direction.y();
    return {direction.x() * 8, direction.y() * 5};
}

// The view with the plan loaded through its reader, at zoom 0.5, scale set and grid shown.
struct PanningWorld {
    PanningWorld()
    {
        const QString path = folder.filePath(QStringLiteral("plan.bmp"));
        MakePlan().save(path, "BMP");
        view.resize(kClient);
        view.LoadPlan(path);
        view.SetSurvey(std::make_unique<SpotsLayer>());
        view.SetScale(0.01f, false, 1.0f);  // a grid line every 50 client pixels at zoom 0.5
        view.SetZoom(kZoom);
        plan = MakePlan();
        picture.fill(Qt::white);
        Survey(surveyed, path, true);
        Survey(unmapped, path, false);
    }

    QPoint Step() { return NextStep(view, direction); }

    QTemporaryDir folder;
    CMapView view;
    CMapView surveyed;
    CMapView unmapped;
    QImage plan;
    QImage picture{kClient, QImage::Format_RGB32};
    QPoint direction{-1, -1};
};

PanningWorld* g_world = nullptr;

PanningWorld& World()
{
    return *g_world;
}

void BM_VisiblePlanOnly(benchmark::State& state)
{
    PanningWorld& world = World();
    QPointF source(0, 0);
    QPointF step(16, 10);
    const QSizeF visible(kClient.width() / kZoom, kClient.height() / kZoom);
    for (auto _ : state) {
        source += step;
        if (source.x() < 0 || source.x() + visible.width() > kPlan.width())
            step.rx() = -step.x(), source.rx() += 2 * step.x();
        if (source.y() < 0 || source.y() + visible.height() > kPlan.height())
            step.ry() = -step.y(), source.ry() += 2 * step.y();
        QPainter painter(&world.picture);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(kClient)), world.plan, QRectF(source, visible));
    }
}
BENCHMARK(BM_VisiblePlanOnly)->Unit(benchmark::kMillisecond);

void BM_PanStep(benchmark::State& state)
{
    PanningWorld& world = World();
    for (auto _ : state) {
        const QPoint step = world.Step();
        world.view.PanBy(step.x(), step.y(), 1.0f);
        world.picture.fill(Qt::white);
        QPainter painter(&world.picture);
        world.view.Render(painter, MapPanTarget::RenderMode::PlanAndOverlays, {});
    }
}
BENCHMARK(BM_PanStep)->Unit(benchmark::kMillisecond);

// A pan step of a surveyed view, as BM_PanStep renders it.
void SurveyedPanStep(benchmark::State& state, CMapView& view)
{
    PanningWorld& world = World();
    QPoint direction(-1, -1);
    for (auto _ : state) {
        const QPoint step = NextStep(view, direction);
        view.PanBy(step.x(), step.y(), 1.0f);
        world.picture.fill(Qt::white);
        QPainter painter(&world.picture);
        view.Render(painter, MapPanTarget::RenderMode::PlanAndOverlays, {});
    }
}

void BM_PanStepSurveyWithoutMap(benchmark::State& state)
{
    SurveyedPanStep(state, World().unmapped);
}
BENCHMARK(BM_PanStepSurveyWithoutMap)->Unit(benchmark::kMillisecond);

void BM_PanStepSurveyWithMap(benchmark::State& state)
{
    SurveyedPanStep(state, World().surveyed);
}
BENCHMARK(BM_PanStepSurveyWithMap)->Unit(benchmark::kMillisecond);

// Targets as stated above: a pan step at most 2 x the plan alone and one 16 ms frame; with the
// probability map at most 1.2 x without it.
void PrintRatios(const RatioReporter& reporter)
{
    std::fprintf(stderr, "\n");
    PrintTimeVerdict(reporter, "BM_PanStep", "BM_VisiblePlanOnly", 2.0);
    PrintBudgetVerdict(reporter, "BM_PanStep", "BM_VisiblePlanOnly", kFrameSeconds, "a 16 ms frame", 1.0);
    PrintTimeVerdict(reporter, "BM_PanStepSurveyWithMap", "BM_PanStepSurveyWithoutMap", 1.2);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunQtWorldBenchmarks(argc, argv, g_world, PrintRatios);
}
