/*
 * Plans the ranges of an open command and how many channels fit. Channels must come in ascending
 * order, since the first and last supply the outer edges. Low edges never fall from one range to
 * the next, and high edges are capped at the overall one.
 */
#include "commands/AqRanges.h"

#include "commands/StreamCommands.h"

#include <algorithm>
#include <limits>

namespace sarn::detail {

namespace {

constexpr std::uint32_t VSP_SHORT_RANGES = 0x01000001;
constexpr std::size_t SHORT_RANGES_LIMIT_BYTES = 263;
constexpr std::size_t SHORT_RANGES_MAX = 256 / 8;

// A half width larger than the centre gives 0 instead of wrapping.
std::uint32_t lowEdge(const ChannelEntry& channel) {
    return channel.centerKHz > channel.halfWidthKHz ? channel.centerKHz - channel.halfWidthKHz : 0;
}

std::uint32_t highEdge(const ChannelEntry& channel) {
    const std::uint64_t high = std::uint64_t{channel.centerKHz} + channel.halfWidthKHz;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(high, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

AqRangePlan planAqRanges(const std::vector<ChannelEntry>& channels, std::uint32_t bandLeftKHz,
                         std::uint32_t bandRightKHz, bool limitToChannels, std::uint32_t vspVersion) {
    FrequencyRange overall{bandLeftKHz, bandRightKHz};
    if (limitToChannels && !channels.empty()) {
        overall.lowKHz = std::max(lowEdge(channels.front()), bandLeftKHz);
        overall.highKHz = std::min(highEdge(channels.back()), bandRightKHz);
    }

    std::size_t maxRanges = AqOpenCmd::MAX_RANGES;
    // A range takes 8 bytes, the overall one included: 31 channels make 256 bytes and pass, 32
    // make 264 and are cut to 31.
    if (vspVersion == VSP_SHORT_RANGES && (channels.size() + 1) * 8 > SHORT_RANGES_LIMIT_BYTES)
        maxRanges = SHORT_RANGES_MAX;

    AqRangePlan plan;
    // One place is reserved for the overall range.
    plan.channelsKept = std::min(channels.size(), maxRanges - 1);
    plan.ranges.reserve(plan.channelsKept + 1);
    plan.ranges.push_back(overall);
    std::uint32_t previousLow = overall.lowKHz;
    for (std::size_t i = 0; i < plan.channelsKept; ++i) {
        previousLow = std::max(lowEdge(channels[i]), previousLow);
        plan.ranges.push_back({previousLow, std::min(highEdge(channels[i]), overall.highKHz)});
    }
    return plan;
}

}  // namespace sarn::detail
