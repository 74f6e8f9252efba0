// What one pull costs the channel charts, fed by fake buffers of the fake session: a devices vs
// channel chart over 200 interferers, 60 networks, up to 64 selected channels and 20 categories
// (the pull's copies, the counting, the stacked series, the legend and one paint of the
// window), a duty cycle vs channel chart over 20 category summaries per selected channel, and
// the interference power and SNR charts over the same devices (their refresh, the layout of
// the columns, ticks of 20 categories and crosses, and the paint that draws them), in CPU time,
// beside the pull timer's period of 1000 ms and QImage::fill of the window's size in the same
// run. Target: each under 0.02 of the period.
// The duty cycle vs time chart at 14400 s with a 1 s spacing: one notice (28 800 records copied,
// the newer one added) and the redraw and paint of four such traces, beside the 200 ms between
// duty-cycle points at 10 ms band updates. Target: under 0.05 of that period. The ratios are
// printed after the run.

#include "bench/CpuTimeResults.h"
#include "bench/QtBenchmarkMain.h"
#include "common/EnglishLanguageTree.h"
#include "common/FakeDeviceBuffers.h"
#include "common/ProgramBbcManager.h"
#include "graphs-window/WindowTestKind.h"

#include "bbc/BBCChannel.h"
#include "charts/CChannelChartSettings.h"
#include "charts/CChartSettingsDCvCh.h"
#include "charts/PowerChartSettings.h"
#include "charts/ui/CChartWndDCvCh.h"
#include "charts/ui/CChartWndDvCh.h"
#include "charts/CChartSettingsDCvT.h"
#include "charts/ui/CChartWndDCvT.h"
#include "charts/ui/CChartWndPvCh.h"
#include "charts/ui/CChartWndSNR.h"
#include "session/BSensorStateMachine.h"

#include <Kestor/KestorSensorRecords.h>

#include "bench/TargetVerdict.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kPullPeriodSeconds = 1.0;
constexpr int kInterferers = 200;
constexpr int kNetworks = 60;
constexpr int kChannels = 64;
constexpr int kCategories = 20;
const QSize kWindowSize(900, 560);

// The pull timer's work on demand.
template <class Kind>
class Pulled : public Kind {
public:
    using Kind::Kind;
    void Pull()
    {
        this->PullData();
        this->RefreshFromData();
    }
};

// The monitored channels (up to 64) selected, and their runtime ids.
std::vector<std::uint32_t> SelectChannels(const BBCManager& manager, CChannelSetSettings& set)
{
    std::vector<std::uint32_t> ids;
    set.ClearChannels();
    for (const BBCChannel* channel : manager.GetMonitoredChannels()) {
        if (static_cast<int>(ids.size()) == kChannels)
            break;
        std::int32_t id = 0;
        if (!manager.GetRuntimeId(channel->GetId(), id))
            continue;
        set.SelectChannel(channel->GetId().Text(), static_cast<std::int32_t>(ids.size()));
        ids.push_back(static_cast<std::uint32_t>(id));
    }
    return ids;
}

// Twenty categories: classifier ids 0-14 and the network ones.
void InstallCategories(testcommon::FakeKestor& session)
{
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (int id = 0; id < kCategories - 5; ++id)
            all.push_back(id);
        for (const int network : {-2, -3, -5, -6, -7})
            all.push_back(network);
        return all;
    }();
    ON_CALL(session, getDeviceCategoryCount).WillByDefault([] { return kCategories; });
    ON_CALL(session, cpyDeviceCategories).WillByDefault([](kestor::DeviceCategory* out, int max) {
        const int count = std::min(max, kCategories);
        for (int i = 0; i < count; ++i) {
            out[i].id = static_cast<std::uint32_t>(ids[static_cast<std::size_t>(i)]);
            const std::u16string name = u"Category " + std::u16string(1, static_cast<char16_t>(u'A' + i));
            std::copy(name.begin(), name.end(), out[i].name);
        }
        return count;
    });
}

template <class Kind, class Settings>
void RunPulls(benchmark::State& state, std::unique_ptr<Settings> settings, const char* name)
{
    wintest::Log log;
    QWidget canvas;
    wintest::RecordingView view(log, canvas);
    {
        Pulled<Kind> window(std::unique_ptr<CGraphSettings>(std::move(settings)));
        window.SetViewPort(&view);
        window.Create(&canvas);
        window.setGeometry(QRect(QPoint(0, 0), kWindowSize));
        canvas.resize(kWindowSize);
        canvas.show();
        QImage target(kWindowSize, QImage::Format_RGB32);
        double cpu = 0.0;
        for (auto _ : state) {
            const double start = cputime::CpuSeconds();
            window.Pull();
            window.render(&target);
            cpu += cputime::CpuSeconds() - start;
        }
        cputime::Record(state, name, cpu);
    }
}

// The device buffers of every device chart's run: interferers of 15 classifier categories on
// four channels each with up to three transmitters, and networks in and out of the user's
// network, each with its neighbours in its overlap list, at powers spread over -95 to -40 dBm.
struct DeviceScene {
    testcommon::FakeInterfererBuffer interferers;
    testcommon::FakeBssBuffer networks;

    explicit DeviceScene(const std::vector<std::uint32_t>& channels)
    {
        interferers.callerOwned = true;
        networks.callerOwned = true;
        const auto channelAt = [&](int index) { return channels[static_cast<std::size_t>(index % static_cast<int>(channels.size()))]; };
        for (int i = 0; i < kInterferers; ++i) {
            Interferer record;
            record.active = 1;
            record.category = i % (kCategories - 5);
            record.transmitterCount = 1 + i % 3;
            for (int t = 0; t < record.transmitterCount; ++t)
                record.transmitters[t].power = -95.0f + static_cast<float>((i * 7 + t * 13) % 55);
            record.channelCount = 4;
            for (int c = 0; c < 4; ++c)
                record.channelIds[c] = channelAt(i + c * 7);
            interferers.ownRecords.push_back(record);
        }
        for (int i = 0; i < kNetworks; ++i) {
            Bss record;
            record.active = 1;
            record.category = i % 2 == 0 ? -6 : -7;
            record.channelId = channelAt(i);
            record.rssi = -90.0f + static_cast<float>((i * 11) % 50);
            record.channelCount = 3;
            for (int c = 0; c < 3; ++c)
                record.channelIds[c] = channelAt(i + c);
            networks.ownRecords.push_back(record);
        }
    }
};

// A device chart's pulls over the scene of the selected channels.
template <class Kind, class Settings>
void RunDevicePulls(benchmark::State& state, const char* name)
{
    EnglishLanguageTree language;
    testcommon::ProgramBbcManager bbc;
    InstallCategories(bbc.session);
    auto settings = std::make_unique<Settings>();
    const std::vector<std::uint32_t> channels = SelectChannels(bbc.Manager(), settings->ChannelSet());
    state.counters["channels"] = static_cast<double>(channels.size());
    DeviceScene scene(channels);
    ON_CALL(bbc.session, openInterfererBuffer).WillByDefault(::testing::Return(&scene.interferers));
    ON_CALL(bbc.session, openBssBuffer).WillByDefault(::testing::Return(&scene.networks));
    BSensorStateMachine::GetInstance().GoLive(QString(), false);
    RunPulls<Kind>(state, std::move(settings), name);
    BSensorStateMachine::ReleaseInstance();
}

void BM_DevicesVsChannelPullRefreshAndPaint(benchmark::State& state)
{
    RunDevicePulls<CChartWndDvCh, CChartSettingsDvCh>(state, "devices");
}
BENCHMARK(BM_DevicesVsChannelPullRefreshAndPaint)->Unit(benchmark::kMicrosecond);

void BM_DutyCycleVsChannelPullRefreshAndPaint(benchmark::State& state)
{
    EnglishLanguageTree language;
    testcommon::ProgramBbcManager bbc;
    InstallCategories(bbc.session);
    auto settings = std::make_unique<CChartSettingsDCvCh>();
    const std::vector<std::uint32_t> channels = SelectChannels(bbc.Manager(), settings->ChannelSet());
    state.counters["channels"] = static_cast<double>(channels.size());
    testcommon::FakeSummaryBuffer summaries;
    summaries.callerOwned = true;
    for (std::size_t c = 0; c < channels.size(); ++c) {
        for (int k = 0; k < kCategories; ++k) {
            ChannelCatagorySummary record;
            record.channelNumber = static_cast<int>(channels[c]);
            record.category = k < kCategories - 5 ? k : -3;
            record.dutyCycle = static_cast<float>(1 + (c + static_cast<std::size_t>(k)) % 4);
            record.count = 1;
            summaries.ownRecords.push_back(record);
        }
    }
    ON_CALL(bbc.session, openChannelSummaryBuffer).WillByDefault(::testing::Return(&summaries));
    BSensorStateMachine::GetInstance().GoLive(QString(), false);
    RunPulls<CChartWndDCvCh>(state, std::move(settings), "duty");
    BSensorStateMachine::ReleaseInstance();
}
BENCHMARK(BM_DutyCycleVsChannelPullRefreshAndPaint)->Unit(benchmark::kMicrosecond);

void BM_InterferencePowerPullRefreshAndPaint(benchmark::State& state)
{
    RunDevicePulls<CChartWndPvCh, CChartSettingsPvCh>(state, "power");
}
BENCHMARK(BM_InterferencePowerPullRefreshAndPaint)->Unit(benchmark::kMicrosecond);

void BM_SnrPullRefreshAndPaint(benchmark::State& state)
{
    RunDevicePulls<CChartWndSNR, CChartSettingsSNR>(state, "snr");
}
BENCHMARK(BM_SnrPullRefreshAndPaint)->Unit(benchmark::kMicrosecond);

constexpr double kDutyPointPeriodSeconds = 0.2;
constexpr int kLongRange = 14400;
constexpr int kNow = 1797336000;

void BM_DutyCycleVsTimeNoticeAndRedraw(benchmark::State& state)
{
    EnglishLanguageTree language;
    testcommon::ProgramBbcManager bbc;
    bbc.session.canned.captureInfo.currentTime = kNow;
    bbc.session.canned.captureInfo.sessionStartTime = kNow - 2 * kLongRange;
    // Every trace's buffer holds twice the range at a 1 s spacing, as the session keeps it.
    std::vector<std::unique_ptr<testcommon::FakeSmcPlotBuffer>> buffers;
    ON_CALL(bbc.session, openSmcPlotBuffer).WillByDefault([&](int, std::int64_t, int, NotificationCallback*) {
        auto buffer = std::make_unique<testcommon::FakeSmcPlotBuffer>();
        buffer->callerOwned = true;
        buffer->interval = 1;
        for (int k = 0; k < 2 * kLongRange; ++k) {
            SmcAqStats record;
            record.time = kNow - 2 * kLongRange + 1 + k;
            record.floatValue = static_cast<float>(k % 100);
            buffer->records.push_back(record);
        }
        buffers.push_back(std::move(buffer));
        return buffers.back().get();
    });
    BSensorStateMachine::GetInstance().GoLive(QString(), false);
    auto settings = std::make_unique<CChartSettingsDCvT>();
    settings->SetRange(kLongRange);
    for (int trace = 0; trace < CGraphSettings::kMaxTraces; ++trace)
        settings->Trace(trace).SetOn(true);
    wintest::Log log;
    QWidget canvas;
    wintest::RecordingView view(log, canvas);
    {
        CChartWndDCvT window(std::move(settings));
        window.SetViewPort(&view);
        window.Create(&canvas);
        window.setGeometry(QRect(QPoint(0, 0), kWindowSize));
        canvas.resize(kWindowSize);
        canvas.show();
        window.RefreshFromData();
        QImage target(kWindowSize, QImage::Format_RGB32);
        state.counters["points"] = static_cast<double>(window.Points(0).size());
        double cpu = 0.0;
        int now = kNow;
        for (auto _ : state) {
            // The session's next point on trace 0, its oldest gone.
            ++now;
            bbc.session.canned.captureInfo.currentTime = now;
            std::vector<SmcAqStats>& records = buffers.front()->records;
            records.erase(records.begin());
            records.push_back(records.back());
            records.back().time = now;
            const double start = cputime::CpuSeconds();
            window.OnStreamData(0);
            window.RefreshFromData();
            window.render(&target);
            cpu += cputime::CpuSeconds() - start;
        }
        cputime::Record(state, "time", cpu);
    }
    BSensorStateMachine::ReleaseInstance();
}
BENCHMARK(BM_DutyCycleVsTimeNoticeAndRedraw)->Unit(benchmark::kMicrosecond);

void BM_ImageFillBaseline(benchmark::State& state)
{
    cputime::ImageFillBaseline(state, kWindowSize);
}
BENCHMARK(BM_ImageFillBaseline)->Unit(benchmark::kMicrosecond);

// Targets as stated above: each pull under 0.02 of the pull period, the duty cycle vs time
// notice under 0.05 of the time between duty-cycle points.
void PrintRatios()
{
    const auto find = [](const char* name) {
        const double seconds = cputime::Find(name);
        return seconds > 0.0 ? seconds : std::nan("");
    };
    const std::string fillName = "QImage::fill " + std::to_string(kWindowSize.width()) + "x" +
                                 std::to_string(kWindowSize.height());
    const auto verdict = [&](const char* name, const char* text, double period, const char* periodName,
                             double target) {
        MeasuredFigure figure;
        figure.name = std::string(text) + " CPU";
        figure.value = find(name);
        figure.baseline = fillName;
        figure.baselineValue = find("fill");
        figure.target = target;
        figure.budget = period;
        figure.budgetName = periodName;
        PrintVerdict(figure);
    };
    std::fprintf(stderr, "\n");
    for (const auto& [name, text] : {std::pair{"devices", "devices vs channel pull, refresh and paint"},
                                     std::pair{"duty", "duty cycle vs channel pull, refresh and paint"},
                                     std::pair{"power", "interference power pull, refresh and paint"},
                                     std::pair{"snr", "SNR pull, refresh and paint"}})
        verdict(name, text, kPullPeriodSeconds, "the 1000 ms pull period", 0.02);
    verdict("time", "duty cycle vs time notice, redraw and paint of four 28 800-point traces", kDutyPointPeriodSeconds,
            "the 200 ms between duty-cycle points", 0.05);
}

}  // namespace

int main(int argc, char** argv)
{
    xercesc::XMLPlatformUtils::Initialize();
    const int status = RunQtBenchmarks(argc, argv, &PrintRatios);
    xercesc::XMLPlatformUtils::Terminate();
    return status;
}
