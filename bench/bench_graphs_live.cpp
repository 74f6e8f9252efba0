// The console live with a spectrum view of nine windows (three real-time FFTs, one FFT duty
// cycle, two spectrograms, two power-vs-frequency plots and one power-vs-time plot) against the
// in-process sensor stand-in, whose bands update every 10 ms (updateMs and updateMs5 of the
// installation's vspconfig.txt): the process's CPU time per wall second (the stand-in's threads
// included, so an upper bound for the console), the GUI thread's share apart, beside the
// baseline of the same run, QImage::fill of the main window's size once per 10 ms frame.
// Target: the process under one core (below 1.0).

#include "bench/QtBenchmarkMain.h"
#include "common/LiveConsoleApp.h"

#include "ports/GraphTypeTable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

namespace {

constexpr double kFrameSeconds = 0.010;
constexpr int kMeasuredMs = 5000;
constexpr int kWarmUpMs = 2000;
const QSize kMainWindowSize(1280, 800);

std::map<std::string, double>& Results()
{
    static std::map<std::string, double> results;
    return results;
}

double Seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU seconds of one QImage::fill of the main window's size.
double FillSeconds()
{
    QImage image(kMainWindowSize, QImage::Format_RGB32);
    constexpr int kFills = 200;
    const double start = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int fill = 0; fill < kFills; ++fill) {
        image.fill(fill % 2 == 0 ? 0xFF102030u : 0xFF302010u);
        benchmark::DoNotOptimize(image.constBits());
    }
    return (Seconds(CLOCK_PROCESS_CPUTIME_ID) - start) / kFills;
}

// Events processed for a wall time.
void RunFor(int milliseconds)
{
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_NineLiveWindows(benchmark::State& state)
{
    testcommon::LiveConsoleApp live;
    live.vspConfig = {"updateMs = 10", "updateMs5 = 10"};
    if (!live.GoLive()) {
        state.SkipWithError("the console did not go live");
        return;
    }
    CSpectrumView* view = live.view;
    view->OnNewView();
    const std::uint32_t kinds[] = {graphcommand::kRealTimeFft,      graphcommand::kRealTimeFft,
                                   graphcommand::kRealTimeFft,      graphcommand::kFftDutyCycle,
                                   graphcommand::kSweptSpectrogram, graphcommand::kSweptSpectrogram,
                                   graphcommand::kPowerVsFrequency, graphcommand::kPowerVsFrequency,
                                   graphcommand::kPowerVsTime};
    for (const std::uint32_t kind : kinds)
        view->AddGraphWindow(kind);
    RunFor(kWarmUpMs);

    const double fill = FillSeconds();
    const double processStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double guiStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    for (auto _ : state)
        RunFor(kMeasuredMs);
    const double wallSeconds = static_cast<double>(wall.elapsed()) / 1000.0;
    const double process = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - processStart) / wallSeconds;
    const double gui = (Seconds(CLOCK_THREAD_CPUTIME_ID) - guiStart) / wallSeconds;
    const double fillLoad = fill / kFrameSeconds;
    state.counters["windows"] = view->GetWindowCount();
    state.counters["cores"] = process;
    state.counters["gui_cores"] = gui;
    state.counters["x_fill"] = process / fillLoad;
    Results()["process cores"] = process;
    Results()["gui thread cores"] = gui;
    Results()["fill per 10 ms frame, cores"] = fillLoad;
}
BENCHMARK(BM_NineLiveWindows)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatios()
{
    const std::map<std::string, double>& results = Results();
    const auto process = results.find("process cores");
    const auto fill = results.find("fill per 10 ms frame, cores");
    if (process == results.end() || fill == results.end())
        return;
    std::printf("\nnine live windows: %.3f cores (target below 1.0), GUI thread %.3f cores; baseline fill of "
                "%dx%d every 10 ms %.4f cores: ratio %.1f\n",
                process->second, results.at("gui thread cores"), kMainWindowSize.width(), kMainWindowSize.height(),
                fill->second, process->second / fill->second);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv, PrintRatios);
}
