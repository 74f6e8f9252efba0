// How long a copy holds a hardware FFT request's lock on a full cache of 4480-point sweeps,
// beside a plain memcpy of one sweep, and what the delivery thread drops while a reader copies
// in a loop with three streams on two bands fed at ten times the sensor's rate.

#include "tests/kestor-sweeps/SweepLoad.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

constexpr unsigned POINTS = 4480;

// A request whose cache is full.
struct FullRequest {
    FullRequest() : request(0, &band, nullptr, 2) {
        for (int i = 0; i < kestor::BoundedSweepCache::SWEEP_LIMIT; ++i) {
            HwFftData message(nullptr, i, sarn::HWFFT_SUBTYPE_1);
            message.count = POINTS;
            message.data.assign(POINTS, static_cast<std::uint8_t>(i));
            request.writeStreamMsg(&message);
        }
    }
    sweeptest::FakeBand band;
    kestor::HardwareFftRequestImpl request;
};

// The part of cpySweeps that runs under the lock, for a destination of that many sweeps.
void BM_LockHeldByCpySweeps(benchmark::State& state) {
    FullRequest full;
    for (auto _ : state)
        benchmark::DoNotOptimize(full.request.takeOldest(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_LockHeldByCpySweeps)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The part of cpyLastSweep that runs under the lock.
void BM_LockHeldByCpyLastSweep(benchmark::State& state) {
    FullRequest full;
    for (auto _ : state)
        benchmark::DoNotOptimize(full.request.takeNewest());
}
BENCHMARK(BM_LockHeldByCpyLastSweep)->Unit(benchmark::kMicrosecond);

// Baseline: a plain copy of one sweep's bytes.
void BM_BaselineMemcpyOneSweep(benchmark::State& state) {
    std::vector<std::uint8_t> from(POINTS, 7);
    std::vector<std::uint8_t> to(POINTS);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), POINTS);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BaselineMemcpyOneSweep)->Unit(benchmark::kMicrosecond);

// The whole copy a graph window makes, most of it after the lock is released.
void BM_CpySweepsWhole(benchmark::State& state) {
    FullRequest full;
    FftSweepCache destination(2);
    for (int i = 0; i < 1000; ++i)
        destination.addSweep(std::make_unique<FftSweep>(2, POINTS));
    for (auto _ : state)
        benchmark::DoNotOptimize(full.request.cpySweeps(&destination, 0, POINTS - 1));
}
BENCHMARK(BM_CpySweepsWhole)->Unit(benchmark::kMillisecond);

// Three streams on each of two bands at ten sweeps a second each (the sensor sends one),
// while a reader copies whole caches in a loop; the target is no dropped sweep.
void BM_DeliveryUnderCopies(benchmark::State& state) {
    sweeptest::SweepLoadResult result;
    for (auto _ : state)
        result = sweeptest::runSweepLoad(sweeptest::SweepLoad{});
    state.counters["fed"] = static_cast<double>(result.fed);
    state.counters["dropped"] = static_cast<double>(result.dropped);
    state.counters["copies"] = static_cast<double>(result.copies);
    state.counters["torn"] = static_cast<double>(result.torn);
}
BENCHMARK(BM_DeliveryUnderCopies)->Iterations(1)->Unit(benchmark::kMillisecond);

// The lock is held for handing over the sweeps' records, not for copying their points: set here,
// taking n sweeps under the lock within n plain copies of one sweep, the newest within one, and
// the whole copy within two copies of every sweep of the cache. No dropped sweep, as stated above.
void PrintVerdicts(const RatioReporter& reporter)
{
    const std::string memcpyOne = "BM_BaselineMemcpyOneSweep";
    for (const int sweeps : {10, 100, 1000}) {
        MeasuredFigure perSweep;
        perSweep.name = "BM_LockHeldByCpySweeps/" + std::to_string(sweeps) + " a sweep";
        perSweep.value = RunSeconds(reporter, "BM_LockHeldByCpySweeps/" + std::to_string(sweeps)) / sweeps;
        perSweep.baseline = memcpyOne;
        perSweep.baselineValue = RunSeconds(reporter, memcpyOne);
        perSweep.target = 1.0;
        PrintVerdict(perSweep);
    }
    PrintTimeVerdict(reporter, "BM_LockHeldByCpyLastSweep", memcpyOne, 1.0);
    MeasuredFigure whole;
    whole.name = "BM_CpySweepsWhole a sweep";
    whole.value = RunSeconds(reporter, "BM_CpySweepsWhole") / kestor::BoundedSweepCache::SWEEP_LIMIT;
    whole.baseline = memcpyOne;
    whole.baselineValue = RunSeconds(reporter, memcpyOne);
    whole.target = 2.0;
    PrintVerdict(whole);
    PrintCounterVerdict(reporter, "BM_DeliveryUnderCopies/iterations:1", "dropped", "fed", 0.0, FigureUnit::Plain);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
}
