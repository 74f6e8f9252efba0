// The graph windows' look-ups into the devices and channels views, answered by whichever of
// the two is open.
#include "views/ChannelViewsLink.h"

#include "bbc/BBCChannelizationID.h"
#include "bbc/BBCManager.h"
#include "channels/ui/CChannelsView.h"
#include "devices/ui/CDevicesView.h"
#include "map/ui/CMapView.h"
#include "pane/DevicePaneLinks.h"
#include "ports/ChannelViewsPort.h"
#include "support/StringTable.h"

#include <gtest/gtest.h>

namespace {

TEST(ChannelViewsLink, ThePortReachesWhicheverViewIsOpen)
{
    InstallChannelViewsLink();
    ChannelViewsPort* port = ChannelViewsPort::Installed();
    ASSERT_NE(port, nullptr);
    BBCChannelizationID channel;
    ASSERT_TRUE(channel.Parse(QStringLiteral("0f4e2a10-7c3b-4d5e-9a61-2b8c0d1e3f40")));

    EXPECT_FALSE(port->HasChannel(channel));
    port->FilterByChannel(channel);  // no devices view: nothing to do
    {
        CDevicesView devices;
        CChannelsView channels;
        port->FilterByChannel(channel);  // no session: the view stays stopped
        port->SelectChannel(channel);
        EXPECT_FALSE(port->HasChannel(channel));  // no channel is monitored: no rows
        // A stopped devices view has no devices on any channel.
        EXPECT_EQ(port->GetChannelDevicesText(channel, 0, 1), StringTable::Instance().Text(815));
    }
    ChannelViewsPort::Install(nullptr);
    // The devices view's filter made the program's band/channel manager: it goes before the
    // trace log it writes to at its end.
    BBCManager::ReleaseInstance();
}

}  // namespace

namespace {

// The device pane reaches the channels, map and devices views through links each view sets for
// as long as it lives.
TEST(DevicePaneLinks, EachViewLinksThePaneWhileItLives)
{
    DevicePaneLinks& links = DevicePaneLinks::Installed();
    {
        CChannelsView channels;
        CMapView map;
        CDevicesView devices;
        EXPECT_TRUE(links.deviceAlertLevel);
        EXPECT_TRUE(links.addDeviceToMap);
        EXPECT_TRUE(links.applyNetworkCategory);
    }
    EXPECT_FALSE(links.deviceAlertLevel);
    EXPECT_FALSE(links.addDeviceToMap);
    EXPECT_FALSE(links.applyNetworkCategory);
    BBCManager::ReleaseInstance();
}

}  // namespace
