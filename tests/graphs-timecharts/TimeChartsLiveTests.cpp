// The time charts in the console as a user runs it, in-process and offscreen, on the real
// session library and the sensor stand-in (duty-cycle points every 2 s): a new duty cycle vs
// time chart draws Wi-Fi channels 1, 6 and 11, each point what a buffer of the test's own reads
// for its time; a devices vs time trace of the in-network category on the 2.4 GHz band counts
// the scene's three permanent access points. Pictures of both charts.
#include "common/LiveConsoleApp.h"

#include "common/TestPictures.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCManager.h"
#include "charts/CChartSettingsDCvT.h"
#include "charts/CChartSettingsDvT.h"
#include "charts/ui/CChartControlDvT.h"
#include "charts/ui/CChartWndDCvT.h"
#include "charts/ui/CChartWndDvT.h"
#include "ports/GraphTypeTable.h"
#include "session/BKestorPtr.h"
#include "window/SettingChange.h"

#include <Kestor/Kestor.h>
#include <Kestor/KestorBuffers.h>

#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr int kDrawnTimeoutMs = 10000;
// The maintenance thread's tally (15 s) and one 20 s bucket, with room.
constexpr int kCountedTimeoutMs = 90000;
constexpr int kInNetworkCategory = -6;

class Silent final : public NotificationCallback {
public:
    void notify() override {}
};

class TimeChartsLive : public ::testing::Test {
protected:
    void SetUp() override { testcommon::writeShortAqInterval(live.install); }
    void TearDown() override { EXPECT_EQ(live.Close(), 0); }

    template <class Kind>
    Kind* AddChart(std::uint32_t command)
    {
        EXPECT_TRUE(live.view->AddGraphWindow(command));
        auto* chart = qobject_cast<Kind*>(live.view->Window(live.view->GetWindowCount() - 1));
        EXPECT_NE(chart, nullptr);
        return chart;
    }

    testcommon::LiveConsoleApp live;
};

TEST_F(TimeChartsLive, BothChartsGrowWithTheLiveSession)
{
    ASSERT_TRUE(live.GoLive()) << live.env.Trace();
    auto* duty = AddChart<CChartWndDCvT>(graphcommand::kDutyCycleVsTime);
    ASSERT_NE(duty, nullptr);
    const auto drawn = [&] {
        for (int trace = 0; trace < 3; ++trace) {
            if (duty->Points(trace).size() < 3 || !duty->IsSeriesVisible(trace))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(drawn, kDrawnTimeoutMs)) << live.env.Trace();
    EXPECT_FALSE(duty->IsSeriesVisible(3));

    // Each point of channel 1's trace at a sample's time holds what the session's buffer reads.
    std::int32_t runtimeId = 0;
    ASSERT_TRUE(BBCManager::GetInstance()->GetRuntimeId(duty->DutySettings().Trace(0).GetChannelId(), runtimeId));
    Silent silent;
    SmcPlotBuffer* own = BKestorPtr().Get()->openSmcPlotBuffer(runtimeId, 600, 0, &silent);
    ASSERT_NE(own, nullptr);
    std::vector<SmcAqStats> records(static_cast<std::size_t>(std::max(own->size(), 1)));
    records.resize(static_cast<std::size_t>(std::max(own->cpyRange(records.data(), static_cast<int>(records.size())), 0)));
    EXPECT_EQ(own->getInterval(), 2);
    own->close();
    std::map<double, double> sampled;
    for (const SmcAqStats& record : records)
        sampled[record.time] = record.floatValue;
    int compared = 0;
    for (const timecharts::PlotData& point : duty->Points(0)) {
        const auto found = sampled.find(point.time);
        if (found == sampled.end() || point.value == timecharts::kNoValue)
            continue;
        EXPECT_EQ(point.value, found->second) << point.time;
        ++compared;
    }
    EXPECT_GE(compared, 2);

    // Devices vs time: the in-network access points of the 2.4 GHz band.
    auto* devices = AddChart<CChartWndDvT>(graphcommand::kDevicesVsTime);
    ASSERT_NE(devices, nullptr);
    const BBCBand* band = BBCManager::GetInstance()->GetMonitoredBandByName(QStringLiteral("2.4 GHz"));
    ASSERT_NE(band, nullptr);
    CChartSettingsDvT& settings = devices->DeviceSettings();
    settings.SetChannelId(band->GetId());
    settings.SetChannelName(band->GetName());
    settings.Trace(0).SetOn(true);
    settings.Trace(0).SetCategoryId(kInNetworkCategory);
    devices->ApplySettingChange(settingchange::RestartAll, 0);
    devices->UpdateControlPanel();
    devices->GetControlPanel()->FillGrid(CChartControlDvT::kCategoryItems, false);
    const auto counted = [&] {
        for (const timecharts::PlotData& point : devices->Points(0)) {
            if (point.value == 3.0)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(counted, kCountedTimeoutMs)) << live.env.Trace();
    for (const timecharts::PlotData& point : devices->Points(0))
        EXPECT_TRUE(point.value == timecharts::kNoValue || (point.value >= 0.0 && point.value <= 3.0)) << point.value;

    test_pictures::Picture(*duty, QStringLiteral("graphs-timecharts"), QStringLiteral("live-duty-cycle-vs-time"));
    test_pictures::Picture(*devices, QStringLiteral("graphs-timecharts"), QStringLiteral("live-devices-vs-time"));
}

}  // namespace
