// The devices-on-a-channel text of the plots' hover: at most five lines, the order, the empty
// text, the one-entry cache, and the time a device was up.
#include "TextsTestSupport.h"

#include "common/FakeDeviceBuffers.h"
#include "support/StringTable.h"
#include "format/ValueText.h"
#include "texts/ChannelDevicesText.h"

#include <gtest/gtest.h>

namespace {

using testcommon::MakeBss;
using testcommon::MakeInterferer;

// Fills fake interferer and network buffers with hand-made records and compares the hover text
// built from them with texts put together from the same string table. A request names a channel, a
// time (0 for the current data time) and a sort order. The clock is a fixture field read through a
// lambda, so a test moves time by changing that field. The fakes count how often they are read,
// which shows when the kept answer was used. The fixture is built anew for each test, so no kept
// answer passes from one test to the next.
constexpr std::int64_t kHoverNow = 1'700'000'000;

// While open is false both getters return null instead of an empty buffer, so the text code has to
// cope with null pointers as well as with buffers that hold nothing.
class BufferSource : public ChannelDeviceSource {
public:
    InterfererBuffer* Interferers() override { return open ? &interferers : nullptr; }
    BssBuffer* Networks() override { return open ? &networks : nullptr; }

    testcommon::FakeInterfererBuffer interferers;
    testcommon::FakeBssBuffer networks;
    bool open = true;
};

class ChannelDevices : public ::testing::Test {
protected:
    // The looked-up channel is dereferenced unchecked, so leastName must be a monitored 2.4 GHz
    // channel. The result is the channelization id that Text() takes, not the runtime id that
    // records carry.
    BBCChannelizationID ChannelId(const char* leastName) const
    {
        return wifi.Channel(QString::fromLatin1(leastName))->GetId();
    }
    // The tail becomes the last byte of the address, so networks made with different tails are
    // different devices.
    Bss NetworkOn(const char* ssid, std::uint8_t tail, float power, const char* channel)
    {
        Bss record = MakeBss(ssid, tail, {wifi.RuntimeId(QString::fromLatin1(channel))});
        record.rssi = power;
        return record;
    }

    textstest::MonitoredWifi wifi;
    BufferSource source;
    std::int64_t dataTime = kHoverNow;
    // Declared after source and dataTime because members are built in that order and this one is
    // handed both. The lambda reads dataTime at each call, so ++dataTime is seen at once.
    ChannelDevicesText text{source, [this] { return dataTime; }};
};

TEST_F(ChannelDevices, FiveLinesOfTheStrongestThenTheMoreText)
{
    // Sorted by power this gives -40 (net1), -50 (net4), -60 (net2), -65 (net5), -70 (net0). The
    // sixth, net3 at -80, is the one left out.
    const float powers[] = {-70, -40, -60, -80, -50, -65};
    for (int i = 0; i < 6; ++i) {
        const std::string ssid = "net" + std::to_string(i);
        source.networks.ownRecords.push_back(NetworkOn(ssid.c_str(), static_cast<std::uint8_t>(i), powers[i], "6"));
    }
    // At -30 this is the strongest network of all, so it would head the list if the channel were
    // not checked.
    source.networks.ownRecords.push_back(NetworkOn("elsewhere", 9, -30, "1"));
    const QString suffix = StringTable::Instance().Format(742, QStringLiteral("6"));
    // The closing string 816 is appended after the join, without a line break of its own from
    // here.
    const QString expected = QStringList{"net1" + suffix, "net4" + suffix, "net2" + suffix, "net5" + suffix,
                                         "net0" + suffix}
                                 .join(u'\n') +
                             StringText(816);
    EXPECT_EQ(text.Text(ChannelId("6"), 0, ChannelDevicesText::ByPower, wifi.Sources()), NormalizeSpaces(expected));
}

TEST_F(ChannelDevices, NoDeviceGivesTheEmptyText)
{
    // A device on another channel keeps the buffer from being empty, so the empty text has to come
    // from the channel check.
    source.networks.ownRecords.push_back(NetworkOn("elsewhere", 9, -30, "1"));
    EXPECT_EQ(text.Text(ChannelId("6"), 0, ChannelDevicesText::ByPower, wifi.Sources()), StringText(815));
    source.open = false;  // the view stopped: no devices either
    // Asks for channel 11 because channel 6 with the same sort and second would be answered from
    // the cache and never reach the closed source.
    EXPECT_EQ(text.Text(ChannelId("11"), 0, ChannelDevicesText::ByPower, wifi.Sources()), StringText(815));
}

TEST_F(ChannelDevices, BusiestFirstAndOneLinePerTransmitter)
{
    // The phone goes into the buffer's own records and the oven into its history, so the text has
    // to draw on both lists.
    Interferer phone = MakeInterferer(1, {wifi.RuntimeId("6")});
    phone.transmitterCount = 2;
    phone.transmitters[0] = Transmitter{1, -55.0f, 0, 0};
    phone.transmitters[1] = Transmitter{2, -62.0f, 0, 0};
    phone.level16 = 30.0f;
    Interferer oven = MakeInterferer(2, {wifi.RuntimeId("6")});
    oven.level16 = 50.0f;
    // Kind 0 has no fixed name, so the transmitter is named by its number, counted from 1.
    oven.transmitters[0].kind = 0;
    source.interferers.ownRecords = {phone};
    source.interferers.history = {oven};
    // At -20 this network is stronger than both of the phone's transmitters. Its last place shows
    // that power does not decide this order.
    source.networks.ownRecords.push_back(NetworkOn("quiet", 1, -20, "6"));

    const QString busiest = text.Text(ChannelId("6"), 0, ChannelDevicesText::ByDutyCycle, wifi.Sources());
    const QStringList lines = busiest.split(u'\n');
    // One oven line, two phone lines and one network line make four. The assertion stops the test
    // before lines[3] could be read out of range.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], StringTable::Instance().Format(598, 1));  // the oven, 50 %
    EXPECT_EQ(lines[1], StringText(596));                          // the phone's two transmitters, 30 %
    EXPECT_EQ(lines[2], StringText(597));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("quiet")));     // a network counts 0 %
}

TEST_F(ChannelDevices, AskingAgainInTheSameSecondCopiesNothing)
{
    source.networks.ownRecords.push_back(NetworkOn("net", 1, -50, "6"));
    const QString first = text.Text(ChannelId("6"), 0, ChannelDevicesText::ByPower, wifi.Sources());
    EXPECT_EQ(text.Text(ChannelId("6"), 0, ChannelDevicesText::ByPower, wifi.Sources()), first);
    // Two requests but one pull: the second differed in neither channel, time, sort nor data
    // second.
    EXPECT_EQ(source.networks.pulls, 1);
    EXPECT_EQ(source.interferers.ownPulls, 1);

    // Another sort, channel or second asks the buffers again.
    text.Text(ChannelId("6"), 0, ChannelDevicesText::ByDutyCycle, wifi.Sources());
    // Each of these three requests changes one thing against the one before it: first the sort,
    // then the channel, then the second. That adds three pulls to the first one, which makes four.
    text.Text(ChannelId("1"), 0, ChannelDevicesText::ByDutyCycle, wifi.Sources());
    ++dataTime;
    text.Text(ChannelId("1"), 0, ChannelDevicesText::ByDutyCycle, wifi.Sources());
    EXPECT_EQ(source.networks.pulls, 4);
}

TEST_F(ChannelDevices, AtATimeADeviceCountsWhileItWasUp)
{
    // Up from now-100 to now-50. A request for now-60 falls inside that span, now-40 comes after
    // its end, and now-101 is one second before its start.
    Bss ended = NetworkOn("ended", 1, -50, "6");
    ended.active = 0;
    ended.firstSeen = kHoverNow - 100;
    ended.lastSeen = kHoverNow - 50;
    source.networks.ownRecords.push_back(ended);
    const BBCChannelizationID six = ChannelId("6");
    EXPECT_EQ(text.Text(six, 0, ChannelDevicesText::ByPower, wifi.Sources()), StringText(815));  // not up now
    EXPECT_TRUE(text.Text(six, kHoverNow - 60, ChannelDevicesText::ByPower, wifi.Sources()).startsWith(QStringLiteral("ended")));
    EXPECT_EQ(text.Text(six, kHoverNow - 40, ChannelDevicesText::ByPower, wifi.Sources()), StringText(815));
    EXPECT_EQ(text.Text(six, kHoverNow - 101, ChannelDevicesText::ByPower, wifi.Sources()), StringText(815));
}

}  // namespace
