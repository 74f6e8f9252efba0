// What a step of panning the map view costs: a 4,000 x 3,000 plan in a 1280 x 800 view at zoom
// 0.5 with the scale set, the grid shown and a dozen reading spots, moved a few pixels a step and
// rendered as the view renders its off-screen picture (plan, grid, spots, borders). Beside it, as
// the baseline of the same run, drawing the visible part of the plan alone into the same picture;
// targets: at most 2 x the baseline and at most one 16 ms frame a step.

#include "map/ui/CMapView.h"
#include "map/ui/MapSurvey.h"

#include "bench/QtBenchmarkMain.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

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
    }

    // The next pan step: across the plan and back.
    QPoint Step()
    {
        const PlanRect displayed = view.DisplayedRect();
        if (displayed.left + direction.x() * 8 > 0 || displayed.right + direction.x() * 8 < kClient.width())
            direction.rx() = -direction.x();
        if (displayed.top + direction.y() * 5 > 0 || displayed.bottom + direction.y() * 5 < kClient.height())
            direction.ry() = -direction.y();
        return {direction.x() * 8, direction.y() * 5};
    }

    QTemporaryDir folder;
    CMapView view;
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

void PrintRatios(const RatioReporter& reporter)
{
    const double plan = reporter.Seconds("BM_VisiblePlanOnly");
    const double step = reporter.Seconds("BM_PanStep");
    if (plan <= 0.0 || step <= 0.0)
        return;
    std::printf("\nmap pan step %.2f ms = %.2f x drawing the visible plan alone (%.2f ms; target 2), "
                "%.2f of a 16 ms frame (target 1)\n",
                step * 1e3, step / plan, plan * 1e3, step / kFrameSeconds);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunQtWorldBenchmarks(argc, argv, g_world, PrintRatios);
}
