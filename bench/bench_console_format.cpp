// Axis labels and intensity rows: 10,000 frequency labels through the kind-2 formatter, and a
// 4480-point spectrogram row coloured through the ramp. Baselines in the same run: the same
// labels written by plain snprintf with a fixed pattern, and the row through a bare table look-up.

#include "format/ValueText.h"
#include "ui/UIUtilities.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLabels = 10000;
constexpr int kRowPoints = 4480;

// Frequencies across every decade of the kind-2 table, from Hz up to GHz.
std::vector<double> LabelValues()
{
    std::vector<double> values(kLabels);
    double value = 7.5;
    for (double& v : values) {
        v = value;
        value = value >= 5e9 ? 7.5 : value * 1.37;
    }
    return values;
}

std::vector<float> RowFractions()
{
    std::vector<float> fractions(kRowPoints);
    for (int i = 0; i < kRowPoints; ++i)
        fractions[static_cast<std::size_t>(i)] = static_cast<float>((i * 37) % 1000) / 999.0f;
    return fractions;
}

void Kind2Labels(benchmark::State& state)
{
    const std::vector<double> values = LabelValues();
    for (auto _ : state) {
        for (const double value : values)
            benchmark::DoNotOptimize(FormatValueKind2(value));
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(Kind2Labels);

void SnprintfLabelsBaseline(benchmark::State& state)
{
    const std::vector<double> values = LabelValues();
    std::array<char, 64> text{};
    for (auto _ : state) {
        for (const double value : values) {
            std::snprintf(text.data(), text.size(), "%.1f MHz", value / 1e6);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(SnprintfLabelsBaseline);

void RampRow(benchmark::State& state)
{
    const std::vector<float> fractions = RowFractions();
    std::vector<QRgb> row(kRowPoints);
    for (auto _ : state) {
        for (int i = 0; i < kRowPoints; ++i)
            row[static_cast<std::size_t>(i)] = UIUtilities::GetRampColor(fractions[static_cast<std::size_t>(i)]);
        benchmark::DoNotOptimize(row.data());
    }
    state.SetItemsProcessed(state.iterations() * kRowPoints);
}
BENCHMARK(RampRow);

void BareLookupRowBaseline(benchmark::State& state)
{
    const std::vector<float> fractions = RowFractions();
    const std::array<QRgb, UIUtilities::kRampEntries> table = UIUtilities::RampTable();
    std::vector<QRgb> row(kRowPoints);
    for (auto _ : state) {
        for (int i = 0; i < kRowPoints; ++i)
            row[static_cast<std::size_t>(i)] = table[static_cast<std::size_t>(fractions[static_cast<std::size_t>(i)] * 100.0f)];
        benchmark::DoNotOptimize(row.data());
    }
    state.SetItemsProcessed(state.iterations() * kRowPoints);
}
BENCHMARK(BareLookupRowBaseline);

// No stated goal for these: the targets are set here. A label may cost three plain snprintf
// calls (the formatter picks the unit and the decimals first), a coloured row four bare look-ups
// (the ramp clamps and scales each fraction first).
void PrintVerdicts(const RatioReporter& reporter)
{
    PrintTimeVerdict(reporter, "Kind2Labels", "SnprintfLabelsBaseline", 3.0);
    PrintTimeVerdict(reporter, "RampRow", "BareLookupRowBaseline", 4.0);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithVerdicts(argc, argv, PrintVerdicts);
}
