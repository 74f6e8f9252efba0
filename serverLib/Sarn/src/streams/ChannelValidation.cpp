/*
 * Filters channel maps down to what can be measured, using one shared 64-bit edge calculation. One
 * pass drops channels outside the given bands and sorts the rest; the other walks a map in its
 * existing order and keeps what fits a single band. That second pass depends on the order, because
 * a low edge out of sequence gets its channel dropped. Both build a new map and leave their input
 * unchanged.
 */
#include "streams/ChannelValidation.h"

#include "streams/ChannelTable.h"

#include <algorithm>

namespace sarn::detail {
namespace {

// 64-bit edges: a centre near the top of u32 plus its half-width must not wrap.
struct Edges {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
};

// The low edge is meaningful only when the centre is at least the half-width; below that the
// unsigned subtraction wraps to a huge value.
Edges edgesOf(const ChannelEntry& channel) {
    return {std::uint64_t{channel.centerKHz} - channel.halfWidthKHz,
            std::uint64_t{channel.centerKHz} + channel.halfWidthKHz};
}

bool insideOneOf(const Edges& edges, std::span<const BandEdges> ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [&edges](const BandEdges& range) {
        return range.leftKHz <= edges.low && edges.high <= range.rightKHz;
    });
}

}  // namespace

std::optional<ChannelMap> validateChannels(const ChannelMap* map, bool restrictToTable,
                                           std::span<const BandEdges> openMonitoredBands,
                                           std::span<const BandEdges> radioBands) {
    if (!map || map->entries.empty())
        return std::nullopt;
    const std::span<const BandEdges> bands = openMonitoredBands.empty() ? radioBands : openMonitoredBands;

    std::vector<ChannelEntry> usable;
    for (const ChannelEntry& channel : map->entries) {
        // The centre test must precede edgesOf. In a band of 2400000 to 2500000, centre 2412000
        // with half-width 10000 spans 2402000 to 2422000 and passes; centre 2405000 starts at
        // 2395000 and fails.
        if (channel.halfWidthKHz != 0 && channel.centerKHz >= channel.halfWidthKHz &&
            insideOneOf(edgesOf(channel), bands) && (!restrictToTable || isWifiChannelCentre(channel.centerKHz)))
            usable.push_back(channel);
    }
    // Channels with equal edges keep their request order and are not merged.
    std::stable_sort(usable.begin(), usable.end(), [](const ChannelEntry& a, const ChannelEntry& b) {
        const Edges ea = edgesOf(a);
        const Edges eb = edgesOf(b);
        return ea.low != eb.low ? ea.low < eb.low : ea.high < eb.high;
    });
    if (usable.empty())
        return std::nullopt;
    return ChannelMap(std::move(usable));
}

ChannelMap keepAqChannels(const ChannelMap& channels, BandEdges band) {
    ChannelMap kept;
    std::uint64_t previousLow = band.leftKHz;
    for (const ChannelEntry& channel : channels.entries) {
        const Edges edges = edgesOf(channel);
        // An equal low edge is accepted, and a skipped channel leaves previousLow as it was.
        if (channel.centerKHz < channel.halfWidthKHz || edges.low < previousLow || edges.high > band.rightKHz)
            continue;
        kept.entries.push_back(channel);
        previousLow = edges.low;
    }
    return kept;
}

}  // namespace sarn::detail
