#pragma once
// The two stream factories: band streams through a monitored band, event streams through
// the session.

#include <Sarn/Sarn.h>

namespace sarn::detail {

class SensorMonitoredBand;
class SensorSarn;

SarnStream* createBandStream(SensorSarn& session, SensorMonitoredBand& band, SarnStreamRequest* request);
SarnStream* createSessionStream(SensorSarn& session, SarnStreamRequest* request);

}  // namespace sarn::detail
