#pragma once
// The main of the benchmarks that need widgets: Qt on the offscreen platform before the
// QApplication exists (CI's pass over the benchmarks runs without a display), the benchmarks,
// then what the program prints after them (ratios to the baselines of the same run).

#include "bench/XercesWorldRun.h"

#include <benchmark/benchmark.h>

#include <QApplication>

inline int RunQtBenchmarks(int argc, char** argv, void (*printAfterRun)())
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printAfterRun();
    return 0;
}

// The same for benchmarks that all work on one `World` (XercesWorldRun.h); printRatios gets the
// per-iteration times of the run. `Application` is QApplication or a class of it that watches
// what the GUI thread handles.
template <typename World, typename Application = QApplication>
int RunQtWorldBenchmarks(int argc, char** argv, World*& current, void (*printRatios)(const RatioReporter&))
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    Application application(argc, argv);
    RatioReporter reporter;
    RunBenchmarksInWorld(current, reporter);
    benchmark::Shutdown();
    printRatios(reporter);
    return 0;
}
