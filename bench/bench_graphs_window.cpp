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

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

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

void PrintRatios()
{
    const auto& results = Results();
    const auto find = [&](const char* name) {
        const auto found = results.find(name);
        return found == results.end() ? 0.0 : found->second;
    };
    const double pending = find("notify pending");
    const double post = find("post event");
    const double handler = find("data notice");
    std::printf("\n");
    if (pending > 0.0 && post > 0.0)
        std::printf("notify with a notice pending %8.1f ns / bare postEvent %8.1f ns = %.3f (target below 0.1)\n",
                    pending * 1e9, post * 1e9, pending / post);
    if (handler > 0.0)
        std::printf("data notice handler %8.1f us / 10 ms frame = %.4f (target below 0.01)\n", handler * 1e6,
                    handler / kFrameSeconds);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv, PrintRatios);
}
