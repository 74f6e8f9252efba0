// The graph windows' look-ups into the devices and channels views, answered by the shell's
// placeholder views until the real ones replace them.
#include "views/PlaceholderView.h"

#include "bbc/BBCChannelizationID.h"
#include "ports/ChannelViewsPort.h"

#include <Kestor/KestorDevices.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

Bss NetworkNamed(const char* ssid)
{
    Bss bss;
    const std::uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0xC3, 0x04, 0xFF};
    std::memcpy(bss.mac, mac, sizeof mac);
    bss.ssidLength = static_cast<std::uint32_t>(std::strlen(ssid));
    std::memcpy(bss.ssid, ssid, bss.ssidLength);
    return bss;
}

TEST(PlaceholderChannelViews, BssNamesAreTheSsidOrTheAddress)
{
    EXPECT_EQ(CDevicesView::FormatBssName(NetworkNamed("  Lab \xC3\xA9tage 2 ")), QStringLiteral("Lab \u00E9tage 2"));
    EXPECT_EQ(CDevicesView::FormatBssName(NetworkNamed("")), QStringLiteral(" (00:1A:2B:C3:04:FF)"));
    EXPECT_EQ(CDevicesView::FormatBssName(NetworkNamed("   ")), QStringLiteral(" (00:1A:2B:C3:04:FF)"));
    // A length beyond the field reads the field only.
    Bss longer = NetworkNamed("0123456789abcdef0123456789abcdef");
    longer.ssidLength = 4000;
    EXPECT_EQ(CDevicesView::FormatBssName(longer), QStringLiteral("0123456789abcdef0123456789abcdef"));
}

TEST(PlaceholderChannelViews, ThePortReachesWhicheverViewIsOpen)
{
    InstallPlaceholderChannelViews();
    ChannelViewsPort* port = ChannelViewsPort::Installed();
    ASSERT_NE(port, nullptr);
    BBCChannelizationID channel;
    ASSERT_TRUE(channel.Parse(QStringLiteral("0f4e2a10-7c3b-4d5e-9a61-2b8c0d1e3f40")));

    EXPECT_FALSE(port->HasChannel(channel));
    port->FilterByChannel(channel);  // no devices view: nothing to do
    {
        CDevicesView devices;
        CChannelsView channels;
        port->FilterByChannel(channel);
        EXPECT_EQ(devices.FilteredChannel(), channel);
        port->SelectChannel(channel);
        EXPECT_FALSE(port->HasChannel(channel));  // the placeholder has no rows
        EXPECT_TRUE(port->GetChannelDevicesText(channel, 0, 1).isEmpty());
    }
    ChannelViewsPort::Install(nullptr);
}

}  // namespace
