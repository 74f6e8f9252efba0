// What a graph window's control panel costs when the window is first selected: building and
// first filling a full standard panel (every standard category, three traces) offscreen, beside
// building a tree of the same number of bare QTreeWidgetItems in the same run ("x_bare"; target
// within 4x); and one FillGrid(203) cascade (the band row, the rows that follow it and the
// frequency rows) against a 16 ms screen frame ("of_frame"; target under half a frame).
//
// The panel runs over the test areas' band/channel manager on the fake session and the English
// language library's forms. Its own main puts Qt on the offscreen platform before the
// QApplication exists.

#include "common/EnglishLanguageTree.h"
#include "common/ProgramBbcManager.h"
#include "graphs-panels/StandardPanel.h"
#include "panels/PanelItemIds.h"
#include "settings/CPlotSettingsPvF.h"

#include "bench/QtBenchmarkMain.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double kFrameSeconds = 0.016;

// The band/channel manager, the forms and a panel's settings and window, for every benchmark.
struct PanelWorld {
    PanelWorld() { ON_CALL(bbc.session, getRadioRate).WillByDefault(::testing::Return(40'000)); }

    EnglishLanguageTree language;
    testcommon::ProgramBbcManager bbc;
    CPlotSettingsPvF settings;
    paneltest::RecordingTarget window;
};

// Made in main while the application exists, and gone before it.
PanelWorld* g_world = nullptr;

PanelWorld& World()
{
    return *g_world;
}

int CountRows(const QTreeWidget& tree)
{
    int rows = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it != nullptr; ++it)
        ++rows;
    return rows;
}

// The rows of a full standard panel: categories and the rows below each.
struct TreeShape {
    std::vector<int> childrenPerCategory;
};

TreeShape ShapeOfStandardPanel()
{
    PanelWorld& world = World();
    paneltest::StandardPanel panel(world.window, world.settings);
    panel.Create();
    TreeShape shape;
    for (int i = 0; i < panel.Grid().topLevelItemCount(); ++i)
        shape.childrenPerCategory.push_back(panel.Grid().topLevelItem(i)->childCount());
    return shape;
}

void BM_BareTreeItems(benchmark::State& state)
{
    const TreeShape shape = ShapeOfStandardPanel();
    int rows = 0;
    for (auto _ : state) {
        QTreeWidget tree;
        tree.setColumnCount(2);
        for (const int children : shape.childrenPerCategory) {
            auto* category = new QTreeWidgetItem(&tree, {QStringLiteral("Category"), QString()});
            for (int child = 0; child < children; ++child)
                new QTreeWidgetItem(category, {QStringLiteral("Row"), QStringLiteral("Value")});
            category->setExpanded(true);
        }
        rows = CountRows(tree);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_BareTreeItems)->Unit(benchmark::kMicrosecond);

void BM_StandardPanelBuildAndFirstFill(benchmark::State& state)
{
    PanelWorld& world = World();
    int rows = 0;
    for (auto _ : state) {
        paneltest::StandardPanel panel(world.window, world.settings);
        panel.Create();
        rows = CountRows(panel.Grid());
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_StandardPanelBuildAndFirstFill)->Unit(benchmark::kMicrosecond);

void BM_FillBandRowCascade(benchmark::State& state)
{
    PanelWorld& world = World();
    paneltest::StandardPanel panel(world.window, world.settings);
    panel.Create();
    for (auto _ : state) {
        const bool filled = panel.FillGrid(panelitem::kBandOrChannel, true);
        benchmark::DoNotOptimize(filled);
        world.window.calls.clear();
    }
}
BENCHMARK(BM_FillBandRowCascade)->Unit(benchmark::kMicrosecond);

// Targets as stated above: the panel within 4x the bare items, the cascade under half a frame.
void PrintRatios(const RatioReporter& reporter)
{
    std::fprintf(stderr, "\n");
    PrintTimeVerdict(reporter, "BM_StandardPanelBuildAndFirstFill", "BM_BareTreeItems", 4.0);
    PrintBudgetVerdict(reporter, "BM_FillBandRowCascade", "BM_BareTreeItems", kFrameSeconds, "a 16 ms frame", 0.5);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunQtWorldBenchmarks(argc, argv, g_world, PrintRatios);
}
