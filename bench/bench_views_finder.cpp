// What a device finder data message costs: 8 transmitters fed at the stand-in's 10 ms updates for
// 600 s of simulated time, so that each history holds 60,000 readings (the trim goes by age). Per
// message the bounded copy of the readings, their processing with the trim, and the chart's
// points of the selected history, against the 10 ms interval (target 0.3, so no backlog builds)
// and, at the 1000 ms default with its 600 readings a history, against 1000 ms (target 0.005);
// beside, as the baseline of the same run, copying the readings alone.

#include "common/FakeDeviceFinderBuffer.h"
#include "finder/FinderChart.h"
#include "finder/FinderState.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <string>

namespace {

constexpr int kTransmitters = 8;
constexpr std::int64_t kHistoryMs = 600'000;
constexpr std::int64_t kStart = 1'700'000'000;

// The followed device on the fake stream and a simulated clock in milliseconds.
struct FinderFeed {
    explicit FinderFeed(std::int64_t intervalMs) : interval(intervalMs)
    {
        buffer.readings.resize(kTransmitters);
        state.BeginSearch(0, kStart);
        // A full ten minutes of history before the measured messages.
        while (clockMs < kHistoryMs)
            Feed();
    }

    std::int64_t Seconds() const { return kStart + clockMs / 1000; }

    // One data message: new readings on the stream, then what the view does with them.
    void Message() { finderchart::ShowHistory(chart, state, Feed()); }

    // New readings on the stream, copied and taken; returns the time now.
    std::int64_t Feed()
    {
        clockMs += interval;
        const std::int64_t now = Seconds();
        for (int i = 0; i < kTransmitters; ++i) {
            DeviceTxValue& value = buffer.readings[static_cast<std::size_t>(i)];
            value.kind = 1;
            value.first = -60.0f - static_cast<float>((clockMs / interval + i) % 40);
            value.second = 3.0f;
            value.time = static_cast<kestor::time32>(now);
        }
        state.TakeReadings(CopyReadings(buffer), now);
        return now;
    }

    const std::int64_t interval;
    std::int64_t clockMs = 0;
    testcommon::FakeDeviceFinderBuffer buffer;
    FinderState state;
    chart::ChartModel chart;
};

void BM_CopyReadingsOnly(benchmark::State& state)
{
    FinderFeed feed(10);
    for (auto _ : state)
        benchmark::DoNotOptimize(CopyReadings(feed.buffer));
}
BENCHMARK(BM_CopyReadingsOnly)->Unit(benchmark::kNanosecond);

void BM_FinderMessage(benchmark::State& state)
{
    FinderFeed feed(state.range(0));
    finderchart::SetUp(feed.chart, [](chart::Argb colour) { return colour; });
    for (auto _ : state)
        feed.Message();
    state.counters["history"] = static_cast<double>(feed.state.Selected()->history.size());
}
BENCHMARK(BM_FinderMessage)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Targets as stated above: a message at most 0.3 of the 10 ms interval, 0.005 of 1000 ms.
void PrintRatios(const RatioReporter& reporter)
{
    std::fprintf(stderr, "\n");
    for (const auto& [interval, target] : {std::pair{10, 0.3}, std::pair{1000, 0.005}})
        PrintBudgetVerdict(reporter, "BM_FinderMessage/" + std::to_string(interval), "BM_CopyReadingsOnly",
                           interval / 1000.0, "the " + std::to_string(interval) + " ms interval", target);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    QCoreApplication application(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintRatios(reporter);
    return 0;
}
