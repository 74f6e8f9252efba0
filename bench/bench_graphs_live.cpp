// The console live and shown (1280x800, offscreen) with a spectrum view of nine windows (three
// real-time FFTs, one FFT duty cycle, two spectrograms, two power-vs-frequency plots and one
// power-vs-time plot) on the 2.4 GHz band against the in-process sensor stand-in, whose band
// streams send as fast as its streams go (every 10 ms, whatever the session asks for). Each
// window's redraws are counted: one that redrew less than half as often as its refresh interval
// asks (once a second by default; the power-vs-time plot redraws on its data) fails the program.
// The figure is the GUI thread's CPU time per window redraw (what a redraw costs all told: the
// records it takes in and its painting) beside the baseline of the same run, a plain redraw of
// a window's size: QImage::fill and one polyline of the band's FFT points. Target: at most 20
// plain redraws. The process's CPU time per wall second (the stand-in's threads included) is
// shown apart; on one core it cannot pass 1, so it carries no verdict.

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
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kMeasuredMs = 5000;
constexpr int kWarmUpMs = 2000;
const QSize kMainWindowSize(1280, 800);
constexpr std::int64_t kCentreHz = 2'437'000'000;
constexpr std::int64_t kSpanHz = 20'000'000;
// A redraw may cost this many plain redraws of its window's size: it draws a grid, axes, labels
// and up to three traces, and takes in the records that came since the last.
constexpr double kRedrawToPlainTarget = 20.0;
// Each window redraws at least this share of the refreshes its refresh interval asks for (a
// window that redraws on its data redraws more), or it is not keeping up with the data.
constexpr double kMinRedrawShare = 0.5;

std::map<std::string, double>& Results()
{
    static std::map<std::string, double> results;
    return results;
}

// Windows that redrew too rarely, named for the program's end.
std::vector<std::string>& StalledWindows()
{
    static std::vector<std::string> names;
    return names;
}

double Seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU seconds of one plain redraw of the size: a fill and a polyline of the points across it.
double PlainRedrawSeconds(QSize size, int points)
{
    QImage image(size, QImage::Format_RGB32);
    QPolygonF trace(points);
    constexpr int kRedraws = 200;
    const double start = Seconds(CLOCK_THREAD_CPUTIME_ID);
    for (int redraw = 0; redraw < kRedraws; ++redraw) {
        image.fill(redraw % 2 == 0 ? 0xFF102030u : 0xFF302010u);
        for (int i = 0; i < points; ++i)
            trace[i] = QPointF(i * (size.width() - 1.0) / std::max(1, points - 1),
                               size.height() * (0.5 + 0.4 * std::sin((i + redraw) * 0.1)));
        QPainter painter(&image);
        painter.setPen(Qt::yellow);
        painter.drawPolyline(trace);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    return (Seconds(CLOCK_THREAD_CPUTIME_ID) - start) / kRedraws;
}

// Counts the paint events of each window and of the widgets inside it.
class RedrawCounter : public QObject {
public:
    explicit RedrawCounter(std::vector<QWidget*> windows) : m_windows(std::move(windows)), m_counts(m_windows.size())
    {
        qApp->installEventFilter(this);
    }
    ~RedrawCounter() override { qApp->removeEventFilter(this); }

    // Paint events of the window's own tree; a window whose parts paint at once counts once
    // per event loop pass at most, as the screen shows one picture of it.
    int Count(std::size_t window) const { return m_counts[window].redraws; }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !object->isWidgetType())
            return false;
        for (auto* widget = static_cast<QWidget*>(object); widget != nullptr; widget = widget->parentWidget()) {
            const auto found = std::find(m_windows.begin(), m_windows.end(), widget);
            if (found == m_windows.end())
                continue;
            Counts& counts = m_counts[static_cast<std::size_t>(found - m_windows.begin())];
            if (counts.pass != m_pass) {
                counts.pass = m_pass;
                ++counts.redraws;
                QTimer::singleShot(0, this, [this] { ++m_pass; });
            }
            break;
        }
        return false;
    }

private:
    struct Counts {
        int redraws = 0;
        long pass = -1;
    };
    std::vector<QWidget*> m_windows;
    std::vector<Counts> m_counts;
    long m_pass = 0;
};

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
    live.standInOptions.streamUpdateUs = brevind::FASTEST_UPDATE_US;
    if (!live.GoLive()) {
        state.SkipWithError("the console did not go live");
        return;
    }
    live.frame->resize(kMainWindowSize);
    live.frame->show();
    CSpectrumView* view = live.view;
    view->OnNewView();
    const std::pair<std::uint32_t, const char*> kinds[] = {
        {graphcommand::kRealTimeFft, "real-time FFT"},         {graphcommand::kRealTimeFft, "real-time FFT"},
        {graphcommand::kRealTimeFft, "real-time FFT"},         {graphcommand::kFftDutyCycle, "FFT duty cycle"},
        {graphcommand::kSweptSpectrogram, "spectrogram"},      {graphcommand::kSweptSpectrogram, "spectrogram"},
        {graphcommand::kPowerVsFrequency, "power vs frequency"}, {graphcommand::kPowerVsFrequency, "power vs frequency"},
        {graphcommand::kPowerVsTime, "power vs time"}};
    const BBCBand* wifi = BBCManager::GetInstance()->GetMonitoredBandByName(QStringLiteral("2.4 GHz"));
    std::vector<QWidget*> windows;
    std::vector<unsigned> refreshMs;
    for (const auto& [kind, kindName] : kinds) {
        view->AddGraphWindow(kind);
        CGraphWnd* window = view->Window(view->GetWindowCount() - 1);
        CGraphSettings& settings = *window->Settings();
        settings.SetBandId(wifi->GetId());
        settings.SetCenterFreq(kCentreHz);
        settings.SetFreqSpan(kSpanHz);
        // As a loaded view's panel shows it: the rows follow, and the window restarts.
        dynamic_cast<CGraphControl&>(*window->GetControlPanel()).RefreshAllItems(true);
        windows.push_back(window);
        refreshMs.push_back(std::max(1u, settings.GetRefreshInterval()));
    }
    RunFor(kWarmUpMs);

    // The interval and points the stand-in sends the 2.4 GHz band's FFT streams at.
    std::uint32_t fftUpdateUs = 0;
    int fftPoints = 0;
    for (const brevind::ClientStreams& client : live.standIn->openStreams()) {
        for (const brevind::StreamInfo& stream : client.streams) {
            if (stream.kind == brevind::StreamKind::HwFft && stream.centreKHz / 1000 == 2441) {
                fftUpdateUs = std::max(fftUpdateUs, stream.updateUs);
                fftPoints = std::max<int>(fftPoints, stream.points);
            }
        }
    }
    QSize windowSize(0, 0);
    for (QWidget* window : windows)
        windowSize = windowSize.expandedTo(window->size());
    const double plainRedraw = PlainRedrawSeconds(windowSize, std::max(fftPoints, 2));

    RedrawCounter redraws(windows);
    const double processStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double guiStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    for (auto _ : state)
        RunFor(kMeasuredMs);
    const double wallSeconds = static_cast<double>(wall.elapsed()) / 1000.0;
    const double process = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - processStart) / wallSeconds;
    const double gui = Seconds(CLOCK_THREAD_CPUTIME_ID) - guiStart;
    int allRedraws = 0;
    int fewest = -1;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const int count = redraws.Count(i);
        allRedraws += count;
        fewest = fewest < 0 ? count : std::min(fewest, count);
        const double refreshes = wallSeconds * 1000.0 / refreshMs[i];
        char line[160];
        std::snprintf(line, sizeof line, "window %zu (%s, refresh every %u ms): %d redraws in %.2f s", i + 1,
                      kinds[i].second, refreshMs[i], count, wallSeconds);
        std::fprintf(stderr, "%s\n", line);
        if (count < kMinRedrawShare * refreshes)
            StalledWindows().push_back(line);
    }
    state.counters["fft_update_ms"] = fftUpdateUs / 1000.0;
    state.counters["fft_points"] = fftPoints;
    state.counters["windows"] = view->GetWindowCount();
    state.counters["redraws_per_s"] = allRedraws / wallSeconds;
    state.counters["fewest_redraws_per_s"] = fewest / wallSeconds;
    state.counters["cores"] = process;
    state.counters["gui_cores"] = gui / wallSeconds;
    Results()["process cores"] = process;
    Results()["gui thread cores"] = gui / wallSeconds;
    Results()["fft update ms"] = fftUpdateUs / 1000.0;
    Results()["gui seconds per redraw"] = allRedraws > 0 ? gui / allRedraws : std::nan("");
    Results()["plain redraw seconds"] = plainRedraw;
    Results()["window width"] = windowSize.width();
    Results()["window height"] = windowSize.height();
}
BENCHMARK(BM_NineLiveWindows)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatios()
{
    const std::map<std::string, double>& results = Results();
    const auto find = [&](const char* name) {
        const auto found = results.find(name);
        return found == results.end() ? std::nan("") : found->second;
    };
    std::fprintf(stderr, "\nfed every %.0f ms; process %.3f cores, GUI thread %.3f cores (no verdict: on one core "
                 "the process cannot pass 1)\n",
                 find("fft update ms"), find("process cores"), find("gui thread cores"));
    PrintRatioVerdict("GUI thread CPU per window redraw", find("gui seconds per redraw"),
                      "plain redraw of " + std::to_string(static_cast<int>(find("window width"))) + "x" +
                          std::to_string(static_cast<int>(find("window height"))),
                      find("plain redraw seconds"), kRedrawToPlainTarget);
    for (const std::string& stalled : StalledWindows())
        std::fprintf(stderr, "FAILED: %s, under half its refreshes\n", stalled.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    const int code = RunQtBenchmarks(argc, argv, PrintRatios);
    return code != 0 || !StalledWindows().empty() ? 1 : 0;
}
