// The channel charts in the console as a user runs it, in-process and offscreen, on the real
// session library and the sensor stand-in (duty-cycle messages every 2 s): on Wi-Fi channels 1,
// 6 and 11 devices vs channel shows the scene's in-network access point on each channel,
// active devices the three of them in one slice, and duty cycle vs channel the microwave
// oven's category where its drift lies. Pictures of the three charts.
#include "common/LiveConsoleApp.h"

#include "common/StandInRunner.h"
#include "common/TempInstall.h"
#include "common/TestPictures.h"

#include "app/CLumerinApp.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "charts/CChannelChartSettings.h"
#include "charts/CategoryTable.h"
#include "charts/ui/CChartWndDCvCh.h"
#include "charts/ui/CChartWndDevices.h"
#include "charts/ui/CChartWndDvCh.h"
#include "frame/CMainFrame.h"
#include "ports/GraphTypeTable.h"
#include "session/BKestorPtr.h"
#include "session/BSensorStateMachine.h"
#include "session/ModulePaths.h"
#include "spectrum/ui/CSpectrumView.h"
#include "ui/frames/CBaseFrame.h"
#include "window/SettingChange.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kChartTimeoutMs = 30000;
constexpr int kInNetworkCategory = -6;

class ChannelChartsLive : public ::testing::Test {
protected:
    void SetUp() override { testcommon::writeShortAqInterval(live.install); }
    void TearDown() override { EXPECT_EQ(live.Close(), 0); }

    // The console connected to a stand-in by address, live, its first view loaded.
    void GoLive()
    {
        ASSERT_TRUE(live.GoLive()) << env.Trace();
        view = live.view;
    }

    // A chart added by its command, on Wi-Fi channels 1, 6 and 11.
    template <class Kind>
    Kind* AddChart(std::uint32_t command)
    {
        EXPECT_TRUE(view->AddGraphWindow(command));
        auto* chart = qobject_cast<Kind*>(view->Window(view->GetWindowCount() - 1));
        EXPECT_NE(chart, nullptr);
        if (chart == nullptr)
            return nullptr;
        CChannelSetSettings& set = chart->ChartSettings().ChannelSet();
        set.ClearChannels();
        set.ClearDisplayItems();
        set.AddDisplayItem(QStringLiteral("2.4 GHz"), 0);
        std::int32_t position = 0;
        for (const int number : {1, 6, 11}) {
            const BBCChannel* channel =
                BBCManager::GetInstance()->GetMonitoredChannelByName(QStringLiteral("WiFi Ch. %1").arg(number));
            EXPECT_NE(channel, nullptr) << number;
            if (channel != nullptr)
                set.SelectChannel(channel->GetId().Text(), position++);
        }
        chart->ApplySettingChange(settingchange::RestartAll, 0);
        return chart;
    }

    testcommon::LiveConsoleApp live;
    shelltest::ShellTestEnv& env = live.env;
    CSpectrumView* view = nullptr;
};

TEST_F(ChannelChartsLive, TheScenesAccessPointsAndOvenFillTheCharts)
{
    ASSERT_NO_FATAL_FAILURE(GoLive());
    auto* devices = AddChart<CChartWndDvCh>(graphcommand::kDevicesVsChannel);
    auto* active = AddChart<CChartWndDevices>(graphcommand::kActiveDevices);
    auto* duty = AddChart<CChartWndDCvCh>(graphcommand::kDutyCycleVsChannel);
    ASSERT_TRUE(devices != nullptr && active != nullptr && duty != nullptr);

    // One in-network access point on each channel.
    const auto accessPoints = [&] {
        const auto found = devices->Counts().find(kInNetworkCategory);
        return found != devices->Counts().end() && found->second == std::vector<int>{1, 1, 1};
    };
    EXPECT_TRUE(QTest::qWaitFor(accessPoints, kChartTimeoutMs)) << env.Trace();

    // The three in one slice.
    const channelcharts::CategoryTable table = channelcharts::ReadCategoryTable(BKestorPtr().Get());
    const int inNetwork = channelcharts::IndexOfCategory(table, kInNetworkCategory);
    ASSERT_GE(inNetwork, 0);
    const auto slice = [&] {
        for (const channelcharts::PieSlice& shown : active->Slices()) {
            if (shown.tableIndex == inNetwork)
                return shown.count == 3;
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(slice, kChartTimeoutMs));

    // The oven's category where its drift over 2447-2453 MHz lies: channel 6 (up to 2448 MHz)
    // or 11 (from 2451 MHz), never channel 1.
    int oven = -1;
    for (const channelcharts::Category& category : table) {
        if (category.name.contains(QStringLiteral("Microwave"), Qt::CaseInsensitive))
            oven = category.id;
    }
    ASSERT_NE(oven, -1) << "the session has no oven category";
    const auto ovenShown = [&] {
        const auto found = duty->Data().find(oven);
        return found != duty->Data().end() && (found->second.values[1] > 0.0f || found->second.values[2] > 0.0f);
    };
    EXPECT_TRUE(QTest::qWaitFor(ovenShown, kChartTimeoutMs)) << [&] {
        std::string shown = "oven " + std::to_string(oven) + "; shown:";
        for (const auto& [key, data] : duty->Data()) {
            shown += " " + std::to_string(key) + "=";
            for (const float value : data.values)
                shown += std::to_string(value) + "/";
        }
        for (const channelcharts::Category& category : table)
            shown += " [" + std::to_string(category.id) + " " + category.name.toStdString() + "]";
        shown += "; devices:";
        for (const auto& [key, counts] : devices->Counts())
            shown += " " + std::to_string(key) + "=" + std::to_string(counts[0]) + "/" + std::to_string(counts[1]) + "/" +
                std::to_string(counts[2]);
        return shown;
    }();
    if (const auto found = duty->Data().find(oven); found != duty->Data().end())
        EXPECT_EQ(found->second.values[0], 0.0f);

    for (const auto& [chart, name] : {std::pair<QWidget*, const char*>{devices, "live-devices-vs-channel"},
                                      std::pair<QWidget*, const char*>{active, "live-active-devices"},
                                      std::pair<QWidget*, const char*>{duty, "live-duty-cycle-vs-channel"}}) {
        const QImage picture = test_pictures::Picture(*chart, QStringLiteral("graphs-channelcharts"), QString::fromLatin1(name));
        EXPECT_FALSE(picture.isNull());
    }
}

}  // namespace
