// The channel charts in the console as a user runs it, in-process and offscreen, on the real
// session library and the sensor stand-in (duty-cycle messages every 2 s): on Wi-Fi channels 1,
// 6 and 11 devices vs channel shows the scene's in-network access point on each channel,
// active devices the three of them in one slice, and duty cycle vs channel the microwave
// oven's category where its drift lies; interference power a cross on each channel at its
// access point's power, named as the devices view names it, and SNR a bar on each; on a stand-in
// offering only 900 MHz (an RFID session) the interference power chart's reader line and pair.
// Pictures of the charts.
#include "common/LiveConsoleApp.h"

#include "common/StandInRunner.h"
#include "common/TempInstall.h"
#include "common/TestPictures.h"

#include "app/CLumerinApp.h"
#include "bbc/BBCBand.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "charts/CChannelChartSettings.h"
#include "charts/CategoryTable.h"
#include "charts/InterferencePowerShapes.h"
#include "charts/ui/CChartWndDCvCh.h"
#include "charts/ui/CChartWndDevices.h"
#include "charts/ui/CChartWndDvCh.h"
#include "charts/ui/CChartWndPvCh.h"
#include "charts/ui/CChartWndSNR.h"
#include "frame/CMainFrame.h"
#include "ports/GraphTypeTable.h"
#include "session/BKestorPtr.h"
#include "session/BSensorStateMachine.h"
#include "session/ModulePaths.h"
#include "spectrum/ui/CSpectrumView.h"
#include "ui/chart/ChartWidget.h"
#include "ui/controls/CLabel.h"
#include "ui/frames/CBaseFrame.h"
#include "window/SettingChange.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kChartTimeoutMs = 30000;
constexpr int kInNetworkCategory = -6;

class ChannelChartsLive : public ::testing::Test {
protected:
    void SetUp() override
    {
        testcommon::writeShortAqInterval(live.install);
        // The oven and the visitor network stay on the air however long a loaded machine takes.
        live.standInOptions.churnSecs = 3600;
    }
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
        std::vector<const BBCChannel*> channels;
        for (const int number : {1, 6, 11}) {
            const BBCChannel* channel =
                BBCManager::GetInstance()->GetMonitoredChannelByName(QStringLiteral("WiFi Ch. %1").arg(number));
            EXPECT_NE(channel, nullptr) << number;
            if (channel != nullptr)
                channels.push_back(channel);
        }
        return AddChart<Kind>(command, channels, QStringLiteral("2.4 GHz"));
    }

    // A chart added by its command, on the channels in one group named after their band.
    template <class Kind>
    Kind* AddChart(std::uint32_t command, const std::vector<const BBCChannel*>& channels, const QString& group)
    {
        EXPECT_TRUE(view->AddGraphWindow(command));
        auto* chart = qobject_cast<Kind*>(view->Window(view->GetWindowCount() - 1));
        EXPECT_NE(chart, nullptr);
        if (chart == nullptr)
            return nullptr;
        CChannelSetSettings& set = chart->ChartSettings().ChannelSet();
        set.ClearChannels();
        set.ClearDisplayItems();
        set.AddDisplayItem(group, 0);
        std::int32_t position = 0;
        for (const BBCChannel* channel : channels)
            set.SelectChannel(channel->GetId().Text(), position++);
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
    if (const auto found = duty->Data().find(oven); found != duty->Data().end()) {
        EXPECT_EQ(found->second.values[0], 0.0f);
    }

    for (const auto& [chart, name] : {std::pair<QWidget*, const char*>{devices, "live-devices-vs-channel"},
                                      std::pair<QWidget*, const char*>{active, "live-active-devices"},
                                      std::pair<QWidget*, const char*>{duty, "live-duty-cycle-vs-channel"}}) {
        const QImage picture = test_pictures::Picture(*chart, QStringLiteral("graphs-channelcharts"), QString::fromLatin1(name));
        EXPECT_FALSE(picture.isNull());
    }
}

TEST_F(ChannelChartsLive, EmptyFiveGigahertzChannelsStayBelowTheOccupiedOnes)
{
    // The 2.4 and 5 GHz Americas/Australia plans: channels 36-64 and 149-165 monitored.
    live.localSettings = "<ChannelSettings><WIFI><SelectedPlans>"
                         "<channel_plan>12345678-1234-5678-9011-123456789014</channel_plan>"
                         "<channel_plan>12345678-1234-5678-9011-123456789019</channel_plan>"
                         "</SelectedPlans><BandsFollowChannelPlan>true</BandsFollowChannelPlan></WIFI></ChannelSettings>";
    ASSERT_NO_FATAL_FAILURE(GoLive());
    // Access points on 36, 44 and 149; 40, 48 and 153 hear only their neighbours' skirts.
    const QStringList names = {"WiFi Ch.36", "WiFi Ch.40", "WiFi Ch.44", "WiFi Ch.48", "WiFi Ch.149", "WiFi Ch.153"};
    std::vector<const BBCChannel*> channels;
    for (const QString& name : names) {
        const BBCChannel* channel = BBCManager::GetInstance()->GetMonitoredChannelByName(name);
        ASSERT_NE(channel, nullptr) << name.toStdString();
        channels.push_back(channel);
    }
    auto* duty = AddChart<CChartWndDCvCh>(graphcommand::kDutyCycleVsChannel, channels, QStringLiteral("5 GHz"));
    ASSERT_NE(duty, nullptr);
    const auto total = [&](std::size_t channel) {
        float sum = 0.0f;
        for (const auto& [key, data] : duty->Data())
            sum += channel < data.values.size() ? data.values[channel] : 0.0f;
        return sum;
    };
    const auto occupiedShown = [&] { return total(0) > 0.0f && total(2) > 0.0f && total(4) > 0.0f; };
    ASSERT_TRUE(QTest::qWaitFor(occupiedShown, kChartTimeoutMs)) << env.Trace();
    for (const std::size_t empty : {1u, 3u, 5u}) {
        EXPECT_LT(total(empty), total(empty - 1)) << names[static_cast<qsizetype>(empty)].toStdString();
        EXPECT_EQ(total(empty), 0.0f) << names[static_cast<qsizetype>(empty)].toStdString();
    }
    EXPECT_FALSE(test_pictures::Picture(*duty, QStringLiteral("graphs-channelcharts"),
                                        QStringLiteral("live-duty-cycle-5-ghz"))
                     .isNull());
}

TEST_F(ChannelChartsLive, PowerChartsShowTheScenesAccessPointsAndInterference)
{
    ASSERT_NO_FATAL_FAILURE(GoLive());
    auto* power = AddChart<CChartWndPvCh>(graphcommand::kInterferencePower);
    auto* snr = AddChart<CChartWndSNR>(graphcommand::kSnr);
    ASSERT_TRUE(power != nullptr && snr != nullptr);

    // The scene's in-network access point on each channel, at its level.
    struct Expected { const char* name; float level; };
    const Expected expected[] = {{"Lab-Guest", -65.0f}, {"Brevind-Office", -45.0f}, {"Warehouse", -60.0f}};
    const auto crosses = [&] {
        const channelcharts::PowerShapes& shapes = power->Shapes();
        return shapes.crossChannels == std::vector<int>{0, 1, 2} && power->Power().accessPointNames.size() == 3;
    };
    ASSERT_TRUE(QTest::qWaitFor(crosses, kChartTimeoutMs)) << env.Trace();
    const channelcharts::PowerRow* inNetwork = power->Power().Row(channelcharts::kInNetworkPowerKey);
    ASSERT_NE(inNetwork, nullptr);
    for (int p = 0; p < 3; ++p) {
        // The devices view's name: the SSID, then the channel.
        EXPECT_TRUE(power->Power().accessPointNames.at(p).startsWith(QString::fromLatin1(expected[p].name)))
            << power->Power().accessPointNames.at(p).toStdString();
        EXPECT_NEAR((*inNetwork)[static_cast<std::size_t>(p)], expected[p].level, 6.0f) << expected[p].name;
    }
    EXPECT_EQ(power->Label(CChartWndPvCh::kReaderText)->Text(), QStringLiteral("In-Network AP"));

    // A bar on each channel.
    const auto bars = [&] {
        const chart::ChartModel& model = snr->Chart()->model();
        if (!snr->HasData() || model.pointCount() != 3)
            return false;
        for (int p = 0; p < 3; ++p) {
            if (!chart::IsShownValue(model.value(0, p)))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(bars, kChartTimeoutMs));

    for (const auto& [chart, name] : {std::pair<QWidget*, const char*>{power, "live-interference-power"},
                                      std::pair<QWidget*, const char*>{snr, "live-snr"}}) {
        const QImage picture = test_pictures::Picture(*chart, QStringLiteral("graphs-channelcharts"), QString::fromLatin1(name));
        EXPECT_FALSE(picture.isNull());
    }
}

TEST_F(ChannelChartsLive, AnRfidSessionDrawsTheReaderLine)
{
    live.standInOptions.radioBands = brevind::RADIO_BAND_900_MHZ;
    // Transmitters come and go over an hour: the readers are on the air from the start.
    live.standInOptions.churnSecs = 3600;
    ASSERT_NO_FATAL_FAILURE(GoLive());
    ASSERT_EQ(BSensorStateMachine::GetInstance().GetSensorType(), BSensorStateMachine::kSensorTypeRfid);
    // The first channels the RFID sensor monitors, in their band's group.
    std::vector<const BBCChannel*> channels;
    for (const BBCChannel* channel : BBCManager::GetInstance()->GetMonitoredChannels()) {
        if (channels.size() < 3 && std::find(channels.begin(), channels.end(), channel) == channels.end())
            channels.push_back(channel);
    }
    ASSERT_EQ(channels.size(), 3u);
    const BBCBand* band = BBCManager::GetInstance()->GetMonitoredBandByFrequency(channels[0]->GetRFRange().GetCenterFreq());
    ASSERT_NE(band, nullptr);
    auto* power = AddChart<CChartWndPvCh>(graphcommand::kInterferencePower, channels, band->GetName());
    ASSERT_NE(power, nullptr);
    ASSERT_NE(power->ReaderCategory(), channelcharts::kNoReaderCategory) << "the RFID session has no reader category";

    const auto readerLine = [&] { return !power->Shapes().readerLine.isEmpty(); };
    EXPECT_TRUE(QTest::qWaitFor(readerLine, kChartTimeoutMs)) << env.Trace();
    EXPECT_LT(power->Power().readerPower, 0.0f);
    EXPECT_EQ(power->Power().readerGroup, 0);
    EXPECT_FALSE(power->Label(CChartWndPvCh::kReaderText)->Text().isEmpty());
    EXPECT_EQ(power->Label(CChartWndPvCh::kReaderMarker)->MarkerMode(), CLabel::kMarkerSquare);
    const QImage picture =
        test_pictures::Picture(*power, QStringLiteral("graphs-channelcharts"), QStringLiteral("live-interference-power-rfid"));
    EXPECT_FALSE(picture.isNull());
}

}  // namespace
