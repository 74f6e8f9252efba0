#pragma once
// One monitored band of a session: the sensor's band, the session's record of it, the
// registry's channels inside it, and the band's duty-cycle objects while monitoring runs.

#include <Kestor/KestorRanges.h>

#include <vector>

class MonitoredBand;

namespace kestor {

class SmcAqRequestImpl;
class SmcAqAggregates;

struct BandMapEntry {
    // Ended by the band list's cease (its close frees it); every stream on it must be closed
    // first, as MonitoredBand::close does not wait for their deliveries.
    ::MonitoredBand* protocolBand = nullptr;
    kestor::MonitoredBand record;
    // Copies of the registry's channels whose centre lies strictly inside the band.
    std::vector<Channel> channels;
    // Made and freed by monitoring start and stop, never by the band list.
    SmcAqRequestImpl* dutyCycleRequest = nullptr;
    SmcAqAggregates* aggregates = nullptr;
};

}  // namespace kestor
