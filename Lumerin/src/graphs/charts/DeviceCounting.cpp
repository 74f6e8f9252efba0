/*
 * Turns the session's interferer and network records into counts for each category. Both public
 * counts walk the active devices through ForEachActiveDevice and differ only in the function that
 * adds a device: one adds its weight at each selected channel, the other adds it a single time.
 * ChannelPositions decides which channels are selected.
 */
#include "charts/DeviceCounting.h"

#include "charts/ChannelPositions.h"

#include <algorithm>

namespace channelcharts {

namespace {

void AddOnChannels(CountsByChannel& counts, int category, std::span<const std::uint32_t> channels, int weight,
                   const ChannelPositions& positions)
{
    // A device without weight must not create a row, because a row's presence tells later code
    // that the category is on the chart.
    if (weight <= 0)
        return;
    for (const std::uint32_t channel : channels) {
        const int p = positions.PositionOf(channel);
        if (p == ChannelPositions::kNone)
            continue;
        // The row is created at the first selected channel, so a category seen only on unselected
        // channels gets no entry. An interferer with 2 transmitters on positions 0 and 3 adds 2 to
        // each.
        std::vector<int>& row = counts[category];
        if (row.empty())
            row.assign(static_cast<std::size_t>(positions.Count()), 0);
        row[static_cast<std::size_t>(p)] += weight;
    }
}

void AddOnce(CountsByCategory& counts, int category, std::span<const std::uint32_t> channels, int weight,
             const ChannelPositions& positions)
{
    if (weight <= 0)
        return;
    // Stops at the first selected channel, as one is enough for the device to count.
    const bool selected = std::any_of(channels.begin(), channels.end(), [&](std::uint32_t channel) {
        return positions.PositionOf(channel) != ChannelPositions::kNone;
    });
    if (selected)
        counts[category] += weight;
}

}  // namespace

std::span<const std::uint32_t> ChannelsOf(const NetworkDevice& device)
{
    // A count of -1 becomes 0 and gives an empty span; one above MAX_CHANNELS is cut to the
    // array's length, so the listed channels are still read.
    const int count = std::clamp(device.channelCount, 0, NetworkDevice::MAX_CHANNELS);
    return {device.channelIds, static_cast<std::size_t>(count)};
}

int WeightOf(const Interferer& interferer)
{
    return std::clamp(interferer.transmitterCount, 0, Interferer::MAX_TRNSMIT_CNT);
}

namespace {

// Each active device with its channels and weight: an interferer with its channel list and
// transmitters, a network with its primary channel and 1.
template <class Count>
void ForEachActiveDevice(std::span<const Interferer> interferers, std::span<const Bss> networks, Count count)
{
    for (const Interferer& interferer : interferers) {
        if (interferer.active != 0)
            count(interferer.category, ChannelsOf(interferer), WeightOf(interferer));
    }
    for (const Bss& network : networks) {
        // The one-element span points into the record itself, so the callback must not keep it
        // beyond the call.
        if (network.active != 0)
            count(network.category, std::span<const std::uint32_t>(&network.channelId, 1), 1);
    }
}

}  // namespace

CountsByChannel CountPerChannel(std::span<const Interferer> interferers, std::span<const Bss> networks,
                                const ChannelPositions& positions)
{
    CountsByChannel counts;
    ForEachActiveDevice(interferers, networks, [&](int category, std::span<const std::uint32_t> channels, int weight) {
        AddOnChannels(counts, category, channels, weight, positions);
    });
    return counts;
}

// Once means once for all channels, still with the device's weight: an interferer with 3
// transmitters on four selected channels adds 3, not 12.
CountsByCategory CountOnce(std::span<const Interferer> interferers, std::span<const Bss> networks,
                           const ChannelPositions& positions)
{
    CountsByCategory counts;
    ForEachActiveDevice(interferers, networks, [&](int category, std::span<const std::uint32_t> channels, int weight) {
        AddOnce(counts, category, channels, weight, positions);
    });
    return counts;
}

}  // namespace channelcharts
