#include "KestorFixture.h"
#include "MonitoringFixture.h"

#include "Options.h"
#include "bands/BandList.h"
#include "bands/ChannelRegistry.h"
#include "session/KestorStrings.h"

#include <Sarn/SarnRecords.h>

namespace kestortest {
namespace {

using BandSetupTest = KestorTest;

const kestor::RfRange WIFI_5_MID(5470 * MHZ, 5725 * MHZ, nullptr);  // centre 5.5975 GHz
const kestor::RfRange NO_RADIO(3000 * MHZ, 3100 * MHZ, nullptr);

// The buffer is cut to the count the session reports, so size() is the number of bands copied.
// Eight places are ample here, as no test requests more than two ranges.
std::vector<kestor::MonitoredBand> monitoredBands(Kestor* session) {
    std::vector<kestor::MonitoredBand> bands(8);
    bands.resize(static_cast<std::size_t>(session->cpyMonitoredBands(bands.data(), 8)));
    return bands;
}

TEST_F(BandSetupTest, IdsFollowThePositionAndTheLastRequestedComesFirst) {
    startStandIn();
    RecordingCallback callback;
    KestorImpl* session = startedSession(callback);
    EXPECT_EQ(session->getMonitoredBandCount(), 0);  // not monitoring yet

    // The id is the negated position in the request, so WIFI_24 at 0 gets id 0 and WIFI_5_MID at 1
    // gets id -1. The list runs the other way round, which puts id -1 at index 0.
    const kestor::RfRange ranges[] = {WIFI_24, WIFI_5_MID};
    ASSERT_TRUE(session->monitorBands(ranges, 2));
    EXPECT_EQ(session->getStatus(), 5);
    const auto bands = monitoredBands(session);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].id, -1);
    EXPECT_EQ(bands[1].id, 0);
    EXPECT_EQ(std::u16string(bands[1].name), u"2.40 - 2.48 GHz");
    EXPECT_EQ(bands[0].lowHz, 5470 * MHZ);
    // Dividing the width by 90000, as for the 26 MHz band below, 255 MHz would give 2833 ms; the
    // expected 2000 shows that long times are limited too.
    EXPECT_EQ(bands[0].updateMs, 2000u);
    EXPECT_EQ(bands[1].updateMs, 1000u);
    EXPECT_EQ(bands[1].minRefLevel, -50);
    EXPECT_GT(bands[1].numPoints, 0u);
    EXPECT_GT(bands[1].resolutionBwHz, 0u);
    EXPECT_EQ(session->bandList()->find(-1)->protocolBand->getMsecsDwell(), 21u);
    EXPECT_EQ(session->bandList()->find(0)->protocolBand->getMsecsDwell(), 35u);

    std::uint64_t value = 0;
    EXPECT_TRUE(session->getRadioRateHz(0, &value));
    EXPECT_EQ(value, 40000u * 500u) << "a 20 MHz radio span";
    EXPECT_EQ(session->getRadioRate(), 40000);
    EXPECT_TRUE(session->getBandResBw(-1, &value));
    // Two ranges use up ids 0 and -1, so -2 is the first id without a band: the lookup returns
    // false here and null below.
    EXPECT_FALSE(session->getBandResBw(-2, &value));
    EXPECT_EQ(session->getMonitoredBand(-2), nullptr);
    // With room for one band, the copy stops at the capacity and delivers the head of the list,
    // which is the last requested range.
    kestor::MonitoredBand one;
    EXPECT_EQ(session->cpyMonitoredBands(&one, 1), 1);
    EXPECT_EQ(one.id, -1);

    // A new set replaces the old one.
    ASSERT_TRUE(session->monitorBands(&RFID_900, 1));
    const auto replaced = monitoredBands(session);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(std::u16string(replaced[0].name), u"902 - 928 MHz");
    // 26 MHz / 90000 is 288 ms: raised to 1000.
    EXPECT_EQ(replaced[0].updateMs, 1000u);
    EXPECT_EQ(replaced[0].minRefLevel, -60);
    EXPECT_EQ(replaced[0].maxRefLevel, 10);
}

TEST_F(BandSetupTest, RangeNoRadioServesIsSkippedAndKeepsItsId) {
    startStandIn();
    RecordingCallback callback;
    KestorImpl* session = startedSession(callback);
    const kestor::RfRange ranges[] = {NO_RADIO, WIFI_24};
    ASSERT_TRUE(session->monitorBands(ranges, 2));
    const auto bands = monitoredBands(session);
    ASSERT_EQ(bands.size(), 1u);
    // WIFI_24 stands at position 1 and keeps id -1 although position 0 yielded no band. Ids
    // therefore tell a caller which of its ranges were set up.
    EXPECT_EQ(bands[0].id, -1);
    EXPECT_NE(install.readLogs().find("Radio does not support a band that contains center freq 3050000000"),
              std::string::npos);

    // Nothing servable: no bands, status stays.
    KestorImpl* same = session;
    // The failed request still removes the earlier set: the WIFI_24 band is gone afterwards.
    ASSERT_TRUE(same->monitorBands(&NO_RADIO, 1) == false);
    EXPECT_EQ(same->getMonitoredBandCount(), 0);
    session->ceaseMonitoring(-7);
    EXPECT_NE(install.readLogs().find("ceaseMonitoring: bandId -7 not found"), std::string::npos);
}

TEST_F(BandSetupTest, ChannelsInsideBandsAndOnTheirEdges) {
    startStandIn();
    RecordingCallback callback;
    KestorImpl* session = startedSession(callback);
    // Channel 1 at 2412 MHz, one centred on the band's left edge, one at 915 MHz.
    session->addChannel(1, 2401 * MHZ, 2423 * MHZ, u"Ch 1");
    // Its centre is (2390 + 2410) / 2 = 2400 MHz, exactly the lower edge of the 2.4 GHz band.
    session->addChannel(99, 2390 * MHZ, 2410 * MHZ, u"Edge");
    session->addChannel(5, 914 * MHZ, 916 * MHZ, u"RFID 915");
    const kestor::RfRange ranges[] = {WIFI_24, RFID_900};
    ASSERT_TRUE(session->monitorBands(ranges, 2));

    EXPECT_EQ(session->getMonitoredChannelCount(), 2);
    Channel channels[4];
    ASSERT_EQ(session->cpyMonitoredChannels(channels, 4), 2);
    // Channel ids count from 1 in the order of adding and are not the numbers passed in: channel
    // number 5 was added third and has id 3. Id 2 is missing because the edge channel is not
    // monitored.
    EXPECT_EQ(channels[0].id, 1);
    EXPECT_EQ(channels[1].id, 3);
    EXPECT_EQ(session->cpyMonitoredChannels(channels, 1), 1);
    EXPECT_EQ(session->getBandChannelCount(0), 1);
    ASSERT_EQ(session->cpyBandChannels(0, channels, 4), 1);
    EXPECT_EQ(std::u16string(channels[0].name), u"Ch 1");
    EXPECT_EQ(session->getBandChannelCount(-5), 0);

    // The edge channel is in the band's channel map (edges included), not among its channels.
    ChannelMap* map = session->channelMapForBand(session->bandList()->find(0)->protocolBand);
    ASSERT_EQ(map->count(), 2u);
    // The entry holds the id, the centre and half the width in kHz: 2401 to 2423 MHz gives 2412000
    // and 11000.
    EXPECT_EQ(map->entries[0], (ChannelEntry{1, 2412000, 11000}));
    EXPECT_EQ(map->entries[1].id, 2u);
    map->release();
    // A null band asks for a map of every added channel, whether or not a band covers it. The
    // caller releases each map it obtains.
    ChannelMap* all = session->channelMapForBand(nullptr);
    EXPECT_EQ(all->count(), 3u);
    all->release();

    // Zero and negative arguments are taken as band ids and come back unchanged if that band
    // exists; positive ones are channel ids, resolved to the band that contains the channel.
    EXPECT_EQ(session->bandIdOfChannel(0), 0);
    EXPECT_EQ(session->bandIdOfChannel(-1), -1);
    EXPECT_EQ(session->bandIdOfChannel(-2), kestor::NO_BAND);
    EXPECT_EQ(session->bandIdOfChannel(1), 0);
    EXPECT_EQ(session->bandIdOfChannel(3), -1);
    EXPECT_EQ(session->bandIdOfChannel(2), kestor::NO_BAND);  // on an edge
    EXPECT_EQ(session->bandIdOfChannel(17), kestor::NO_BAND);

    // Channels added later take part only in the next set-up.
    session->addChannel(6, 2426 * MHZ, 2448 * MHZ, u"Ch 6");
    EXPECT_EQ(session->getBandChannelCount(0), 1);
    EXPECT_EQ(session->getMonitoredChannelCount(), 2);
}

TEST(BandRangeName, UnitFollowsTheRightEdge) {
    // The units come from the language library, which is looked up beside this path, so the path
    // must be set before loading. No fixture restores this global state, hence the explicit reset
    // at the end.
    kestor::setLibraryModulePath(binaryFolder() + "/libKestor.so");
    ASSERT_TRUE(kestor::loadResourceLibrary());
    // Edges are in kHz and the right one picks the unit for both: 999 stays in KHz, 928000 becomes
    // 928 MHz, 5850000 becomes 5.85 GHz.
    EXPECT_EQ(kestor::bandRangeName(100, 999), u"100 - 999 KHz");
    EXPECT_EQ(kestor::bandRangeName(902000, 928000), u"902 - 928 MHz");
    EXPECT_EQ(kestor::bandRangeName(5150000, 5850000), u"5.15 - 5.85 GHz");
    kestor::freeResourceLibrary();
    kestor::setLibraryModulePath({});
}

TEST(StandInBandsOption, ParsesSubsetsOfTheThreeBands) {
    struct Case {
        const char* text;
        bool valid;
        unsigned bands;
    };
    // Order is free, but an empty list, a repeated band, a trailing comma and an unknown band are
    // each refused. The mask in a refused row is a filler that is not compared.
    for (const Case& c : {Case{"900", true, brevind::RADIO_BAND_900_MHZ},
                          Case{"2.4,5", true, brevind::RADIO_BAND_2_4_GHZ | brevind::RADIO_BAND_5_GHZ},
                          Case{"5,900,2.4", true, brevind::RADIO_BAND_ALL}, Case{"", false, 0}, Case{"900,900", false, 0},
                          Case{"2.4,", false, 0}, Case{"6", false, 0}}) {
        brevind::Options options;
        std::string error;
        const std::vector<std::string> args = {"--bands", c.text};
        const auto result = brevind::parseCommandLine(args, options, error);
        EXPECT_EQ(result == brevind::ParseResult::Run, c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(options.radioBands, c.bands) << c.text;
        }
    }
}

}  // namespace
}  // namespace kestortest
