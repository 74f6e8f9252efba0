/*
 * Turns a band's duty-cycle messages into timed points. The constructor builds the channel map and
 * opens the stream; writeStreamMsg then fills the band's and the channels' windows and tells the
 * listeners, while notify passes notifications to the forwarder and closes the stream on those
 * that end it. These paths share the recursive lock, the handle and the state, so whatever arrives
 * after the handle is taken is dropped.
 */
#include "dutycycle/SmcAqRequestImpl.h"
#include "streams/StreamEnd.h"

#include "support/KestorLog.h"
#include "support/StatusCallback.h"

#include <Sarn/Sarn.h>

#include <cmath>

namespace kestor {

namespace {

std::vector<int> idsOf(const std::vector<Channel>& channels) {
    std::vector<int> ids;
    ids.reserve(channels.size());
    for (const Channel& channel : channels)
        ids.push_back(channel.id);
    return ids;
}

// Each entry holds the centre divided by 1000 and half the span divided by 1000: a centre of
// 2412000 and a span of 20000 give 2412 and 10.
ChannelMap channelMapOf(const std::vector<Channel>& channels) {
    ChannelMap map;
    for (const Channel& channel : channels)
        map.entries.push_back(ChannelEntry{static_cast<std::uint32_t>(channel.id),
                                           static_cast<std::uint32_t>(channel.centerFrequency() / 1000),
                                           static_cast<std::uint32_t>(channel.frequencySpan() / 2000)});
    return map;
}

// Only entries 0 and 2 are kept, each through a conversion that turns NaN into 0, so a NaN cannot
// spread into an aggregation's sums and extremes.
SmcAqStats pointOf(const AqValue* values, std::int32_t time) {
    SmcAqStats stats;
    stats.intValue = truncatedMeasurement(values[0].asFloat);
    stats.floatValue = floatMeasurement(values[2].asFloat);
    stats.time = time;
    return stats;
}

}  // namespace

int truncatedMeasurement(float value) {
    // Compared as double: float(INT_MAX) rounds up past the range.
    const double wide = value;
    // Casting a NaN or a value beyond the int range is undefined behaviour. -2147483648 still
    // passes, while 2147483648 gives 0.
    if (std::isnan(wide) || wide >= 2147483648.0 || wide <= -2147483649.0)
        return 0;
    return static_cast<int>(wide);
}

float floatMeasurement(float value) { return std::isnan(value) ? 0.0f : value; }

SmcAqRequestImpl::SmcAqRequestImpl(Kestor* session, int bandId, ::MonitoredBand* band,
                                   const std::vector<Channel>& channels, int sampleInterval,
                                   StatusCallback* forwarder)
    : SmcAqRequest(SMC_MEASURE_ALL),
      SmcAqWindows<AqPointStats>(session, idsOf(channels), sampleInterval, SMC_REQUEST_WINDOW_SECONDS, forwarder),
      band_(band), bandId_(bandId), channelMap_(channelMapOf(channels)) {
    state_ = SMC_STATE_CLOSED;
    SmcAqRequest::channels = &channelMap_;
    limitToChannels = 0;
    // Held while the stream opens: a message delivered on another thread waits until handle and
    // state are set. Without the lock it could find no handle and be dropped.
    std::lock_guard guard(lock_);
    listeners_.clear();
    if (band_ == nullptr)
        return;
    handle_.open(band_->createStream(this));
    if (!handle_.isClosed())
        state_ = SMC_STATE_OPEN;
}

SmcAqRequestImpl::~SmcAqRequestImpl() { closeStream(); }

int SmcAqRequestImpl::sampleIntervalOf(const ::MonitoredBand& band) {
    // Rounds to the nearest second: 250 ms with a band byte of 5 gives (1250 + 500) / 1000 = 1,
    // with 6 it gives (1500 + 500) / 1000 = 2. The product is taken in 64 bits so that a long
    // update time does not wrap it.
    return static_cast<int>((std::uint64_t{band.updateMs} * band.bandByte + 500) / 1000);
}

std::uint32_t SmcAqRequestImpl::streamKey() {
    return static_cast<std::uint32_t>(sarn::AQ) | (static_cast<std::uint32_t>(-bandId_) << 8);
}

void SmcAqRequestImpl::closeStream() {
    SarnStream* stream = nullptr;
    {
        std::lock_guard guard(lock_);
        // Handle and state change together under the lock. The close itself comes after this
        // scope, so it does not keep a delivery waiting for the lock.
        stream = handle_.take();
        state_ = SMC_STATE_CLOSED;
    }
    StreamHandle::close(stream);
}

void SmcAqRequestImpl::notify(const SarnNotification* notification) {
    if (notification == nullptr)
        return;
    std::lock_guard guard(lock_);
    if (handle_.get() == nullptr)
        return;
    if (forwarder() != nullptr)
        forwarder()->forward(*notification);
    // Inside its own notify the request may close while holding its lock.
    if (endsStream(notification->code))
        closeStream();
}

// Returns true in every case, including for messages it drops.
bool SmcAqRequestImpl::writeStreamMsg(StreamMsg* message) {
    std::lock_guard guard(lock_);
    if (handle_.get() == nullptr || state_ == SMC_STATE_CLOSED)
        return true;
    const auto* data = dynamic_cast<const SmcAqData*>(message);
    if (data == nullptr)
        return true;
    // One clock read per message: every window trims to the same time.
    const time32 now = session() != nullptr ? session()->getCurrentTime() : data->timestamp;
    if (Window* band = windowOf(0))
        addTrimmed(*band, AqPointStats(pointOf(data->bandValue, data->timestamp)), now);
    for (const AqChannelEntry& entry : data->channels) {
        const auto id = static_cast<std::int64_t>(entry.id);
        // Id 0 is refused because it is the whole band's window, which already got its point
        // above; ids beyond INT32_MAX are refused because the cast to int would change them.
        Window* window = id >= 1 && id <= INT32_MAX ? windowOf(static_cast<int>(id)) : nullptr;
        if (window == nullptr) {
            kestorLog(LOG_LEVEL_WARNING,
                      "WARNING: SmcAqRequestImpl::updateCaches, channel %d  not found in band; SMC AQ data dropped",
                      static_cast<int>(entry.id));
            continue;
        }
        addTrimmed(*window, AqPointStats(pointOf(entry.values, data->timestamp)), now);
    }
    // Told once per message and still under the lock, after the windows are filled, so a listener
    // that copies out sees band and channels at the same message.
    notifyListeners(listeners_, 0, reinterpret_cast<std::uintptr_t>(message));
    return true;
}

}  // namespace kestor
