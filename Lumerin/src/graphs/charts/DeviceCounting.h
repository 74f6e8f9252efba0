#pragma once
// Counting the devices a session reports per category on a chart's selected channels. Only
// active records count (the buffers keep ended devices in their history). An interferer counts
// with the weight of its transmitters on each channel of its list; a network (BSS) counts once,
// on its primary channel only. Counts are read within the records' arrays whatever they claim.

#include <Kestor/KestorDevices.h>

#include <map>
#include <span>
#include <vector>

namespace channelcharts {

class ChannelPositions;

// Per category id, the count at each chart position.
using CountsByChannel = std::map<int, std::vector<int>>;
// Per category id, the devices counted once each.
using CountsByCategory = std::map<int, int>;

// The channels an interferer lists, within its array (none for -1 or a count out of range).
std::span<const std::uint32_t> ChannelsOf(const NetworkDevice& device);
// An interferer's weight: its transmitters, within their array.
int WeightOf(const Interferer& interferer);

// Every device on each selected channel of its list.
CountsByChannel CountPerChannel(std::span<const Interferer> interferers, std::span<const Bss> networks,
                                const ChannelPositions& positions);
// Every device once, when any channel of its list is selected.
CountsByCategory CountOnce(std::span<const Interferer> interferers, std::span<const Bss> networks,
                           const ChannelPositions& positions);

}  // namespace channelcharts
