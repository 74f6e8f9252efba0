/*
 * Builds the fixed list of 802.11 channel centres at compile time and answers lookups from it.
 * Callers can borrow the rows as a view, test a frequency against the row centres, or take a map
 * holding its own copy of the rows. The table is constant, so reading it needs no lock and no
 * set-up call.
 */
#include "streams/ChannelTable.h"

#include <algorithm>
#include <array>

namespace sarn::detail {
namespace {

constexpr std::uint32_t BAND_24_CHANNEL_1_KHZ = 2412000;
constexpr std::uint32_t BAND_24_SPACING_KHZ = 5000;
// Channel 14 breaks the 5 MHz spacing: the formula would give 2412000 + 5000 * 13 = 2477000, not
// 2484000.
constexpr std::uint32_t CHANNEL_14 = 14;
constexpr std::uint32_t CHANNEL_14_KHZ = 2484000;
constexpr std::uint32_t BAND_5_BASE_KHZ = 5000000;
constexpr std::uint32_t BAND_5_SPACING_KHZ = 5000;
// 13 + 1 + 8 + 4 + 11 + 5 rows, in the order buildTable writes them.
constexpr std::size_t ROW_COUNT = 42;

// Channel 36 gives 5000000 + 5000 * 36 = 5180000 kHz.
constexpr ChannelEntry band5Row(std::uint32_t channel) {
    return {channel, BAND_5_BASE_KHZ + BAND_5_SPACING_KHZ * channel, WIFI_CHANNEL_HALF_WIDTH_KHZ};
}

constexpr std::array<ChannelEntry, ROW_COUNT> buildTable() {
    std::array<ChannelEntry, ROW_COUNT> rows{};
    std::size_t next = 0;
    for (std::uint32_t channel = 1; channel <= 13; ++channel)
        rows[next++] = {channel, BAND_24_CHANNEL_1_KHZ + BAND_24_SPACING_KHZ * (channel - 1),
                        WIFI_CHANNEL_HALF_WIDTH_KHZ};
    rows[next++] = {CHANNEL_14, CHANNEL_14_KHZ, WIFI_CHANNEL_HALF_WIDTH_KHZ};
    for (std::uint32_t channel = 34; channel <= 48; channel += 2)
        rows[next++] = band5Row(channel);
    for (std::uint32_t channel = 52; channel <= 64; channel += 4)
        rows[next++] = band5Row(channel);
    for (std::uint32_t channel = 100; channel <= 140; channel += 4)
        rows[next++] = band5Row(channel);
    for (std::uint32_t channel = 149; channel <= 165; channel += 4)
        rows[next++] = band5Row(channel);
    return rows;
}

constexpr std::array<ChannelEntry, ROW_COUNT> TABLE = buildTable();
// Too many rows would not compile; too few would leave a zero row at the end.
static_assert(TABLE.back().id == 165);

}  // namespace

std::span<const ChannelEntry> wifiChannelTable() {
    return TABLE;
}

bool isWifiChannelCentre(std::uint32_t centerKHz) {
    return std::any_of(TABLE.begin(), TABLE.end(),
                       [centerKHz](const ChannelEntry& row) { return row.centerKHz == centerKHz; });
}

ChannelMap wifiChannelMap() {
    return ChannelMap(std::vector<ChannelEntry>(TABLE.begin(), TABLE.end()));
}

}  // namespace sarn::detail
