#pragma once
// The built-in 802.11 channel table that 802.11 channel maps are restricted to.

#include <Sarn/SarnRecords.h>

#include <cstdint>
#include <span>

namespace sarn::detail {

constexpr std::uint32_t WIFI_CHANNEL_HALF_WIDTH_KHZ = 10000;

// {channel number, centre kHz, half-width} for 1-14, 34-48 in steps of 2, 52-64 in steps
// of 4, 100-140 and 149-165 in steps of 4, in that order (42 rows).
std::span<const ChannelEntry> wifiChannelTable();

// True when a row of the table has this centre.
bool isWifiChannelCentre(std::uint32_t centerKHz);

// The whole table as a channel map: the 802.11 stream's channels when its request has none.
ChannelMap wifiChannelMap();

}  // namespace sarn::detail
