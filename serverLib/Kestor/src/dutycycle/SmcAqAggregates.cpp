/*
 * Condenses the points a band's request gathered since the last aggregation into one record set
 * per channel. appendAggregates fixes a single time range under the lock; aggregateChannel copies
 * that range out of the request, folds it and adds the result to the channel's window. Listeners
 * are told once, after the band and its channels have been handled.
 */
#include "dutycycle/SmcAqAggregates.h"

#include "dutycycle/SmcAqRequestImpl.h"
#include "support/KestorLog.h"

#include <Kestor/RecordedStreams.h>

#include <ctime>

namespace kestor {

void formatAsctime(time32 time, char (&out)[32]) {
    const std::time_t t = time;
    std::tm local{};
    out[0] = '\0';
    // strftime leaves the buffer's contents unspecified when it returns 0, so the empty string has
    // to be set again.
    if (localtime_r(&t, &local) == nullptr || std::strftime(out, sizeof out, "%a %b %e %H:%M:%S %Y\n", &local) == 0)
        out[0] = '\0';
}

SmcAqAggregates::SmcAqAggregates(Kestor* session, int bandId, SmcAqRequestImpl* request, int sampleInterval)
    : SmcAqWindows<AggStats>(session, request->channelIds(), sampleInterval, SMC_AGGREGATES_WINDOW_SECONDS,
                             request->forwarder()),
      request_(request), bandId_(bandId) {}

std::uint32_t SmcAqAggregates::streamKey() {
    return AGGREGATES_STREAM_KEY_BASE | (static_cast<std::uint32_t>(-bandId_) << 8);
}

time32 SmcAqAggregates::lastAggregationTime() const {
    std::lock_guard guard(lock_);
    return lastAggregation_;
}

void SmcAqAggregates::appendAggregates() {
    kestorLog(LOG_LEVEL_INFO, "SmcAqAggregates::appendAggregates, band %d", -bandId_);
    {
        std::lock_guard guard(lock_);
        const time32 to = session() != nullptr ? session()->getCurrentTime() : 0;
        // Read once before the calls: aggregateChannel moves lastAggregation_ to the end time on
        // success, so a later channel reading it afresh would get an empty range.
        const time32 from = lastAggregation_;
        // Only while aggregating: a day's aggregates are smaller than this buffer.
        std::vector<SmcAqStats> points(SMC_AGGREGATION_MAX_POINTS);
        aggregateChannel(0, from, to, points);
        for (int channel : channelIds())
            aggregateChannel(channel, from, to, points);
    }
    std::lock_guard guard(lock_);
    notifyListeners(listeners_, 0, 0);
}

bool SmcAqAggregates::aggregateChannel(int channel, time32 from, time32 to, std::vector<SmcAqStats>& points) {
    const int count = request_->cpyRange(points.data(), channel, STAT_AVERAGE, from, to, SMC_AGGREGATION_MAX_POINTS);
    if (count <= 0) {
        char fromText[32];
        char toText[32];
        formatAsctime(from, fromText);
        formatAsctime(to, toText);
        kestorLog(LOG_LEVEL_ERROR, "No data available for aggregation, %s %d, from %s to %s",
                  channel == 0 ? "band" : "channel", channel == 0 ? -bandId_ : channel, fromText, toText);
        return false;
    }
    // A full buffer means the copy may have stopped at its limit; points come oldest first, so any
    // left out are the newest.
    if (count == SMC_AGGREGATION_MAX_POINTS)
        kestorLog(LOG_LEVEL_WARNING, "WARNING: possibility of lost data in aggregation.");
    // The first point seeds the sums and extremes, so folding starts at index 1. The result
    // carries the end of the range as its time, not a source point's.
    AggStats aggregate(points[0], to);
    for (int i = 1; i < count; ++i)
        aggregate.fold(points[static_cast<std::size_t>(i)]);
    aggregate.finish(count);
    if (Window* window = windowOf(channel))
        addTrimmed(*window, aggregate, to);
    lastAggregation_ = to;
    return true;
}

}  // namespace kestor
