#pragma once
// What every benchmark program prints after its run, one line per figure it measures: the figure
// beside its baseline of the same run, their ratio, the target and whether this run met it, e.g.
//   refresh 120.5 us / memcpy of the points 1.1 us = 109.5 x; 0.0121 of the 10 ms frame (target <= 0.01): not met
// A target is either on the ratio to the baseline or, where a fixed budget is what matters (a
// frame, a refresh interval), on the figure's share of that budget. The verdict is for the reader
// only: a program never exits non-zero for it, since brief runs on a shared machine are noisy.

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

enum class FigureUnit { Seconds, Bytes, PerSecond, Plain };
enum class Bound { AtMost, AtLeast };

struct MeasuredFigure {
    std::string name;
    double value = 0;             // NaN when the figure's benchmark did not run
    std::string baseline;
    double baselineValue = 0;
    double target = 0;            // on the ratio, or on the share of the budget when budget > 0
    Bound bound = Bound::AtMost;
    FigureUnit unit = FigureUnit::Seconds;
    double budget = 0;            // same unit as value; 0 when the target is on the ratio
    std::string budgetName;       // e.g. "the 10 ms frame"
};

inline std::string FormatFigure(double value, FigureUnit unit)
{
    char text[64];
    switch (unit) {
    case FigureUnit::Seconds:
        if (value >= 1.0)
            std::snprintf(text, sizeof text, "%.3f s", value);
        else if (value >= 1e-3)
            std::snprintf(text, sizeof text, "%.3f ms", value * 1e3);
        else if (value >= 1e-6)
            std::snprintf(text, sizeof text, "%.3f us", value * 1e6);
        else
            std::snprintf(text, sizeof text, "%.1f ns", value * 1e9);
        break;
    case FigureUnit::Bytes:
        std::snprintf(text, sizeof text, "%.1f B", value);
        break;
    case FigureUnit::PerSecond:
        std::snprintf(text, sizeof text, "%.4g/s", value);
        break;
    case FigureUnit::Plain:
        std::snprintf(text, sizeof text, "%.4g", value);
        break;
    }
    return text;
}

// A benchmark's seconds per iteration, NaN when it did not run (filtered out, or failed).
inline double RunSeconds(const RatioReporter& reporter, const std::string& name)
{
    const double seconds = reporter.Seconds(name);
    return seconds > 0 ? seconds : std::nan("");
}

// Prints the figure's line; returns whether it met its target (false also when it did not run).
inline bool PrintVerdict(const MeasuredFigure& figure)
{
    // A figure may be negative (a size that fell); NaN means it was not measured.
    if (std::isnan(figure.value) || !(figure.baselineValue > 0)) {
        std::fprintf(stderr, "%s: not run with its baseline %s, no verdict\n", figure.name.c_str(), figure.baseline.c_str());
        return false;
    }
    const double ratio = figure.value / figure.baselineValue;
    const double judged = figure.budget > 0 ? figure.value / figure.budget : ratio;
    const bool met = figure.bound == Bound::AtMost ? judged <= figure.target : judged >= figure.target;
    std::fprintf(stderr, "%s %s / %s %s = %.4g x", figure.name.c_str(), FormatFigure(figure.value, figure.unit).c_str(),
                figure.baseline.c_str(), FormatFigure(figure.baselineValue, figure.unit).c_str(), ratio);
    if (figure.budget > 0)
        std::fprintf(stderr, "; %.4g of %s", judged, figure.budgetName.c_str());
    std::fprintf(stderr, " (target %s %.4g): %s\n", figure.bound == Bound::AtMost ? "<=" : ">=", figure.target,
                met ? "met" : "not met");
    return met;
}

// A figure with its baseline and a target on their ratio.
inline MeasuredFigure FigureBesideBaseline(const std::string& name, double value, const std::string& baseline,
                                           double baselineValue, double target)
{
    MeasuredFigure figure;
    figure.name = name;
    figure.value = value;
    figure.baseline = baseline;
    figure.baselineValue = baselineValue;
    figure.target = target;
    return figure;
}

// A figure against a target on its ratio to the baseline.
inline bool PrintRatioVerdict(const std::string& name, double value, const std::string& baseline, double baselineValue,
                              double target, Bound bound = Bound::AtMost, FigureUnit unit = FigureUnit::Seconds)
{
    MeasuredFigure figure = FigureBesideBaseline(name, value, baseline, baselineValue, target);
    figure.bound = bound;
    figure.unit = unit;
    return PrintVerdict(figure);
}

// A time against a target on its share of a fixed budget, beside its baseline.
inline bool PrintShareVerdict(const std::string& name, double seconds, const std::string& baseline,
                              double baselineSeconds, double budgetSeconds, const std::string& budgetName,
                              double targetShare)
{
    MeasuredFigure figure = FigureBesideBaseline(name, seconds, baseline, baselineSeconds, targetShare);
    figure.budget = budgetSeconds;
    figure.budgetName = budgetName;
    return PrintVerdict(figure);
}

// A figure a program keeps by name itself, NaN when it was not measured.
template <typename Map>
double FoundFigure(const Map& figures, const std::string& name)
{
    const auto found = figures.find(name);
    return found == figures.end() || !(found->second > 0) ? std::nan("") : static_cast<double>(found->second);
}

// The common case: the time per iteration of one benchmark of the run against another's.
inline bool PrintTimeVerdict(const RatioReporter& reporter, const std::string& name, const std::string& baseline,
                             double target, Bound bound = Bound::AtMost)
{
    return PrintRatioVerdict(name, RunSeconds(reporter, name), baseline, RunSeconds(reporter, baseline), target, bound);
}

// The time per iteration of a benchmark as a share of a fixed budget, beside its baseline.
inline bool PrintBudgetVerdict(const RatioReporter& reporter, const std::string& name, const std::string& baseline,
                               double budgetSeconds, const std::string& budgetName, double targetShare)
{
    return PrintShareVerdict(name, RunSeconds(reporter, name), baseline, RunSeconds(reporter, baseline), budgetSeconds,
                             budgetName, targetShare);
}

// Two user counters of one benchmark's run: a figure beside its baseline (a memory per point
// beside the same points kept another way, a count beside what it is a share of).
inline bool PrintCounterVerdict(const RatioReporter& reporter, const std::string& name, const std::string& counter,
                                const std::string& baselineCounter, double target, FigureUnit unit,
                                Bound bound = Bound::AtMost)
{
    return PrintRatioVerdict(name + " " + counter, reporter.Counter(name, counter), baselineCounter,
                             reporter.Counter(name, baselineCounter), target, bound, unit);
}

// The main of a benchmark program without widgets: the benchmarks through the reporter above,
// then the program's verdicts. Always 0 once the benchmarks ran.
inline int RunBenchmarksWithVerdicts(int argc, char** argv, void (*printVerdicts)(const RatioReporter&))
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fprintf(stderr, "\n");
    printVerdicts(reporter);
    return 0;
}
