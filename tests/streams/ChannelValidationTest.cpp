// Channel-map validation against the bands, and the AQ stream's channel keeping rule.

#include "streams/ChannelValidation.h"

#include <gtest/gtest.h>

#include <limits>

namespace sarn::detail {
namespace {

constexpr BandEdges BAND_24{2400000, 2483500};
constexpr BandEdges BAND_5{5150000, 5350000};

std::vector<std::uint32_t> idsOf(const ChannelMap& map) {
    std::vector<std::uint32_t> ids;
    for (const ChannelEntry& entry : map.entries)
        ids.push_back(entry.id);
    return ids;
}

TEST(ValidateChannels, NullOrEmptyMapGivesNone) {
    const BandEdges bands[] = {BAND_24};
    EXPECT_FALSE(validateChannels(nullptr, false, bands, {}));
    const ChannelMap empty;
    EXPECT_FALSE(validateChannels(&empty, false, bands, {}));
}

TEST(ValidateChannels, KeepsUsableChannelsSortedByEdges) {
    const BandEdges monitored[] = {BAND_5, BAND_24};
    const ChannelMap map({
        {1, 5180000, 10000},                   // usable
        {2, 2412000, 0},                       // no width
        {3, 2437000, 20000},                   // usable, low 2417000 high 2457000
        {4, 2427000, 10000},                   // usable, same low edge as 3 and 5, lowest high edge
        {5, 2432000, 15000},                   // usable, low 2417000 high 2447000
        {6, 2480000, 10000},                   // sticks out of the 2.4 GHz band
        {7, 5000, 6000},                       // centre below half-width
        {8, 2410000, 10000},                   // touches the band's left edge exactly
        {9, 3000000, 10000},                   // between the bands
    });
    const auto valid = validateChannels(&map, false, monitored, {});
    ASSERT_TRUE(valid);
    EXPECT_EQ(idsOf(*valid), (std::vector<std::uint32_t>{8, 4, 5, 3, 1}));
    EXPECT_EQ(map.count(), 9u);  // the request's map is left alone
}

TEST(ValidateChannels, RadioBandsCountOnlyWhenNoBandIsOpen) {
    const ChannelMap map({{36, 5180000, 10000}, {1, 2412000, 10000}});
    const BandEdges monitored[] = {BAND_24};
    const BandEdges radio[] = {{2400000, 6000000}};

    const auto monitoredOnly = validateChannels(&map, false, monitored, radio);
    ASSERT_TRUE(monitoredOnly);
    EXPECT_EQ(idsOf(*monitoredOnly), (std::vector<std::uint32_t>{1}));

    const auto radioBands = validateChannels(&map, false, {}, radio);
    ASSERT_TRUE(radioBands);
    EXPECT_EQ(idsOf(*radioBands), (std::vector<std::uint32_t>{1, 36}));

    EXPECT_FALSE(validateChannels(&map, false, {}, {}));
}

TEST(ValidateChannels, RestrictsToThe80211Table) {
    const BandEdges monitored[] = {BAND_24};
    const ChannelMap map({{1, 2412000, 10000}, {99, 2413000, 10000}, {6, 2437000, 5000}});
    const auto valid = validateChannels(&map, true, monitored, {});
    ASSERT_TRUE(valid);
    EXPECT_EQ(idsOf(*valid), (std::vector<std::uint32_t>{1, 6}));

    const ChannelMap offTable({{99, 2413000, 10000}});
    EXPECT_TRUE(validateChannels(&offTable, false, monitored, {}));
    EXPECT_FALSE(validateChannels(&offTable, true, monitored, {}));
}

TEST(ValidateChannels, EdgesNearTheTopOfTheRangeDoNotWrap) {
    constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
    const BandEdges monitored[] = {{top - 100, top}};
    const ChannelMap map({{1, top - 10, 20}, {2, top - 50, 50}});
    const auto valid = validateChannels(&map, false, monitored, {});
    ASSERT_TRUE(valid);
    EXPECT_EQ(idsOf(*valid), (std::vector<std::uint32_t>{2}));
}

TEST(KeepAqChannels, KeepsAscendingChannelsInsideTheBand) {
    const ChannelMap channels({
        {1, 2405000, 10000},  // low edge below the band
        {2, 2412000, 10000},
        {3, 2437000, 10000},
        {4, 2422000, 10000},  // low edge below the previous kept one
        {5, 2462000, 10000},
        {6, 2480000, 10000},  // high edge past the band
    });
    EXPECT_EQ(idsOf(keepAqChannels(channels, BAND_24)), (std::vector<std::uint32_t>{2, 3, 5}));
    EXPECT_TRUE(keepAqChannels(ChannelMap(), BAND_24).entries.empty());
}

}  // namespace
}  // namespace sarn::detail
