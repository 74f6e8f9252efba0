#pragma once
// Per-channel powers of the power charts (interference power, SNR): one float in dBm per chart
// position, each kept at the highest power heard there, and the two ways a Wi-Fi network adds to
// it besides its own channel: the strongest in-network access point of a channel taken apart
// from the rest, and the power an access point spills onto the neighbouring channels of its
// overlap list.

#include "charts/ChannelPositions.h"
#include "charts/DeviceCounting.h"

#include <Kestor/KestorDevices.h>

#include <cstdint>
#include <span>
#include <vector>

namespace channelcharts {

// The network category of the user's own access points.
inline constexpr int kInNetworkApCategory = -6;

using PowerRow = std::vector<float>;

// A row of `positions` elements at `level`.
PowerRow MakePowerRow(int positions, float level);

// The element at the position (within the row) keeps the higher of itself and `power`.
void KeepHighestAt(PowerRow& row, int position, float power);

// Each selected channel of the list keeps the higher of its power and `power`; ids of no
// selected channel are skipped.
void KeepHighest(PowerRow& row, std::span<const std::uint32_t> channels, float power, const ChannelPositions& positions);

// The stronger of the row's access point at `position` and `power` stays in the row; the other
// comes back (so every access point but the strongest of its channel counts as interference).
// A position outside the row gives `power` back.
struct Displaced {
    bool took = false;  // `power` went into the row
    float power = 0.0f; // what the row no longer holds
};
Displaced TakeStronger(PowerRow& row, int position, float power);

// A network's primary channel as a list of one.
inline std::span<const std::uint32_t> PrimaryChannel(const Bss& network)
{
    return {&network.channelId, 1};
}

// For each channel of the network's overlap list other than its primary one that is selected:
// its position and the network's power heard at the channel's centre (whole MHz).
// The overlap list holds more than the primary channel.
bool HasAdjacentChannels(const Bss& network);

// The centre in whole MHz of the channel selected at a position; 0 when none is.
int CentreMHzAt(const ChannelPositions& positions, int position);

template <class Spill>
void ForEachAdjacentPower(const Bss& network, const ChannelPositions& positions, Spill spill)
{
    for (const std::uint32_t channel : ChannelsOf(network)) {
        if (channel == network.channelId)
            continue;
        const int position = positions.PositionOf(channel);
        if (position != ChannelPositions::kNone)
            spill(position, network.getPower(CentreMHzAt(positions, position)));
    }
}

}  // namespace channelcharts
