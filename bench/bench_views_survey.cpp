// What the survey's probability map adds to panning the map, offscreen in one run: a 1280 x 800
// off-screen picture re-rendered at each pan step (a 1600 x 1000 plan picture, the grid, four spots,
// a position and the scale line) with a 60 x 40 probability map against the same steps without it,
// the baseline (target at most 1.2). The map's layer is kept between location updates and its
// scaled picture while the zoom stays, so panning copies it. The off-screen picture is premultiplied
// ARGB, the format the raster engine blends into fastest (onto RGB32 the map costs 1.5 x).

#include "map/LocationSurvey.h"
#include "map/MapGrid.h"
#include "map/ui/SurveyPainter.h"

#include "bench/RatioReporter.h"

#include <Kestor/KestorBuffers.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr QSize kClient(1280, 800);
constexpr QSize kPlan(1600, 1000);
constexpr int kColumns = 60;
constexpr int kRows = 40;

// A manager that answers with a located device and its probability map: a peak around 60 % of the
// plan's width and 40 % of its height.
class LocatedManager final : public MapManagerObject {
public:
    explicit LocatedManager(double width, double height) : m_cell(static_cast<float>(width / (kColumns - 1)))
    {
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const double dx = column - 0.6 * kColumns;
                const double dy = row - 0.4 * kRows;
                m_values.push_back(static_cast<float>(100.0 * std::exp(-(dx * dx + dy * dy) / 50.0)));
            }
        }
        m_location = {0.6 * width, 0.4 * height};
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
        return true;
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
    void shutdown() override {}

private:
    float m_cell;
    std::vector<float> m_values;
    MapLocation m_location;
};

struct PanWorld {
    explicit PanWorld(bool withMap)
        : drawMap(withMap),
          survey([this](const MapManagerParams& params) {
              manager = std::make_unique<LocatedManager>(params.width, params.height);
              return manager.get();
          }),
          offscreen(kClient, QImage::Format_ARGB32_Premultiplied),
          picture(kPlan, QImage::Format_RGB32)
    {
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = qRgb(200 + x % 40, 200 + y % 50, 220);
        }
        survey.AddDevice(1);
        survey.SetScale(40.0f, false, QPointF(100, 950), QPointF(500, 950), kPlan);  // 160 m x 100 m
        survey.OpenMapManager(0);
        for (const QPointF at : {QPointF(200, 200), QPointF(1400, 300), QPointF(300, 800), QPointF(1300, 900)}) {
            survey.BeginReading(at);
            survey.FinishReading(LocationSurvey::ReadingEnd::Accepted);
        }
    }

    // One pan step: the view's render of its off-screen picture at the new place.
    void PanStep()
    {
        step = (step + 1) % 64;
        const int dx = step < 32 ? -step * 8 : -(64 - step) * 8;
        const int dy = step < 32 ? -step * 5 : -(64 - step) * 5;
        viewport.displayed = PlanRect{dx, dy, dx + kPlan.width(), dy + kPlan.height()};
        QPainter painter(&offscreen);
        painter.fillRect(offscreen.rect(), Qt::white);
        painter.drawImage(viewport.displayed.ToQRect(), picture);
        if (drawMap)
            layer.Draw(painter, survey, viewport);
        const mapgrid::GridLines lines =
            mapgrid::Lines(viewport.displayed, kClient, survey.Scale().gridSpacing, survey.Scale().unitsPerPixel, 1.0f);
        for (const int y : lines.rows)
            painter.fillRect(0, y, lines.rowLength, 1, QColor(0xC6, 0xC6, 0xC6));
        for (const int x : lines.columns)
            painter.fillRect(x, 0, 1, lines.columnLength, QColor(0xC6, 0xC6, 0xC6));
        surveypainter::DrawSpotsAndPositions(painter, survey, pictures, viewport);
        surveypainter::DrawScaleLine(painter, survey.Scale(), viewport);
    }

    bool drawMap;
    std::unique_ptr<LocatedManager> manager;
    LocationSurvey survey;
    QImage offscreen;
    QImage picture;
    surveypainter::SurveyPictures pictures;
    surveypainter::ProbabilityLayer layer;
    MapViewport viewport{{0, 0, kPlan.width(), kPlan.height()}, 1.0f, kClient};
    int step = 0;
};

void BM_PanWithoutMap(benchmark::State& state)
{
    PanWorld world(false);
    for (auto _ : state) {
        world.PanStep();
        benchmark::DoNotOptimize(world.offscreen.constBits());
    }
}
BENCHMARK(BM_PanWithoutMap)->Unit(benchmark::kMicrosecond);

void BM_PanWithProbabilityMap(benchmark::State& state)
{
    PanWorld world(true);
    if (!world.survey.Map())
        state.SkipWithError("no probability map");
    for (auto _ : state) {
        world.PanStep();
        benchmark::DoNotOptimize(world.offscreen.constBits());
    }
}
BENCHMARK(BM_PanWithProbabilityMap)->Unit(benchmark::kMicrosecond);

void PrintRatios(const RatioReporter& reporter)
{
    const double without = reporter.Seconds("BM_PanWithoutMap");
    const double with = reporter.Seconds("BM_PanWithProbabilityMap");
    if (without > 0.0 && with > 0.0)
        std::printf("\npanning with a %d x %d probability map %8.1f us beside %8.1f us without = %5.2f x (target 1.2)\n",
                    kColumns, kRows, with * 1e6, without * 1e6, with / without);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintRatios(reporter);
    return 0;
}
