// What the device pane costs the GUI thread, offscreen in one run, with 5,000 devices (2,500
// networks over the three access-point categories and 2,500 interferers over four classifiers,
// a quarter of them piconets of three transmitters): one band update, every device's record
// handled from the inbox, the alerts re-rated as the channels view asks once a second and the
// tree repainted, against the road every device view pays for the same records (copying them
// into the inbox and taking them out), the baseline; and the update's share of the 1000 ms and
// 100 ms band-update intervals.
//
// The pane handles records in steps of a few milliseconds; the update runs the event loop until
// none waits. Also reported: the longest such step (each an event of the pane, timed around its
// handler; at most 8 ms, half a frame) and the alerts' re-rating, a step of its own, both beside
// the baseline's road.
//
// The pane runs over the test areas' band/channel manager on the fake session, live through the
// sensor state machine, with the fake device lists.

#include "common/DeviceRecordBuilders.h"
#include "common/FakeDeviceLists.h"
#include "common/ProgramBbcManager.h"
#include "devices/DeviceRecordSink.h"
#include "pane/DevicePaneLinks.h"
#include "pane/ui/CDevicePane.h"
#include "pane/ui/CDeviceTreeCtrl.h"
#include "session/BSensorStateMachine.h"

#include "bench/QtBenchmarkMain.h"
#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kPaneNetworks = 2500;
constexpr int kPaneInterferers = 2500;
constexpr int kPaneClassifiers = 4;
constexpr double kBandUpdateMs = 1000.0;
constexpr double kFastBandUpdateMs = 100.0;

// The pane whose own notices (each a step of handling records) are timed.
class TimedDevicePane : public CDevicePane {
public:
    qint64 longestStepNs = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() < QEvent::User)
            return CDevicePane::event(event);
        QElapsedTimer clock;
        clock.start();
        const bool handled = CDevicePane::event(event);
        longestStepNs = std::max(longestStepNs, clock.nsecsElapsed());
        return handled;
    }
};

qint64 g_longestStepNs = 0;
qint64 g_longestRedrawNs = 0;

struct PaneWorld {
    PaneWorld()
    {
        auto& canned = bbc.session.canned;
        canned.categoryNames = {{-7, u"Wi-Fi APs (Known)"}, {-6, u"Wi-Fi APs (In-Network)"}, {-3, u"Wi-Fi APs (Unknown)"}};
        const char16_t* const categories[kPaneClassifiers] = {u"Bluetooth", u"Cordless Phones", u"Microwave Ovens", u"Jammers"};
        for (int c = 0; c < kPaneClassifiers; ++c) {
            kestor::Classifier classifier =
                testcommon::MakeClassifier(static_cast<std::uint32_t>(60 + c), u"Device", categories[c], u"Device");
            testcommon::SetRecordText(classifier.supercategory, c < 2 ? u"Communications" : u"Appliances");
            testcommon::SetRecordText(classifier.networkLabel, u"Piconet");
            classifier.displayNetwork = c == 0 ? 1 : 0;
            classifier.displayInstanceIndex = 1;
            canned.classifiers.push_back(classifier);
        }
        const int apCategories[] = {-7, -6, -3};
        for (int i = 0; i < kPaneNetworks; ++i) {
            Bss network = testcommon::MakeBss("network-" + std::to_string(i), static_cast<std::uint8_t>(i));
            network.mac[4] = static_cast<std::uint8_t>(i >> 8);
            network.category = apCategories[i % 3];
            feed.networks.push_back(network);
        }
        for (int i = 0; i < kPaneInterferers; ++i) {
            Interferer device = testcommon::MakeInterferer(static_cast<std::uint64_t>(i + 1));
            device.templateId = 60 + i % kPaneClassifiers;
            device.instanceNumber = i;
            device.transmitterCount = i % kPaneClassifiers == 0 ? 3 : 1;
            device.hasLevel16 = 1;
            device.level16 = static_cast<float>(i % 90);
            feed.interferers.push_back(device);
        }
        feed.InstallOn(bbc.session);
        // The channels view rates every interferer as it does against its summaries.
        DevicePaneLinks::Installed().deviceAlertLevel = [](const NetworkDevice& record, DeviceKind kind, int, QString& text) {
            if (kind != DeviceKind::Interferer)
                return 0;
            const float duty = static_cast<const Interferer&>(record).level16;
            const int level = duty >= 50.0f ? 2 : (duty >= 25.0f ? 1 : 0);
            if (level != 0)
                text = QStringLiteral("Duty cycle");
            return level;
        };
        pane = new TimedDevicePane;
        pane->resize(320, 800);
        pane->show();
        BSensorStateMachine::GetInstance().GoLive(QString(), false);
        do
            QApplication::processEvents();
        while (pane->HasWaitingRecords());
    }
    ~PaneWorld()
    {
        delete pane;
        DevicePaneLinks::Installed() = DevicePaneLinks();
        BSensorStateMachine::ReleaseInstance();
    }

    // Every device's record through the sinks, as the delivery thread gives them.
    void DeliverAll()
    {
        for (const Bss& network : feed.networks)
            testcommon::FakeDeviceLists::Notify(feed.bssSink, &network);
        for (const Interferer& device : feed.interferers)
            testcommon::FakeDeviceLists::Notify(feed.interfererSink, &device);
    }

    testcommon::ProgramBbcManager bbc;
    testcommon::FakeDeviceLists feed;
    TimedDevicePane* pane = nullptr;
};

PaneWorld* g_world = nullptr;

// The baseline: the same records copied into an inbox and taken out again.
void BM_RecordRoad(benchmark::State& state)
{
    DeviceRecordInbox inbox([] {});
    for (auto _ : state) {
        for (const Bss& network : g_world->feed.networks)
            inbox.Put(std::make_unique<Bss>(network), DeviceKind::Bss);
        for (const Interferer& device : g_world->feed.interferers)
            inbox.Put(std::make_unique<Interferer>(device), DeviceKind::Interferer);
        benchmark::DoNotOptimize(inbox.TakeAll().size());
    }
}
BENCHMARK(BM_RecordRoad)->Unit(benchmark::kMillisecond);

// One band update in the pane: the records handled, the alerts re-rated, the tree repainted.
void BM_PaneBandUpdate(benchmark::State& state)
{
    CDevicePane& pane = *g_world->pane;
    if (pane.Model().DeviceCount() != static_cast<std::size_t>(kPaneNetworks + kPaneInterferers)) {
        state.SkipWithError("the pane did not fill");
        return;
    }
    g_world->pane->longestStepNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_world->DeliverAll();
        state.ResumeTiming();
        do
            QApplication::processEvents();
        while (pane.HasWaitingRecords());
        QElapsedTimer redraw;
        redraw.start();
        pane.RedrawTree();
        g_longestRedrawNs = std::max(g_longestRedrawNs, redraw.nsecsElapsed());
        pane.Tree()->viewport()->repaint();
    }
    g_longestStepNs = g_world->pane->longestStepNs;
    state.counters["devices"] = static_cast<double>(pane.Model().DeviceCount());
    state.counters["items"] = static_cast<double>(pane.Tree()->topLevelItemCount());
}
BENCHMARK(BM_PaneBandUpdate)->Unit(benchmark::kMillisecond);

// No stated goal for the pane: it is held here to the devices view's targets for the same
// number of devices on the same thread, 0.05 of the 1000 ms interval and 0.5 of 100 ms.
void PrintRatios(const RatioReporter& reporter)
{
    std::fprintf(stderr, "\npane band update of %d devices\n", kPaneNetworks + kPaneInterferers);
    PrintBudgetVerdict(reporter, "BM_PaneBandUpdate", "BM_RecordRoad", kBandUpdateMs * 1e-3, "the 1000 ms interval",
                       0.05);
    PrintBudgetVerdict(reporter, "BM_PaneBandUpdate", "BM_RecordRoad", kFastBandUpdateMs * 1e-3, "the 100 ms interval",
                       0.5);
    const double road = RunSeconds(reporter, "BM_RecordRoad");
    const auto seconds = [](qint64 ns) { return ns > 0 ? static_cast<double>(ns) * 1e-9 : std::nan(""); };
    PrintShareVerdict("longest step of handling records", seconds(g_longestStepNs), "BM_RecordRoad", road,
                      0.008, "8 ms", 1.0);
    PrintShareVerdict("alerts re-rated (one step)", seconds(g_longestRedrawNs), "BM_RecordRoad", road, 0.008, "8 ms",
                      1.0);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunQtWorldBenchmarks(argc, argv, g_world, PrintRatios);
}
