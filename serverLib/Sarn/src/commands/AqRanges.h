#pragma once
// The frequency ranges an AQ open sends: the overall range, then one per channel.

#include "commands/FrequencyRange.h"

#include <Sarn/SarnRecords.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sarn::detail {

struct AqRangePlan {
    std::vector<FrequencyRange> ranges;  // overall range first
    std::size_t channelsKept = 0;        // the stream's channel map is cut to this many
};

// channels: the stream's channel map; band edges in kHz. limitToChannels narrows the overall
// range to the channels. A protocol 0x01000001 sensor takes at most 256 bytes of ranges, and no
// sensor more than the open command's count byte can say.
AqRangePlan planAqRanges(const std::vector<ChannelEntry>& channels, std::uint32_t bandLeftKHz,
                         std::uint32_t bandRightKHz, bool limitToChannels, std::uint32_t vspVersion);

}  // namespace sarn::detail
