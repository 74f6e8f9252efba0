#pragma once
// Checks a request's channel map against the bands the sensor can measure, before a stream
// that reports per channel (AQ, interferer, 802.11) is opened with it.

#include <Sarn/SarnRecords.h>

#include <cstdint>
#include <optional>
#include <span>

namespace sarn::detail {

struct BandEdges {
    std::uint32_t leftKHz = 0;
    std::uint32_t rightKHz = 0;
};

// The usable channels of map, sorted by low edge (then high edge). A channel is usable when
// its half-width is not 0 and [centre - half, centre + half] lies inside one of the open
// monitored bands, or, when none is open, inside one of the radio bands (a slave passes the
// master's cloned bands). restrictToTable keeps only channels centred on an 802.11 table row.
// None when map is null or empty or nothing usable is left.
std::optional<ChannelMap> validateChannels(const ChannelMap* map, bool restrictToTable,
                                           std::span<const BandEdges> openMonitoredBands,
                                           std::span<const BandEdges> radioBands);

// The channels an AQ stream reports on: in order, those whose low edge is not below the
// previous kept low edge (the band's left edge at first) and whose high edge does not pass
// the band's right edge.
ChannelMap keepAqChannels(const ChannelMap& channels, BandEdges band);

}  // namespace sarn::detail
