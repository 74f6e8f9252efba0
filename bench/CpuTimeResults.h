#pragma once
// CPU-time figures of a benchmark run, kept by name for the ratios the program prints after the
// run: the process's CPU clock, the per-iteration figure of a loop, a QImage::fill baseline of a
// window's size, and the look-up of a figure (0 when it was not measured).

#include <benchmark/benchmark.h>

#include <QImage>
#include <QSize>

#include <ctime>
#include <map>
#include <string>

namespace cputime {

inline std::map<std::string, double>& Results()
{
    static std::map<std::string, double> results;
    return results;
}

// The loop's CPU seconds per iteration under the name.
inline void Record(benchmark::State& state, const char* name, double cpuSeconds)
{
    if (state.iterations() > 0)
        Results()[name] = cpuSeconds / static_cast<double>(state.iterations());
}

inline double Find(const char* name)
{
    const auto found = Results().find(name);
    return found == Results().end() ? 0.0 : found->second;
}

inline double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// QImage::fill of the size, recorded as "fill".
inline void ImageFillBaseline(benchmark::State& state, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    double cpu = 0.0;
    unsigned colour = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        image.fill(++colour);
        benchmark::DoNotOptimize(image.constBits());
        cpu += CpuSeconds() - start;
    }
    Record(state, "fill", cpu);
}

}  // namespace cputime
