/*
 * Gives a plot one channel's view of a duty-cycle cache and lets that view be cut off while other
 * threads read through it. Reading calls hold a SourceUse, which counts them as users of the
 * source; disable takes the source away, waits for the count to reach zero and then removes the
 * listener.
 */
#include "dutycycle/SmcPlotBufferImpl.h"

namespace kestor {

// A negative channel is stored as 0, the whole band, for which getChannel reports the band id.
SmcPlotBufferImpl::SmcPlotBufferImpl(SmcAqCache* source, int bandId, int channel, std::int64_t spanSeconds,
                                     int statKind, NotificationCallback* callback)
    : source_(source), callback_(callback), bandId_(bandId), channel_(channel < 0 ? 0 : channel), span_(spanSeconds),
      kind_(statKind) {}

// The mutex is held only while counting in and out, not during the call on the source, so a reader
// waiting for the cache's lock does not block the buffer. Without a source nothing is counted, and
// the destructor skips the decrement.
class SmcPlotBufferImpl::SourceUse {
public:
    explicit SourceUse(SmcPlotBufferImpl& buffer) : buffer_(buffer) {
        std::lock_guard guard(buffer_.mutex_);
        source_ = buffer_.source_;
        if (source_ != nullptr)
            ++buffer_.users_;
    }
    ~SourceUse() {
        if (source_ == nullptr)
            return;
        std::lock_guard guard(buffer_.mutex_);
        if (--buffer_.users_ == 0)
            buffer_.idle_.notify_all();
    }
    SourceUse(const SourceUse&) = delete;
    SourceUse& operator=(const SourceUse&) = delete;

    SmcAqCache* source() const { return source_; }

private:
    SmcPlotBufferImpl& buffer_;
    SmcAqCache* source_ = nullptr;
};

int SmcPlotBufferImpl::cpyRange(SmcAqStats* out, int max) {
    SourceUse use(*this);
    if (use.source() == nullptr || out == nullptr)
        return 0;
    // The span is taken as 32-bit seconds.
    return use.source()->cpyRangeToNow(out, channel_, kind_, static_cast<int>(span_), max);
}

void SmcPlotBufferImpl::cpyLast(SmcAqStats* out) {
    SourceUse use(*this);
    if (use.source() != nullptr)
        use.source()->cpyLast(out, channel_, kind_);
}

int SmcPlotBufferImpl::getChannel() { return channel_ != 0 ? channel_ : bandId_; }

int SmcPlotBufferImpl::getInterval() {
    SourceUse use(*this);
    return use.source() == nullptr ? 0 : use.source()->sampleInterval();
}

// The buffer deletes itself, so it must have been created with new and must not be used
// afterwards.
void SmcPlotBufferImpl::close() {
    disable();
    delete this;
}

StreamStatus SmcPlotBufferImpl::status() {
    SourceUse use(*this);
    return use.source() == nullptr ? STREAM_NOT_OPEN : static_cast<StreamStatus>(use.source()->channelStatus(channel_));
}

int SmcPlotBufferImpl::size() {
    SourceUse use(*this);
    return use.source() == nullptr ? 0 : use.source()->channelPointCount(channel_);
}

void SmcPlotBufferImpl::disable() {
    SmcAqCache* source = nullptr;
    {
        std::unique_lock lock(mutex_);
        source = source_;
        source_ = nullptr;
        disabled_ = true;
        // source_ is already null here, so new calls are not counted and the count can only fall.
        // A thread that holds a SourceUse itself must not call this, as it would wait for itself.
        idle_.wait(lock, [this] { return users_ == 0; });
    }
    // Done after mutex_ is released, because removeListener takes the cache's lock, and a listener
    // running under that lock may need mutex_ to read this buffer. A second disable finds no
    // source and removes nothing.
    if (source != nullptr)
        source->removeListener(callback_);
}

bool SmcPlotBufferImpl::isDisabled() {
    std::lock_guard guard(mutex_);
    return disabled_;
}

}  // namespace kestor
