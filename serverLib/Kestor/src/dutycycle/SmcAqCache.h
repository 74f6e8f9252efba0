#pragma once
// What the duty-cycle plot buffers and the channel summary read from a band's duty-cycle
// points, be they the request's (14400 s of source points) or the aggregates' (a day of
// 15-minute aggregates). Channel 0 is the whole band. Every operation takes the cache's own
// recursive lock, so a listener told "data available" may copy from inside its notify.

#include "streams/ServerStream.h"

#include <Kestor/KestorDataSets.h>

namespace kestor {

class SmcAqCache : public ServerStream {
public:
    // The channel's points with from < time <= to, oldest first, at most max; 0 for an unknown
    // channel (logged).
    virtual int cpyRange(SmcAqStats* out, int channel, int kind, time32 from, time32 to, int max) = 0;
    // The points of the last span seconds up to the session's current time.
    virtual int cpyRangeToNow(SmcAqStats* out, int channel, int kind, int span, int max) = 0;
    // The newest point's record; out stays untouched without one (logged).
    virtual void cpyLast(SmcAqStats* out, int channel, int kind) = 0;
    // 1 closed (or no such channel), 0 open without points, 2 points available.
    virtual int channelStatus(int channel) = 0;
    virtual int channelPointCount(int channel) = 0;
    // Seconds between the points.
    virtual int sampleInterval() const = 0;
};

}  // namespace kestor
