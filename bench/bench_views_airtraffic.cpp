// What the air-traffic picture costs, offscreen in one run: one render of 5,000 interferers and
// 2,000 networks in a 1280 x 800 window after new data (copying both buffers, ordering the
// interferers, drawing 25 gradient rows over the kept picture of the frames, axis, 30 bars and
// strip) against filling a pixmap of that size, the baseline (target at most 15 fills); the
// same render in another order (the order bar's label changes) and when that kept picture is
// drawn again whole (a bar moves), held to the same; and notices at 50,000 a second from a delivery thread against the paints
// of the same interval (target at most one render per paint, and at least 0.9: the notices
// must reach the picture).
//
// The view runs over the test areas' band/channel manager on the fake session, live through the
// sensor state machine, with the fake device buffers and its own sinks.

#include "airtraffic/AirTrafficScene.h"
#include "airtraffic/ui/CAirTrafficDisplayWnd.h"
#include "airtraffic/ui/CAirTrafficView.h"
#include "common/BusySiteRecords.h"
#include "common/FakeDeviceLists.h"
#include "common/ProgramBbcManager.h"
#include "session/BSensorStateMachine.h"

#include "bench/QtBenchmarkMain.h"
#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kInterferers = 5000;
constexpr int kNetworks = 2000;
constexpr QSize kWindow(1280, 800);
constexpr auto kNoticeInterval = std::chrono::microseconds(20);  // 50,000 a second
constexpr auto kNoticeRun = std::chrono::milliseconds(500);
// Every paint after a notice renders; a paint of its own (an expose) may not.
constexpr double kLeastRendersPerPaint = 0.9;

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

struct ViewWorld {
    ViewWorld()
    {
        testcommon::FillBusySite(bbc.Wifi24RuntimeIds(), kInterferers, kNetworks, lists.interferers, lists.networks);

        ownInterferers.records = &lists.interferers;
        ownInterferers.callerOwned = true;
        ownNetworks.records = &lists.networks;
        ownNetworks.callerOwned = true;
        interferersBuffer = &ownInterferers;
        networksBuffer = &ownNetworks;
        view = new CAirTrafficView;
        view->resize(kWindow + QSize(20, 40));
        view->show();
        BSensorStateMachine::GetInstance().GoLive(QString(), false);
        QApplication::processEvents();
        // The display gets what the labels and margins leave: grow the view by what it lacks.
        view->resize(view->size() + (kWindow - view->Display()->size()));
        QApplication::processEvents();
        view->Display()->installEventFilter(&paintCounter);
    }
    ~ViewWorld()
    {
        delete view;
        BSensorStateMachine::ReleaseInstance();
    }

    testcommon::ProgramBbcManager bbc;
    testcommon::FakeDeviceLists lists{bbc.session};
    CAirTrafficView* view = nullptr;
    // Buffers over the same records for a display of the benchmark's own.
    testcommon::FakeInterfererBuffer* interferersBuffer = nullptr;
    testcommon::FakeBssBuffer* networksBuffer = nullptr;
    testcommon::FakeInterfererBuffer ownInterferers;
    testcommon::FakeBssBuffer ownNetworks;
    PaintCounter paintCounter;
};

ViewWorld* g_world = nullptr;
double g_rendersPerPaint = -1.0;
int g_notices = 0;

void BM_FillPixmap(benchmark::State& state)
{
    QPixmap pixmap(kWindow);
    int shade = 0;
    for (auto _ : state) {
        pixmap.fill(QColor(shade, 255 - shade, 128));
        shade = (shade + 1) % 256;
        benchmark::DoNotOptimize(pixmap.cacheKey());
    }
}
BENCHMARK(BM_FillPixmap)->Unit(benchmark::kMicrosecond);

// The display's render into its back buffer, as a stale paint runs it before copying the
// back buffer to the screen.
class RenderingDisplay : public CAirTrafficDisplayWnd {
public:
    using CAirTrafficDisplayWnd::Render;
};

// The display on the world's buffers at the benchmark's size, painted once (which makes the back
// buffer); false when it did not render.
bool PrepareDisplay(RenderingDisplay& display)
{
    display.SetBand(BBCChannelizationID(QStringView(QString::fromLatin1(CAirTrafficView::kDefaultBandId))));
    display.SetBuffers(g_world->interferersBuffer, g_world->networksBuffer);
    display.resize(kWindow);
    display.grab();
    return display.IsRendered() && display.InterfererRowCount() > 0;
}

void BM_RenderFullScene(benchmark::State& state)
{
    RenderingDisplay display;
    if (!PrepareDisplay(display)) {
        state.SkipWithError("the display did not render");
        return;
    }
    for (auto _ : state)
        display.Render();
    state.counters["rows"] = display.InterfererRowCount();
    state.counters["bars"] = display.BssBarCount();
}
BENCHMARK(BM_RenderFullScene)->Unit(benchmark::kMillisecond);

// A render whose order changes each time: the rows' order and the order bar's label, so the
// order bar is drawn again as well.
void BM_RenderWithNewOrder(benchmark::State& state)
{
    RenderingDisplay display;
    if (!PrepareDisplay(display)) {
        state.SkipWithError("the display did not render");
        return;
    }
    bool byPower = false;
    for (auto _ : state) {
        byPower = !byPower;
        display.SetOrder(byPower ? kOrderPowerLevel : kOrderDutyCycle);
        display.Render();
    }
}
BENCHMARK(BM_RenderWithNewOrder)->Unit(benchmark::kMillisecond);

// A render whose first bar moves to another channel and back each time, so the whole picture
// under the rows is drawn again, as after another size, band or font.
void BM_RenderWithNewBase(benchmark::State& state)
{
    RenderingDisplay display;
    if (!PrepareDisplay(display)) {
        state.SkipWithError("the display did not render");
        return;
    }
    Bss& first = g_world->lists.networks.front();
    const Bss kept = first;
    const std::vector<std::uint32_t> channelIds = g_world->bbc.Wifi24RuntimeIds();
    const std::uint32_t other = channelIds[channelIds.size() / 2];
    bool moved = false;
    for (auto _ : state) {
        moved = !moved;
        first.channelIds[0] = first.channelId = moved ? other : kept.channelId;
        display.Render();
    }
    first = kept;
}
BENCHMARK(BM_RenderWithNewBase)->Unit(benchmark::kMillisecond);

// The render's share without drawing: both buffers copied and the picture laid out.
void BM_CopyAndLayout(benchmark::State& state)
{
    airtraffic::AirTrafficScene scene;
    const CAirTrafficDisplayColorScheme scheme;
    airtraffic::SceneInputs inputs;
    inputs.band = g_world->bbc.Manager().FindBand(QString::fromLatin1(CAirTrafficView::kDefaultBandId));
    inputs.sources = DeviceTextSources::Current();
    inputs.size = kWindow;
    inputs.textHeight = 13;
    inputs.connected = true;
    for (auto _ : state) {
        scene.bssRecords = g_world->lists.networks;
        scene.interfererRecords = g_world->lists.interferers;
        scene.Layout(scheme, inputs);
        benchmark::DoNotOptimize(scene.InterfererRows().data());
    }
}
BENCHMARK(BM_CopyAndLayout)->Unit(benchmark::kMillisecond);

// Notices from a delivery thread at 50,000 a second while the GUI thread runs its events.
void BM_NoticesAgainstPaints(benchmark::State& state)
{
    CAirTrafficDisplayWnd& display = *g_world->view->Display();
    for (auto _ : state) {
        const int rendersBefore = display.RenderCount();
        const int paintsBefore = g_world->paintCounter.paints;
        std::atomic<bool> running{true};
        std::atomic<int> notices{0};
        NotificationCallback* sink = g_world->lists.interfererSink;
        sink->word1 = reinterpret_cast<std::uintptr_t>(&g_world->lists.interferers.front());
        std::thread delivery([&] {
            auto next = std::chrono::steady_clock::now();
            while (running.load()) {
                sink->notify();
                notices.fetch_add(1);
                next += kNoticeInterval;
                std::this_thread::sleep_until(next);
            }
        });
        const auto end = std::chrono::steady_clock::now() + kNoticeRun;
        while (std::chrono::steady_clock::now() < end)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        running.store(false);
        delivery.join();
        QApplication::processEvents();
        const int renders = display.RenderCount() - rendersBefore;
        const int paints = g_world->paintCounter.paints - paintsBefore;
        g_notices = notices.load();
        g_rendersPerPaint = paints > 0 ? static_cast<double>(renders) / paints : -1.0;
        state.counters["notices"] = g_notices;
        state.counters["renders"] = renders;
        state.counters["paints"] = paints;
    }
}
BENCHMARK(BM_NoticesAgainstPaints)->Iterations(1)->Unit(benchmark::kMillisecond);

// Targets as stated above: a render at most 15 fills (the copy and layout within it held to the
// same), at most one render a paint.
void PrintRatios(const RatioReporter& reporter)
{
    std::fprintf(stderr, "\n%d interferers and %d networks\n", kInterferers, kNetworks);
    PrintTimeVerdict(reporter, "BM_RenderFullScene", "BM_FillPixmap", 15.0);
    PrintTimeVerdict(reporter, "BM_RenderWithNewOrder", "BM_FillPixmap", 15.0);
    PrintTimeVerdict(reporter, "BM_RenderWithNewBase", "BM_FillPixmap", 15.0);
    PrintTimeVerdict(reporter, "BM_CopyAndLayout", "BM_FillPixmap", 15.0);
    // At most one render a paint, and the notices must reach the picture: a run without renders
    // fails the second.
    const std::string rendersPerPaint = "renders per paint over " + std::to_string(g_notices) + " notices";
    const double measured = g_rendersPerPaint >= 0.0 ? g_rendersPerPaint : std::nan("");
    PrintRatioVerdict(rendersPerPaint, measured, "one render a paint", 1.0, 1.0, Bound::AtMost, FigureUnit::Plain);
    PrintRatioVerdict(rendersPerPaint + " (the notices reach the picture)", measured, "one render a paint", 1.0,
                      kLeastRendersPerPaint, Bound::AtLeast, FigureUnit::Plain);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunQtWorldBenchmarks(argc, argv, g_world, PrintRatios);
}
