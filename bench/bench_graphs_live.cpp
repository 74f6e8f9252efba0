// The console live with a spectrum view of nine windows (three real-time FFTs, one FFT duty
// cycle, two spectrograms, two power-vs-frequency plots and one power-vs-time plot) on the
// 2.4 GHz band against the in-process sensor stand-in, at the band update the session asks for
// (its interval is shown): the process's CPU time per wall second (the stand-in's threads
// included, so an upper bound for the console), the GUI thread's share apart, beside the
// baseline of the same run, QImage::fill of the main window's size once per 10 ms frame.
// Target: the process under one core (below 1.0).

#include "bench/QtBenchmarkMain.h"
#include "common/LiveConsoleApp.h"

#include "bbc/BBCManager.h"
#include "panels/ui/CGraphControl.h"
#include "ports/GraphTypeTable.h"
#include "settings/CGraphSettings.h"

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>

namespace {

constexpr double kFrameSeconds = 0.010;
constexpr int kMeasuredMs = 5000;
constexpr int kWarmUpMs = 2000;
const QSize kMainWindowSize(1280, 800);
constexpr std::int64_t kCentreHz = 2'437'000'000;
constexpr std::int64_t kSpanHz = 20'000'000;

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

// The event loop for a wall time: it sleeps while nothing is to do, as the console's does.
void RunFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_NineLiveWindows(benchmark::State& state)
{
    testcommon::LiveConsoleApp live;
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
    const BBCBand* wifi = BBCManager::GetInstance()->GetMonitoredBandByName(QStringLiteral("2.4 GHz"));
    for (const std::uint32_t kind : kinds) {
        view->AddGraphWindow(kind);
        CGraphWnd* window = view->Window(view->GetWindowCount() - 1);
        CGraphSettings& settings = *window->Settings();
        settings.SetBandId(wifi->GetId());
        settings.SetCenterFreq(kCentreHz);
        settings.SetFreqSpan(kSpanHz);
        // As a loaded view's panel shows it: the rows follow, and the window restarts.
        dynamic_cast<CGraphControl&>(*window->GetControlPanel()).RefreshAllItems(true);
    }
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
    // The interval the stand-in sends the 2.4 GHz band's FFT streams at.
    std::uint32_t fftUpdateUs = 0;
    for (const brevind::ClientStreams& client : live.standIn->openStreams()) {
        for (const brevind::StreamInfo& stream : client.streams) {
            if (stream.kind == brevind::StreamKind::HwFft && stream.centreKHz / 1000 == 2441)
                fftUpdateUs = std::max(fftUpdateUs, stream.updateUs);
        }
    }
    state.counters["fft_update_ms"] = fftUpdateUs / 1000.0;
    state.counters["windows"] = view->GetWindowCount();
    state.counters["cores"] = process;
    state.counters["gui_cores"] = gui;
    state.counters["x_fill"] = process / fillLoad;
    Results()["process cores"] = process;
    Results()["gui thread cores"] = gui;
    Results()["fill per 10 ms frame, cores"] = fillLoad;
}
BENCHMARK(BM_NineLiveWindows)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Target as stated above: the process under one core. The GUI thread's share is shown apart.
void PrintRatios()
{
    const std::map<std::string, double>& results = Results();
    const auto find = [&](const char* name) {
        const auto found = results.find(name);
        return found == results.end() ? std::nan("") : found->second;
    };
    MeasuredFigure figure;
    figure.name = "nine live windows, cores";
    figure.value = find("process cores");
    figure.baseline = "fill of " + std::to_string(kMainWindowSize.width()) + "x" +
                      std::to_string(kMainWindowSize.height()) + " every 10 ms, cores";
    figure.baselineValue = find("fill per 10 ms frame, cores");
    figure.unit = FigureUnit::Plain;
    figure.target = 1.0;
    figure.budget = 1.0;
    figure.budgetName = "one core";
    std::fprintf(stderr, "\nGUI thread %.3f cores\n", find("gui thread cores"));
    PrintVerdict(figure);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv, PrintRatios);
}
