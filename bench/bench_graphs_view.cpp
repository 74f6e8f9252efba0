// The graph view's work at the speed of the mouse and of a resize: a drag move over a view of
// nine windows (hit test, image and bar placement, auto-scroll edges) beside QImage::fill of
// the drag image's size, and the placement of nine windows after a resize (the grid worked out
// and nine plain widgets moved and sized) beside a 16 ms screen frame, in the same run.
// Targets: a drag move within 2× the fill; the placement under half a frame. The drag move is
// measured twice: its decisions alone, and as the view does it, with the drag image moved and
// repainted from its grab (translucent over the view's background) and the insertion bar moved.

#include "bench/QtBenchmarkMain.h"

#include "view/GraphDragGeometry.h"
#include "view/GraphGridLayout.h"
#include "view/ui/CDragOverlay.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr QSize kViewSize(1800, 1000);
constexpr QSize kResizedViewSize(1600, 900);
constexpr int kScrollBarExtent = 16;
constexpr double kScreenFrameSeconds = 0.016;

graphgrid::GridPlacement NineOn(QSize client)
{
    return graphgrid::Place(graphgrid::GridInput{9, client, false, kScrollBarExtent});
}

// Seconds per operation, by name, for the ratios after the run.
std::map<std::string, double>& Results()
{
    static std::map<std::string, double> results;
    return results;
}

void Record(benchmark::State& state, const char* name, double seconds)
{
    const double perOperation = seconds / static_cast<double>(state.iterations());
    Results()[name] = perOperation;
    state.counters["us_per_op"] = perOperation * 1e6;
}

// The cursor crosses the client diagonally and back, one pixel step per move.
QPoint DiagonalCursor(int step, const QRect& client)
{
    const int along = step % (2 * client.width());
    const int x = along < client.width() ? along : 2 * client.width() - along - 1;
    return {x, x * client.height() / client.width()};
}

void BM_FillDragImage(benchmark::State& state)
{
    const QSize size = NineOn(kViewSize).windows.front().size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer clock;
    clock.start();
    int round = 0;
    for (auto _ : state) {
        image.fill(++round % 2 == 0 ? 0xD8102030u : 0xD8302010u);
        benchmark::DoNotOptimize(image.constBits());
    }
    Record(state, "fill", static_cast<double>(clock.nsecsElapsed()) * 1e-9);
}
BENCHMARK(BM_FillDragImage);

void BM_DragMove(benchmark::State& state)
{
    const graphgrid::GridPlacement placement = NineOn(kViewSize);
    const QRect client(QPoint(0, 0), placement.viewport);
    const QSize dragged = placement.windows[4].size();
    const QPoint offset(-40, -12);
    const QPoint scrollMaximum(0, 0);
    int step = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        const QPoint cursor = DiagonalCursor(step++, client);
        const int edges = graphdrag::EdgesAt(cursor, client);
        benchmark::DoNotOptimize(graphdrag::CanScroll(edges, QPoint(0, 0), scrollMaximum));
        const graphdrag::Hit hit = graphdrag::HitTest(cursor, client, placement.windows, placement.spacing);
        if (hit.target >= 0) {
            const QRect& target = placement.windows[static_cast<std::size_t>(hit.target)];
            benchmark::DoNotOptimize(graphdrag::PlaceImage(dragged, cursor, offset, client));
            benchmark::DoNotOptimize(graphdrag::InsertionBar(target, hit.before, client, placement.spacing));
        }
    }
    Record(state, "drag move", static_cast<double>(clock.nsecsElapsed()) * 1e-9);
}
BENCHMARK(BM_DragMove);

// As the view moves its drag image: the hit test, the image and bar placed, the image widget
// moved over the viewport and painted now from the dragged window's grab.
void BM_DragMoveWithOverlay(benchmark::State& state)
{
    const graphgrid::GridPlacement placement = NineOn(kViewSize);
    const QRect client(QPoint(0, 0), placement.viewport);
    QWidget viewport;
    viewport.resize(placement.viewport);
    viewport.setAutoFillBackground(true);
    QWidget dragged;
    dragged.resize(placement.windows[4].size());
    auto* overlay = new CDragOverlay(&viewport);
    viewport.show();
    overlay->Begin(dragged);
    QApplication::processEvents();
    const QPoint offset(-40, -12);
    int step = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        const QPoint cursor = DiagonalCursor(step++, client);
        const graphdrag::Hit hit = graphdrag::HitTest(cursor, client, placement.windows, placement.spacing);
        if (hit.target < 0) {
            overlay->Hide();
            continue;
        }
        const QRect& target = placement.windows[static_cast<std::size_t>(hit.target)];
        const graphdrag::ImagePlacement image = graphdrag::PlaceImage(dragged.size(), cursor, offset, client);
        overlay->ShowInsertMark(image.frame, image.source,
                                graphdrag::InsertionBar(target, hit.before, client, placement.spacing));
        overlay->repaint();
    }
    Record(state, "drag move with image", static_cast<double>(clock.nsecsElapsed()) * 1e-9);
}
BENCHMARK(BM_DragMoveWithOverlay);

// The view's content widget with nine plain windows, shown, resized back and forth.
void BM_PlaceNineAfterResize(benchmark::State& state)
{
    QWidget view;
    view.resize(kViewSize);
    std::array<QWidget*, 9> windows{};
    for (QWidget*& window : windows)
        window = new QWidget(&view);
    view.show();
    QApplication::processEvents();
    bool resized = false;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        resized = !resized;
        const graphgrid::GridPlacement placement = NineOn(resized ? kResizedViewSize : kViewSize);
        for (std::size_t i = 0; i < windows.size(); ++i)
            windows[i]->setGeometry(placement.windows[i]);
    }
    Record(state, "placement", static_cast<double>(clock.nsecsElapsed()) * 1e-9);
    if (windows[8]->geometry() != NineOn(resized ? kResizedViewSize : kViewSize).windows[8])
        state.SkipWithError("the last window is not where the grid put it");
}
BENCHMARK(BM_PlaceNineAfterResize);

// Targets as stated above: a drag move within 2x the fill, the placement under half a frame.
void PrintRatios()
{
    const auto& results = Results();
    const double fill = FoundFigure(results, "fill");
    std::fprintf(stderr, "\n");
    PrintRatioVerdict("drag move", FoundFigure(results, "drag move"), "fill of the drag image", fill, 2.0);
    PrintRatioVerdict("drag move with its image", FoundFigure(results, "drag move with image"),
                      "fill of the drag image", fill, 2.0);
    PrintShareVerdict("placement", FoundFigure(results, "placement"), "fill of the drag image", fill,
                      kScreenFrameSeconds, "a 16 ms screen frame", 0.5);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv, PrintRatios);
}
