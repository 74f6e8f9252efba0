// The location engine's two costly steps: building the path-loss table for a grid at the
// node cap (setModel) and one locate over 5 spots, beside a baseline of the same count of
// plain log10 calls the table needs.

#include "location/LocSys.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using kestor::LocPosition;
using kestor::LocSys;

// 100 m x 100 m: 50 x 50 nodes, the most the grid allows.
LocSys& cappedEngine() {
    static double width = 100.0;
    static double height = 100.0;
    static LocSys engine(nullptr, nullptr, nullptr, width, height, true, 0);
    return engine;
}

void BM_SetModelAtNodeCap(benchmark::State& state) {
    LocSys& engine = cappedEngine();
    int model = 0;
    for (auto _ : state) {
        engine.setModel(model);
        model ^= 1;
    }
    const double nodes = engine.nodesAcross() * engine.nodesDown();
    state.counters["pairs"] = nodes * (nodes - 1) / 2;
}
BENCHMARK(BM_SetModelAtNodeCap)->Unit(benchmark::kMillisecond);

// Baseline: one log10 per node pair, the work a table without shared offsets would do.
void BM_Log10PerPair(benchmark::State& state) {
    LocSys& engine = cappedEngine();
    const std::size_t nodes = static_cast<std::size_t>(engine.nodesAcross() * engine.nodesDown());
    const std::size_t pairs = nodes * (nodes - 1) / 2;
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t k = 0; k < pairs; ++k)
            sum += std::log10(1.0 + static_cast<double>(k));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Log10PerPair)->Unit(benchmark::kMillisecond);

void BM_LocateFiveSpots(benchmark::State& state) {
    LocSys& engine = cappedEngine();
    engine.setModel(0);
    Interferer device;
    device.instanceId = 7;
    device.templateId = 10;
    engine.addDevice(device);
    kestor::LocObject* tracked = engine.findDevice(device);
    if (tracked->readings.empty()) {
        const double spots[][2] = {{5, 5}, {90, 10}, {20, 80}, {70, 70}, {50, 40}};
        for (const auto& spot : spots) {
            GeigerEventData message;
            const double r = std::hypot(spot[0] - 30.0, spot[1] - 60.0);
            message.entries.push_back(GeigerEntry{0, static_cast<float>(15.0 - 40.0 - 37.0 * std::log10(r)), 0.0f});
            engine.startReading();
            engine.addReading(LocPosition{1, spot[0], spot[1], 0.0}, *tracked, message);
            engine.endReading();
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.locate(*tracked));
}
BENCHMARK(BM_LocateFiveSpots)->Unit(benchmark::kMillisecond);

// No stated goal: the target is set here. The table shares its offsets between pairs, so it
// should cost no more than one log10 a pair; one locate over five spots at most the same.
void PrintVerdicts(const RatioReporter& reporter)
{
    PrintTimeVerdict(reporter, "BM_SetModelAtNodeCap", "BM_Log10PerPair", 1.0);
    PrintTimeVerdict(reporter, "BM_LocateFiveSpots", "BM_Log10PerPair", 1.0);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
}
