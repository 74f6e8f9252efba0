// What the channels view's refresh costs, offscreen: RefreshChannels over summaries of all 116
// channels of the shipped definitions (copy-out, keeping the monitored ones, sorting them by
// interferer count, resetting the model) against the view's refresh interval of 1000 ms (target
// at most 0.01 of it), beside a plain copy of the same summaries, the baseline of the run.
//
// The view runs over the test areas' band/channel manager on the fake session, live through the
// sensor state machine, with the fake summary buffer.

#include "channels/ui/CChannelsView.h"
#include "channels/ui/ChannelsTableModel.h"
#include "common/FakeDeviceBuffers.h"
#include "common/ProgramBbcManager.h"
#include "session/BSensorStateMachine.h"

#include "bench/QtBenchmarkMain.h"
#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kDefinedChannels = 116;
constexpr double kRefreshIntervalSeconds = 1.0;

struct ViewWorld {
    ViewWorld()
    {
        using ::testing::_;
        for (int id = 1; id <= kDefinedChannels; ++id) {
            ChannelSummary summary(id);
            summary.centerFrequencyHz = 2'400'000'000 + id * 5'000'000LL;
            summary.interfererCount = (id * 7) % 5;
            summary.inNetworkApCount = id % 3;
            summary.measuredDutyCycle = (id * 13) % 100;
            buffer.channelRecords.push_back(summary);
        }
        buffer.callerOwned = true;
        ON_CALL(bbc.session, openChannelSummaryBuffer(_)).WillByDefault([this](NotificationCallback*) {
            return &buffer;
        });
        view = new CChannelsView;
        view->resize(1000, 700);
        view->show();
        BSensorStateMachine::GetInstance().GoLive(QString(), false);
        QApplication::processEvents();
        view->SortByColumn(static_cast<int>(view->Model()->Columns().size()) - 1);
    }
    ~ViewWorld()
    {
        delete view;
        BSensorStateMachine::ReleaseInstance();
    }

    testcommon::ProgramBbcManager bbc;
    testcommon::FakeSummaryBuffer buffer;
    CChannelsView* view = nullptr;
};

ViewWorld* g_world = nullptr;

void BM_CopySummaries(benchmark::State& state)
{
    const std::vector<ChannelSummary>& records = g_world->buffer.channelRecords;
    std::vector<ChannelSummary> copy(records.size());
    for (auto _ : state) {
        std::memcpy(static_cast<void*>(copy.data()), records.data(), records.size() * sizeof(ChannelSummary));
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopySummaries)->Unit(benchmark::kMicrosecond);

void BM_RefreshChannels(benchmark::State& state)
{
    CChannelsView& view = *g_world->view;
    if (view.Table().MonitoredIds().empty()) {
        state.SkipWithError("no monitored channel");
        return;
    }
    for (auto _ : state) {
        view.RefreshChannels();
        benchmark::DoNotOptimize(view.Table().SummaryRowCount());
    }
    state.counters["rows"] = view.Table().SummaryRowCount();
    state.counters["items"] = view.Table().ItemCount();
}
BENCHMARK(BM_RefreshChannels)->Unit(benchmark::kMicrosecond);

// Target as stated above: a refresh at most 0.01 of the refresh interval.
void PrintRatios(const RatioReporter& reporter)
{
    std::fprintf(stderr, "\n%d summaries\n", kDefinedChannels);
    PrintBudgetVerdict(reporter, "BM_RefreshChannels", "BM_CopySummaries", kRefreshIntervalSeconds,
                       "the refresh interval", 0.01);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunQtWorldBenchmarks(argc, argv, g_world, PrintRatios);
}
