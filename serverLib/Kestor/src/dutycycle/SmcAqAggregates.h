#pragma once
// A band's day of duty-cycle aggregates: every aggregation condenses the request's points
// since the last one into an average, minimum and maximum per channel, kept for 86400 s.
// Lock order: the aggregates' lock, then the request's, never the reverse.

#include "dutycycle/SmcAqWindows.h"

#include <vector>

namespace kestor {

class SmcAqRequestImpl;

constexpr int SMC_AGGREGATES_WINDOW_SECONDS = 86400;
constexpr int SMC_AGGREGATES_INTERVAL = 898;
// The most source points one aggregation reads per channel; reaching it is logged.
constexpr int SMC_AGGREGATION_MAX_POINTS = 5761;

class SmcAqAggregates : public SmcAqWindows<AggStats> {
public:
    // request: borrowed, it outlives the aggregates; its channels and forwarder are taken.
    SmcAqAggregates(Kestor* session, int bandId, SmcAqRequestImpl* request,
                    int sampleInterval = SMC_AGGREGATES_INTERVAL);

    int requestType() override { return CACHE_REQUEST_TYPE; }
    std::uint32_t streamKey() override;

    // Aggregates the whole band and every channel from the last aggregation time to the
    // session's current time, then tells the listeners.
    void appendAggregates();

    time32 lastAggregationTime() const;
    int bandId() const { return bandId_; }

private:
    // Under the lock. True when the channel had points. points: room for the most one
    // aggregation reads.
    bool aggregateChannel(int channel, time32 from, time32 to, std::vector<SmcAqStats>& points);

    SmcAqRequestImpl* request_;
    int bandId_;
    time32 lastAggregation_ = 0;
};

// The "No data available" line's time text: the asctime layout (weekday, month, day, time,
// year, line feed) of the local time, written into the caller's buffer.
void formatAsctime(time32 time, char (&out)[32]);

}  // namespace kestor
