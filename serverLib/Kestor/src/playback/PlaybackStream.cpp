/*
 * Plays a recorded section into a live receiver by walking an index of message times and file
 * positions. After rewind, advance takes the due entries in order, has the virtual readMessage
 * build each message from the controller's file, and passes it to the request. The FFT stream may
 * also jump over old entries, and the interferer stream can scan its index for "Up" events. They
 * share next_, which advance moves past an entry before reading it; the failure path and the FFT
 * jump both count on that.
 */
#include "playback/PlaybackStream.h"

#include "streams/ServerStream.h"
#include "support/KestorLog.h"

#include <algorithm>

namespace kestor {

using playback::BoundedItem;
using playback::RecordedMessage;

PlaybackController::PlaybackStream::PlaybackStream(PlaybackController& controller, SarnStreamRequest* request,
                                                   ServerStream* stream, const RecordedSection& section,
                                                   std::uint32_t key, std::vector<RecordedMessage> index)
    : controller_(controller), stream_(stream), section_(section), key_(key), index_(std::move(index)) {
    this->request = request;
}

// The stream may be destroyed by closeStream, so no member is touched after it.
bool PlaybackController::PlaybackStream::close() {
    controller_.closeStream(this);
    return true;
}

StreamMsg* PlaybackController::PlaybackStream::readMessage(time32, const RecordedMessage&) {
    return nullptr;
}

void PlaybackController::PlaybackStream::releaseMessage(StreamMsg* message) {
    message->release();
}

void PlaybackController::PlaybackStream::advance(time32 now, time32 target) {
    // A cache's stream has no request: it takes part in rewind only.
    if (request == nullptr)
        return;
    // With now 100 and target 500, a skipping stream runs through 500 in this call while the
    // others stop at 100.
    const time32 limit = isSkipping() ? target : now;
    while (!closed_ && next_ < index_.size() && index_[next_].time <= limit) {
        // A copy, because readMessage can shrink index_ through endAt. closed_ is tested again on
        // each turn since a delivery may close the stream.
        const RecordedMessage recorded = index_[next_++];
        StreamMsg* message = readMessage(target, recorded);
        // The receiver keeps what it does not hand back, and releases it later.
        if (message != nullptr && request->writeStreamMsg(message))
            releaseMessage(message);
    }
}

void PlaybackController::PlaybackStream::rewind() {
    if (stream_ != nullptr) {
        BoundedItem state(controller_.fileDescriptor(), section_.statePosition, section_.stateLength, buffer_);
        if (state.file() != nullptr)
            stream_->restore(state.file(), static_cast<std::uint16_t>(controller_.majorVersion),
                             static_cast<std::uint16_t>(controller_.minorVersion));
        else
            kestorLog(LOG_LEVEL_ERROR, "PlaybackController: saved state of stream 0x%08x unreadable.", key_);
    }
    // Entries cut off by endAt stay cut: a rewound stream ends at the same place again.
    next_ = 0;
}

// Takes over message: it is returned filled or released here, so callers can pass a fresh object
// straight in.
template <typename Message>
Message* PlaybackController::PlaybackStream::readInto(Message* message, const RecordedMessage& recorded) {
    message->request = request;
    message->timestamp = recorded.time;
    BoundedItem payload(controller_.fileDescriptor(), recorded.payloadPosition, recorded.length, buffer_);
    if (payload.file() != nullptr &&
        message->diskIO(sarn::fileRead, payload.file(), static_cast<unsigned>(controller_.majorVersion),
                        static_cast<unsigned>(controller_.minorVersion)))
        return message;
    message->release();
    // next_ is already one past the failed entry. If entry 5 fails, next_ is 6; endAt cuts the
    // index to 5 entries and pulls next_ back to 5, which ends the loop in advance.
    endAt(next_ - 1, "payload refused by its reader");
    return nullptr;
}

void PlaybackController::PlaybackStream::endAt(std::size_t i, const char* reason) {
    kestorLog(LOG_LEVEL_ERROR, "PlaybackController: stream 0x%08x ends at message %zu of %zu: %s.", key_, i,
              index_.size(), reason);
    // The min keeps resize from ever growing the index with empty entries.
    index_.resize(std::min(i, index_.size()));
    next_ = std::min(next_, index_.size());
}

namespace {

// Whole seconds, fraction dropped: 2500 ms gives 2, 400 ms gives 1.
std::int64_t stepOf(std::uint32_t updateMs) {
    // Below one second the step would be 0 and divide by zero: one second at least.
    return std::max<std::int64_t>(1, updateMs / 1000);
}

// Hardware FFT caches keep this many sweeps: older ones need not be delivered after a jump.
constexpr std::int64_t FFT_WINDOW_SWEEPS = 1000;

}  // namespace

PlaybackController::streamFFT::streamFFT(PlaybackController& controller, SarnStreamRequest* request,
                                         ServerStream* stream, const RecordedSection& section, std::uint32_t key,
                                         std::vector<RecordedMessage> index, std::uint32_t updateMs)
    : PlaybackStream(controller, request, stream, section, key, std::move(index)), step_(stepOf(updateMs)),
      window_(step_ * FFT_WINDOW_SWEEPS) {}

StreamMsg* PlaybackController::streamFFT::readMessage(time32 target, const RecordedMessage& recorded) {
    // Summed in 64 bits so that times near the end of the time32 range cannot overflow. With a
    // window of 1000 and target 5000, a message at 3500 is dropped and the search goes on to the
    // first at 4000 or later; one at exactly 4000 is delivered.
    if (std::int64_t{recorded.time} + window_ < std::int64_t{target}) {
        // Lagging: on to the first message inside the window, by the index's times.
        const std::int64_t oldest = std::int64_t{target} - window_;
        const auto from = index_.begin() + static_cast<std::ptrdiff_t>(next_);
        const auto inside = std::find_if(from, index_.end(), [oldest](const RecordedMessage& m) {
            return std::int64_t{m.time} >= oldest;
        });
        // When nothing lies inside the window this is index_.size(), and advance stops.
        next_ = static_cast<std::size_t>(inside - index_.begin());
        return nullptr;
    }
    const auto* fft = dynamic_cast<const HardwareFftRequest*>(request);
    // A request of another type is read as subtype 0.
    const sarn::HwFftSubType subType = fft != nullptr ? fft->subType : sarn::HWFFT_SUBTYPE_0;
    const bool highDefinition = subType == sarn::HWFFT_HD_SUBTYPE_3 || subType == sarn::HWFFT_HD_SUBTYPE_4;
    HwFftData* message = highDefinition ? new HwFftHDData(request, recorded.time, subType)
                                        : new HwFftData(request, recorded.time, subType);
    return readInto(message, recorded);
}

StreamMsg* PlaybackController::streamAQ::readMessage(time32, const RecordedMessage& recorded) {
    return readInto(new SmcAqData(), recorded);
}

StreamMsg* PlaybackController::streamWifi::readMessage(time32, const RecordedMessage& recorded) {
    return readInto(new Wifi802EventData(), recorded);
}

StreamMsg* PlaybackController::streamInt::readMessage(time32, const RecordedMessage& recorded) {
    return readInto(new InterfererEventData(), recorded);
}

// Decodes into a local event that is never delivered. Unlike readInto, a failed read leaves the
// index whole.
std::uint32_t PlaybackController::streamInt::eventAt(std::size_t i) {
    InterfererEventData event;
    BoundedItem payload(controller_.fileDescriptor(), index_[i].payloadPosition, index_[i].length, buffer_);
    if (payload.file() == nullptr ||
        !event.diskIO(sarn::fileRead, payload.file(), static_cast<unsigned>(controller_.majorVersion),
                      static_cast<unsigned>(controller_.minorVersion)))
        return 0;
    return event.event;
}

void PlaybackController::streamInt::eventBounds(time32& first, time32& last) {
    first = 0;
    last = 0;
    for (std::size_t i = 0; i < index_.size(); ++i) {
        if (eventAt(i) != InterfererEventData::EVENT_UP)
            continue;
        // 0 doubles as "none found yet". Up events at 20 and 30 give first 20 and last 30; a
        // single one gives the same time for both.
        if (first == 0)
            first = index_[i].time;
        last = index_[i].time;
    }
}

time32 PlaybackController::streamInt::nextEventTime() {
    for (std::size_t i = next_; i < index_.size(); ++i)
        if (eventAt(i) == InterfererEventData::EVENT_UP)
            return index_[i].time;
    return 0;
}

}  // namespace kestor
