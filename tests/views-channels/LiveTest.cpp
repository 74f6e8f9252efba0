// The channels view in the console, in-process against the real session library and the sensor
// stand-in: live summaries of the 2.4 GHz channels (the office network on channel 6, the oven's
// interference above it), a changed alert setting recolouring the table through the main frame,
// and a row's channel shown in the devices view; on an RFID session, the readers' duty cycle
// (pictures/views-channels/rfid-live.png).
#include "common/LiveConsoleApp.h"
#include "common/StandInRunner.h"
#include "common/TestPictures.h"

#include "channels/ChannelColumns.h"
#include "channels/ui/CChannelsView.h"
#include "channels/ui/ChannelsTableModel.h"
#include "devices/ui/CDevicesView.h"

#include "alerts/CAlertSettings.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "settings/BLocalSettings.h"
#include "settings/CDevicesViewSettings.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace channelcolumn;

// The summary of the monitored channel named `name`, or null.
const ChannelSummary* SummaryOf(const CChannelsView& view, const QString& name)
{
    for (const BBCChannel* channel : BBCManager::GetInstance()->GetMonitoredChannels()) {
        std::int32_t id = 0;
        if (channel->GetLeastName() == name && channel->GetRuntimeId(id))
            return view.FindSummary(id);
    }
    return nullptr;
}

// The 2.4 GHz channel with the most interferers, or null while none has one.
const BBCChannel* BusiestChannel(const CChannelsView& view)
{
    const BBCChannel* busiest = nullptr;
    int most = 0;
    for (const BBCChannel* channel : BBCManager::GetInstance()->GetMonitoredChannels()) {
        std::int32_t id = 0;
        const ChannelSummary* summary = channel->GetRuntimeId(id) ? view.FindSummary(id) : nullptr;
        if (summary != nullptr && summary->centerFrequencyHz < 3000000000 && summary->interfererCount > most) {
            most = summary->interfererCount;
            busiest = channel;
        }
    }
    return busiest;
}

TEST(ChannelsLive, SummariesAlertsAndTheDevicesView)
{
    testcommon::LiveConsoleApp console;
    ASSERT_TRUE(console.GoLive());
    console.frame->ActivateView(32810);
    CChannelsView* view = CChannelsView::GetInstance();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsWifi());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const ChannelSummary* six = SummaryOf(*view, QStringLiteral("6"));
            return six != nullptr && six->inNetworkApCount + six->knownApCount + six->otherApCount >= 1 &&
                   BusiestChannel(*view) != nullptr;
        },
        testcommon::LiveConsoleApp::kLiveTimeoutMs));
    const int rows = view->Model()->rowCount();
    EXPECT_EQ(rows, static_cast<int>(BBCManager::GetInstance()->GetMonitoredChannelCount()));
    EXPECT_GE(view->RefreshCount(), 1);

    // Channel alerts on, with the default thresholds: one interferer is a warning.
    const BBCChannel* busiest = BusiestChannel(*view);
    std::int32_t busiestId = 0;
    ASSERT_TRUE(busiest->GetRuntimeId(busiestId));
    const auto interfererCell = [&] {
        const int column = static_cast<int>(std::find(view->Model()->Columns().begin(), view->Model()->Columns().end(),
                                                      kInterfererCount) -
                                            view->Model()->Columns().begin());
        return view->Model()->index(view->Table().RowOf(busiestId), column);
    };
    EXPECT_FALSE(interfererCell().data(Qt::BackgroundRole).isValid());
    CAlertSettings::GetInstance()->SetValue(AlertValue::ChannelAlertEnabled, 1);
    console.frame->ApplyAlertSettings();
    EXPECT_TRUE(interfererCell().data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(interfererCell().data(Qt::ToolTipRole).toString().isEmpty());

    // Show the devices on the busiest channel: the devices view comes up filtered by it.
    ASSERT_TRUE(view->HasChannel(busiest->GetId()));
    view->OnCommand(32879, -1, busiestId);
    EXPECT_EQ(console.frame->ActiveViewCommand(), 32809u);
    ASSERT_NE(CDevicesView::GetInstance(), nullptr);
    const CDevicesViewSettings& devices = CDevicesViewSettings::GetInstance(BLocalSettings::GetInstance());
    EXPECT_FALSE(devices.IsAllChannels());
    EXPECT_EQ(devices.GetChannelFilterId(), busiest->GetId());
    EXPECT_EQ(console.Close(), 0);
}

TEST(ChannelsLive, AnRfidSessionShowsTheReadersDutyCycle)
{
    // The readers are on the air from the start and stay: no interferer change after the first
    // would redraw the table, only the sensor's duty-cycle reports.
    testcommon::LiveConsoleApp console;
    console.standInOptions.radioBands = brevind::RADIO_BAND_900_MHZ;
    console.standInOptions.churnSecs = 3600;
    ASSERT_TRUE(console.GoLive());
    console.frame->ActivateView(32810);
    CChannelsView* view = CChannelsView::GetInstance();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->IsWifi());
    const auto busyChannels = [&] {
        int busy = 0;
        for (const BBCChannel* channel : BBCManager::GetInstance()->GetMonitoredChannels()) {
            std::int32_t id = 0;
            const ChannelSummary* summary = channel->GetRuntimeId(id) ? view->FindSummary(id) : nullptr;
            busy += summary != nullptr && summary->measuredDutyCycle > 0 ? 1 : 0;
        }
        return busy;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return busyChannels() > 0; }, testcommon::LiveConsoleApp::kLiveTimeoutMs));
    EXPECT_FALSE(test_pictures::Picture(*console.frame, QStringLiteral("views-channels"), QStringLiteral("rfid-live"))
                     .isNull());
    EXPECT_EQ(console.Close(), 0);
}

}  // namespace
