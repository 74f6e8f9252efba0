// What the devices view costs the GUI thread, offscreen in one run: 5,000 devices (4,000
// interferers of 1 to 3 transmitters, 1,000 networks) in tree mode sorted by power, fed through
// the view's own sinks from a delivery thread, every device once per band update, at the
// sensor's 1000 ms and at the stand-in's fastest 100 ms, each for a run of 20 s. Beside it, the
// baseline of the same run: the same feed into an inbox whose handler only frees the records.
// Reported: the GUI thread's busy time per update against the interval (targets 0.05 at
// 1000 ms, 0.5 at 100 ms), the longest event the GUI thread handled (every event and timer of
// the application, the table's paints and each step of a merge among them, timed from delivery
// to return; at most 8 ms, half a frame, beside the baseline's longest), the lateness of a 10 ms timer on that thread (99th
// percentile at most one 16 ms frame at 1000 ms), the records left unmerged (the backlog must
// not grow) and the first fill against the 1000 ms interval (target 0.3).
//
// The view runs over the test areas' band/channel manager on the fake session, live through the
// sensor state machine, with the fake device buffers. A pass with --benchmark_min_time (CI's
// quick look) feeds for 2 s instead of 20.

#include "common/DeviceRecordBuilders.h"
#include "common/FakeDeviceLists.h"
#include "common/ProgramBbcManager.h"
#include "devices/DeviceRecordSink.h"
#include "devices/ui/CDevicesView.h"
#include "ports/DeviceTrapPort.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "settings/CDevicesViewSettings.h"

#include "bench/GuiEventClock.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kInterferers = 4000;
constexpr int kNetworks = 1000;
constexpr int kPowerColumn = 2;
constexpr int kProbeTimerMs = 10;
constexpr QSize kWindow(1280, 800);
std::chrono::milliseconds g_run(20000);

// Counts the interferers the view merged: the trap port hears each one first.
class MergeCounter : public DeviceTrapPort {
public:
    void OnSessionRunning(bool) override {}
    void OnInterfererUpdate(const Interferer&) override { ++merged; }
    long long merged = 0;
};

// The GUI thread's processor time, and the lateness of a 10 ms timer on it.
class GuiThreadWatch {
public:
    GuiThreadWatch() : m_startNs(GuiEventClock::ThreadCpuNs())
    {
        m_probe.setTimerType(Qt::PreciseTimer);
        m_probe.setInterval(kProbeTimerMs);
        QObject::connect(&m_probe, &QTimer::timeout, &m_context, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_lastTick > 0)
                latenessMs.push_back(std::max(0.0, (now - m_lastTick) / 1e6 - kProbeTimerMs));
            m_lastTick = now;
        });
        m_clock.start();
        m_probe.start();
    }

    qint64 BusyNs() const { return GuiEventClock::ThreadCpuNs() - m_startNs; }

    double Percentile(double share) const
    {
        if (latenessMs.empty())
            return 0.0;
        std::vector<double> sorted = latenessMs;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(share * static_cast<double>(sorted.size())))];
    }

    std::vector<double> latenessMs;

private:
    QObject m_context;
    QElapsedTimer m_clock;
    QTimer m_probe;
    qint64 m_startNs;
    qint64 m_lastTick = 0;
};

// The session's delivery thread: every device through its sink once per update, each update
// with new powers so the order changes.
class DeliveryThread {
public:
    DeliveryThread(NotificationCallback* interfererSink, NotificationCallback* networkSink,
                   std::vector<Interferer> interferers, std::vector<Bss> networks, std::chrono::milliseconds interval)
        : m_interferers(std::move(interferers)), m_networks(std::move(networks))
    {
        m_thread = std::thread([=, this] {
            auto next = std::chrono::steady_clock::now();
            for (int update = 0; m_running.load(); ++update) {
                for (std::size_t i = 0; i < m_interferers.size(); ++i) {
                    m_interferers[i].transmitters[0].power = -90.0f + static_cast<float>((i * 7 + update * 13) % 60);
                    interfererSink->word1 = reinterpret_cast<std::uintptr_t>(&m_interferers[i]);
                    interfererSink->notify();
                }
                for (std::size_t i = 0; i < m_networks.size(); ++i) {
                    m_networks[i].rssi = -90.0f + static_cast<float>((i * 11 + update * 5) % 60);
                    networkSink->word1 = reinterpret_cast<std::uintptr_t>(&m_networks[i]);
                    networkSink->notify();
                }
                posted.fetch_add(static_cast<long long>(m_interferers.size()));
                next += interval;
                std::this_thread::sleep_until(next);
            }
        });
    }
    ~DeliveryThread() { Stop(); }
    void Stop()
    {
        m_running.store(false);
        if (m_thread.joinable())
            m_thread.join();
    }

    std::atomic<long long> posted{0};  // interferers

private:
    std::vector<Interferer> m_interferers;
    std::vector<Bss> m_networks;
    std::atomic<bool> m_running{true};
    std::thread m_thread;
};

// The baseline's handler: takes the inbox at each notice (a plain posted event, as the view's)
// and frees the records.
class FreeingHandler : public QObject {
public:
    static constexpr QEvent::Type kNotice = static_cast<QEvent::Type>(QEvent::User + 1);

    FreeingHandler()
        : inbox([this] { QCoreApplication::postEvent(this, new QEvent(kNotice)); }), interferers(inbox), networks(inbox)
    {
    }
    bool event(QEvent* event) override
    {
        if (event->type() != kNotice)
            return QObject::event(event);
        for (const PostedDeviceRecord& record : inbox.TakeAll())
            if (record.kind == DeviceKind::Interferer)
                ++merged;
        return true;
    }
    DeviceRecordInbox inbox;
    InterfererRecordSink interferers;
    BssRecordSink networks;
    long long merged = 0;
};

struct ViewWorld {
    ViewWorld()
    {
        const std::vector<std::uint32_t> channelIds = bbc.Wifi24RuntimeIds();
        const auto channelAt = [&](int i) { return channelIds[static_cast<std::size_t>(i) % channelIds.size()]; };
        for (int i = 0; i < kInterferers; ++i) {
            Interferer record = testcommon::MakeInterferer(static_cast<std::uint64_t>(i + 1), {channelAt(i)});
            record.templateId = i % 12;
            record.transmitterCount = 1 + i % 3;
            for (int t = 1; t < record.transmitterCount; ++t)
                record.transmitters[t] = record.transmitters[0];
            record.firstSeen = 1'700'000'000 - i;
            lists.interferers.push_back(record);
        }
        for (int i = 0; i < kNetworks; ++i) {
            Bss record = testcommon::MakeBss("network-" + std::to_string(i), static_cast<std::uint8_t>(i), {channelAt(i)});
            record.mac[4] = static_cast<std::uint8_t>(i >> 8);
            lists.networks.push_back(record);
        }
        CDevicesViewSettings& settings = CDevicesViewSettings::GetInstance(BLocalSettings::GetInstance());
        settings.SetDefaultViewMode(CDevicesViewSettings::kTreeMode);
        settings.SetSortColumnId(0, kPowerColumn);
        settings.SetSortDirection(0, 1);
        DeviceTrapPort::Install(&counter);
        BSensorStateMachine::GetInstance().GoLive(QString(), false);
        view = new CDevicesView;
        view->resize(kWindow);
        view->show();
        QApplication::processEvents();
    }
    ~ViewWorld()
    {
        delete view;
        DeviceTrapPort::Install(nullptr);
        BSensorStateMachine::ReleaseInstance();
    }

    testcommon::ProgramBbcManager bbc;
    testcommon::FakeDeviceLists lists{bbc.session};
    MergeCounter counter;
    CDevicesView* view = nullptr;
};

ViewWorld* g_world = nullptr;

struct FeedFigures {
    double busyPerUpdateMs = -1.0;
    double lateness99Ms = -1.0;
    double longestEventMs = -1.0;
    double longestEventWallMs = -1.0;
    std::string longestEvent;
    long long backlog = -1;  // interferers posted and not yet merged at the run's end
    long long posted = 0;
};
FeedFigures g_view[2];
FeedFigures g_baseline[2];

int IntervalIndex(std::int64_t intervalMs)
{
    return intervalMs == 1000 ? 0 : 1;
}

// Runs the GUI thread's event loop for the run while the thread feeds; merged() counts.
template <typename Merged>
FeedFigures RunFeed(NotificationCallback* interfererSink, NotificationCallback* networkSink,
                    std::chrono::milliseconds interval, Merged merged)
{
    const long long mergedBefore = merged();
    GuiEventClock& events = *GuiEventClock::Running();
    events.Reset();
    GuiThreadWatch watch;
    DeliveryThread delivery(interfererSink, networkSink, g_world->lists.interferers, g_world->lists.networks, interval);
    QEventLoop loop;
    QTimer::singleShot(g_run, &loop, &QEventLoop::quit);
    loop.exec();
    delivery.Stop();
    FeedFigures figures;
    const double updates = static_cast<double>(g_run.count()) / static_cast<double>(interval.count());
    figures.busyPerUpdateMs = static_cast<double>(watch.BusyNs()) / 1e6 / updates;
    figures.lateness99Ms = watch.Percentile(0.99);
    const GuiEventClock::Longest longest = events.Since();
    figures.longestEventMs = static_cast<double>(longest.cpuNs) / 1e6;
    figures.longestEventWallMs = static_cast<double>(longest.wallNs) / 1e6;
    figures.longestEvent = longest.what;
    figures.posted = delivery.posted.load();
    figures.backlog = figures.posted - (merged() - mergedBefore);
    // What the feed left is taken before the next run.
    QEventLoop drain;
    QTimer::singleShot(2 * CDevicesView::kMergeIntervalMs, &drain, &QEventLoop::quit);
    drain.exec();
    return figures;
}

void BM_FirstFill(benchmark::State& state)
{
    for (auto _ : state) {
        g_world->view->Restart();
        if (g_world->view->List().RowCount() < static_cast<std::size_t>(kInterferers + kNetworks)) {
            state.SkipWithError("the view did not fill");
            return;
        }
    }
    state.counters["rows"] = static_cast<double>(g_world->view->List().RowCount());
}
BENCHMARK(BM_FirstFill)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ViewFeed(benchmark::State& state)
{
    const std::chrono::milliseconds interval(state.range(0));
    for (auto _ : state) {
        g_world->view->Restart();
        g_view[IntervalIndex(interval.count())] = RunFeed(g_world->lists.interfererSink, g_world->lists.bssSink, interval,
                                                          [] { return g_world->counter.merged; });
    }
}
BENCHMARK(BM_ViewFeed)->Arg(1000)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BaselineFeed(benchmark::State& state)
{
    const std::chrono::milliseconds interval(state.range(0));
    g_world->view->StopView();
    for (auto _ : state) {
        FreeingHandler handler;
        g_baseline[IntervalIndex(interval.count())] =
            RunFeed(&handler.interferers, &handler.networks, interval, [&handler] { return handler.merged; });
    }
}
BENCHMARK(BM_BaselineFeed)->Arg(1000)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

// Targets as stated above: the first fill at most 0.3 of the 1000 ms interval (beside the busy
// time of the baseline's update), the GUI thread busy at most 0.05 of the interval at 1000 ms and
// 0.5 at 100 ms, the timer's lateness at 1000 ms within one 16 ms frame. The backlog is shown.
void PrintRatios(const RatioReporter& reporter)
{
    std::fprintf(stderr, "\n%d devices in tree mode by power, %lld s per feed\n", kInterferers + kNetworks,
                static_cast<long long>(g_run.count() / 1000));
    const auto measured = [](double ms) { return ms >= 0.0 ? ms * 1e-3 : std::nan(""); };
    PrintShareVerdict("first fill", RunSeconds(reporter, "BM_FirstFill/iterations:3"), "baseline busy an update at 1000 ms",
                      measured(g_baseline[0].busyPerUpdateMs), 1.0, "the 1000 ms interval", 0.3);
    const int intervals[] = {1000, 100};
    const double busyTargets[] = {0.05, 0.5};
    for (int i = 0; i < 2; ++i) {
        const FeedFigures& view = g_view[i];
        const FeedFigures& base = g_baseline[i];
        const std::string every = "every " + std::to_string(intervals[i]) + " ms: ";
        PrintShareVerdict(every + "GUI busy an update", measured(view.busyPerUpdateMs), "baseline (records freed)",
                          measured(base.busyPerUpdateMs), intervals[i] * 1e-3,
                          "the " + std::to_string(intervals[i]) + " ms interval", busyTargets[i]);
        PrintShareVerdict(every + "longest GUI event (thread time)", measured(view.longestEventMs),
                          "baseline longest GUI event", measured(base.longestEventMs), 0.008, "8 ms", 1.0);
        std::fprintf(stderr, "%slongest GUI event: %s (baseline: %s); in wall time %.3f ms (baseline %.3f ms)\n",
                    every.c_str(), view.longestEvent.c_str(), base.longestEvent.c_str(), view.longestEventWallMs,
                    base.longestEventWallMs);
        if (i == 0)
            PrintShareVerdict(every + "10 ms timer lateness p99", measured(view.lateness99Ms), "baseline lateness p99",
                              measured(base.lateness99Ms), 0.016, "a 16 ms frame", 1.0);
        if (view.backlog >= 0)
            std::fprintf(stderr, "%sbacklog at the end %lld of %lld interferers posted (baseline %lld)\n", every.c_str(),
                        view.backlog, view.posted, base.backlog);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_min_time", 20) == 0)
            g_run = std::chrono::milliseconds(2000);
    return RunQtWorldBenchmarks<ViewWorld, GuiEventClock>(argc, argv, g_world, PrintRatios);
}
