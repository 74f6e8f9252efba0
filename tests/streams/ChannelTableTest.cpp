// The built-in 802.11 channel table.

#include "streams/ChannelTable.h"

#include <gtest/gtest.h>

#include <map>

namespace sarn::detail {
namespace {

// Checks the built-in channel table for order, uniqueness and a few known centres, then the lookup
// by centre frequency and the ChannelMap built from it. Strictly rising centres rule out repeated
// frequencies, and collecting the ids in a map of the same size as the table rules out repeated
// ids.
TEST(WifiChannelTable, ListsEveryChannelOnce) {
    const auto table = wifiChannelTable();
    ASSERT_EQ(table.size(), 42u);
    std::map<std::uint32_t, std::uint32_t> centreOf;
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].halfWidthKHz, WIFI_CHANNEL_HALF_WIDTH_KHZ);
        if (i > 0) {
            EXPECT_GT(table[i].centerKHz, table[i - 1].centerKHz);
        }
        centreOf[table[i].id] = table[i].centerKHz;
    }
    EXPECT_EQ(centreOf.size(), 42u);
    const std::map<std::uint32_t, std::uint32_t> spotChecks = {
        {1, 2412000},  {6, 2437000},   {13, 2472000},  {14, 2484000},  {34, 5170000},  {48, 5240000},
        {52, 5260000}, {64, 5320000},  {100, 5500000}, {140, 5700000}, {149, 5745000}, {165, 5825000}};
    // operator[] inserts a zero centre for a missing id, which then fails the comparison; the size
    // check has to come before this loop.
    for (const auto& [channel, centre] : spotChecks)
        EXPECT_EQ(centreOf[channel], centre) << channel;
    EXPECT_EQ(centreOf.count(50), 0u);
    EXPECT_EQ(centreOf.count(144), 0u);
}

TEST(WifiChannelTable, AnswersCentreLookupsAndCopies) {
    EXPECT_TRUE(isWifiChannelCentre(2484000));
    EXPECT_TRUE(isWifiChannelCentre(5180000));
    EXPECT_FALSE(isWifiChannelCentre(2413000));
    // Zero must not pass as a channel centre.
    EXPECT_FALSE(isWifiChannelCentre(0));

    const ChannelMap map = wifiChannelMap();
    ASSERT_EQ(map.count(), 42u);
    EXPECT_EQ(map.entries.front(), (ChannelEntry{1, 2412000, 10000}));
    EXPECT_EQ(map.entries.back(), (ChannelEntry{165, 5825000, 10000}));
}

}  // namespace
}  // namespace sarn::detail
