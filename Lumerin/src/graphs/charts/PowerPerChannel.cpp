/*
 * Folds access point and interferer powers into rows holding one float per chart position. A
 * position outside the row changes nothing, so callers may pass the result of a position lookup
 * unchecked. After MakePowerRow sets the starting level, these functions can only raise an
 * element.
 */
#include "charts/PowerPerChannel.h"

#include "bbc/BBCChannel.h"

#include <algorithm>

namespace channelcharts {

namespace {

constexpr std::int64_t kHzPerMHz = 1'000'000;

}  // namespace

PowerRow MakePowerRow(int positions, float level)
{
    return PowerRow(static_cast<std::size_t>(std::max(positions, 0)), level);
}

// A NaN power also leaves the element as it was, since std::max then returns its first argument.
void KeepHighestAt(PowerRow& row, int position, float power)
{
    if (position < 0 || static_cast<std::size_t>(position) >= row.size())
        return;
    float& element = row[static_cast<std::size_t>(position)];
    element = std::max(element, power);
}

void KeepHighest(PowerRow& row, std::span<const std::uint32_t> channels, float power, const ChannelPositions& positions)
{
    for (const std::uint32_t channel : channels)
        KeepHighestAt(row, positions.PositionOf(channel), power);
}

// A tie keeps the element: -60 offered to -60 comes back with took false, while -50 enters the row
// and gives back -60.
Displaced TakeStronger(PowerRow& row, int position, float power)
{
    if (position < 0 || static_cast<std::size_t>(position) >= row.size())
        return {false, power};
    float& element = row[static_cast<std::size_t>(position)];
    if (!(power > element))
        return {false, power};
    const Displaced displaced{true, element};
    element = power;
    return displaced;
}

bool HasAdjacentChannels(const Bss& network)
{
    return ChannelsOf(network).size() > 1;
}

int CentreMHzAt(const ChannelPositions& positions, int position)
{
    const BBCChannel* channel = positions.ChannelAt(position);
    return channel != nullptr ? static_cast<int>(channel->GetRFRange().GetCenterFreq() / kHzPerMHz) : 0;
}

}  // namespace channelcharts
