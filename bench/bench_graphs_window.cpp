// What a graph window's stream notices cost. On the session's thread: a sink's notify while its
// data notice is still pending (an atomic flag, nothing posted) beside a bare
// QCoreApplication::postEvent of the same event, both from a thread that is not the receiver's,
// in the same run; target: the notify under 1/10 of the post. On the GUI thread: the handler of
// one data notice (the notice taken, a 1024-point sweep copied into the window's trace source,
// the legend's state text set) against the stand-in sensor's fastest frame, a sweep every
// 10 ms; target: under 1 % of the frame. The ratios are printed after the run.
//
// Its own main puts Qt on the offscreen platform before the QApplication exists: CI's pass over
// the benchmarks runs without a display.

#include "bench/QtBenchmarkMain.h"
#include "tests/graphs-window/WindowTestKind.h"

#include "window/GraphWindowMessages.h"

#include "bbc/BBCManager.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kFrameSeconds = 0.010;
constexpr int kDrainEvery = 4096;

std::map<std::string, double>& Results()
{
    static std::map<std::string, double> results;
    return results;
}

void Record(benchmark::State& state, const char* name, double seconds)
{
    if (state.iterations() > 0)
        Results()[name] = seconds / static_cast<double>(state.iterations());
}

// Runs the benchmark's loop on a thread of its own, as the session's delivery thread calls the
// sinks; the receiver stays on the GUI thread. Real time of the loop.
template <typename Operation>
void OnLibraryThread(benchmark::State& state, const char* name, Operation operation)
{
    double seconds = 0.0;
    std::thread library([&] {
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
            operation(state);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    library.join();
    Record(state, name, seconds);
}

void BM_NotifyWithNoticePending(benchmark::State& state)
{
    QObject window;
    CGraphWnd::PlotWndCallback sink(&window, 0);
    sink.type = kestor::NOTIFY_DATA;
    sink.notify();  // the notice the window has not taken yet
    OnLibraryThread(state, "notify pending", [&](benchmark::State&) { sink.notify(); });
    QCoreApplication::removePostedEvents(&window);
}
BENCHMARK(BM_NotifyWithNoticePending)->UseRealTime();

void BM_BarePostEvent(benchmark::State& state)
{
    QObject window;
    long posted = 0;
    OnLibraryThread(state, "post event", [&](benchmark::State& running) {
        QCoreApplication::postEvent(&window, new GraphWindowEvent(graphmsg::kPlotData, 0, 0));
        if (++posted % kDrainEvery == 0) {
            running.PauseTiming();
            QCoreApplication::removePostedEvents(&window);
            running.ResumeTiming();
        }
    });
    QCoreApplication::removePostedEvents(&window);
}
BENCHMARK(BM_BarePostEvent)->UseRealTime();

// The program's settings and band/channel manager in a folder of the run's own.
class Installation {
public:
    Installation()
    {
        const AppPaths paths = AppPaths::ForFolders(m_folder.path().toStdString(), m_folder.path().toStdString());
        BLocalSettings::UsePaths(paths);
        BBCManager::UsePaths(paths);
    }
    ~Installation()
    {
        BSensorStateMachine::ReleaseInstance();
        BBCManager::ReleaseInstance();
        BLocalSettings::ReleaseInstance();
    }

private:
    QTemporaryDir m_folder;
};

void BM_DataNoticeHandler(benchmark::State& state)
{
    const Installation installation;
    wintest::Log log;
    QWidget parent;
    {
        wintest::TestKind window(log, "bench");
        window.Settings()->GetTrace(0)->SetOn(true);
        window.Create(&parent);
        window.StartStream(0);
        // The state alternates, so that every notice sets the legend text anew.
        int state9 = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            window.nextState = (++state9 % 2 == 0) ? 9 : 1;
            GraphWindowEvent notice(graphmsg::kPlotData, 0, 0);
            QCoreApplication::sendEvent(&window, &notice);
        }
        Record(state, "data notice", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(window.TraceData(0)->valueAt(400));
        state.counters["points"] = static_cast<double>(window.TraceData(0)->pointCount());
    }
}
BENCHMARK(BM_DataNoticeHandler)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Baseline of the handler: a plain copy of the sweep's 1024 points.
void BM_MemcpyOfASweep(benchmark::State& state)
{
    const std::vector<double> sweep(1024, -70.0);
    std::vector<double> copy(sweep.size());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::memcpy(copy.data(), sweep.data(), sweep.size() * sizeof(double));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    Record(state, "sweep copy", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}
BENCHMARK(BM_MemcpyOfASweep);

// Targets as stated above: the notify under 1/10 of the post, the handler under 1 % of the
// frame (shown beside a plain copy of the sweep it takes).
void PrintRatios()
{
    const auto& results = Results();
    std::fprintf(stderr, "\n");
    PrintRatioVerdict("notify with a notice pending", FoundFigure(results, "notify pending"), "bare postEvent",
                      FoundFigure(results, "post event"), 0.1);
    PrintShareVerdict("data notice handler", FoundFigure(results, "data notice"), "memcpy of a 1024-point sweep",
                      FoundFigure(results, "sweep copy"), kFrameSeconds, "the 10 ms frame", 0.01);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv, PrintRatios);
}
