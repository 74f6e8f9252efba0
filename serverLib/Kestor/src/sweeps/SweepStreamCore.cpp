/*
 * Joins a protocol stream to the state that holds its newest sweep, and governs how both end.
 * Sweeps and notifications come in on the delivery thread and pass to the state under the lock,
 * while readers and subscribers use the same lock from outside. A null state means the stream
 * failed to open or was disabled; readers then get 0 or STREAM_NOT_OPEN and updates do nothing.
 * Calls into the session and closes of the stream are made outside the lock.
 */
#include "sweeps/SweepStreamCore.h"

#include "support/KestorLog.h"

#include <ctime>

namespace kestor {

SweepStreamCore::SweepStreamCore(StatusCallback* forwarder, SweepSessionLinks* links)
    : state_(std::make_unique<SweepStreamState>(forwarder)), links_(links) {}

SweepStreamCore::~SweepStreamCore() = default;

bool SweepStreamCore::open(::MonitoredBand* band, SarnStreamRequest* request, NotificationCallback* initial) {
    // Subscribed ahead of createStream so that the callback also hears a sweep delivered during
    // the call.
    if (initial != nullptr)
        state_->subscribe(initial);
    // Sweeps may arrive before createStream returns: the state takes them from the start.
    SarnStream* stream = band != nullptr ? band->createStream(request) : nullptr;
    std::lock_guard guard(lock_);
    stream_.open(stream);
    if (stream == nullptr) {
        if (initial != nullptr)
            state_->unsubscribe(initial);
        state_.reset();
        return false;
    }
    if (state_ != nullptr)
        state_->setOpen(true);
    return true;
}

void SweepStreamCore::resume(const char* resumedText, const char* failedText) {
    std::lock_guard guard(lock_);
    // Under the lock: a stream the sensor ends is closed by the delivery thread.
    SarnStream* stream = stream_.get();
    if (stream != nullptr && stream->resumeStream())
        kestorLog(LOG_LEVEL_INFO, "%s", resumedText);
    else
        kestorLog(LOG_LEVEL_ERROR, "%s", failedText);
}

time32 SweepStreamCore::currentTime() {
    // The pointer is atomic, so it can be read without the lock that must not be held when calling
    // the session.
    SweepSessionLinks* links = links_.load();
    return links != nullptr ? links->currentTime() : static_cast<time32>(std::time(nullptr));
}

void SweepStreamCore::update(time32 now, const std::vector<float>& points, unsigned count) {
    // The state reads count floats from a bare pointer, so the caller must first have rejected a
    // vector shorter than count.
    if (state_ != nullptr)
        state_->update(now, count, points.data());
}

void SweepStreamCore::notify(const SarnNotification* notification) {
    if (notification == nullptr)
        return;
    int openStreams = 0;
    // Before any lock: the count takes the cache's and the buffers' locks.
    if (notification->code == OUT_OF_RESOURCES_CODE) {
        if (SweepSessionLinks* links = links_.load())
            openStreams = links->openSoftwareStreamCount();
    }
    // The top four bits select the outcome: 0x20000000 gives 2 and ends the stream, while
    // OUT_OF_RESOURCES_CODE gives 4 and leaves it open.
    const std::uint32_t kind = notification->code >> 28;
    SarnStream* ended = nullptr;
    {
        std::lock_guard guard(lock_);
        if (state_ != nullptr)
            state_->notification(*notification, openStreams);
        if (kind == 0x2 || kind == 0x3) {
            // take empties the handle, so a later disable finds no stream there to close again.
            ended = stream_.take();
            if (state_ != nullptr)
                state_->setOpen(false);
        }
    }
    // Inside our own delivery the close does not wait for it; nothing of ours is touched after.
    StreamHandle::close(ended);
}

void SweepStreamCore::disable() {
    std::unique_ptr<SweepStreamState> state;
    SarnStream* stream = nullptr;
    {
        std::lock_guard guard(lock_);
        // State and stream leave together under the lock, so a later caller sees both gone.
        state = std::move(state_);
        stream = stream_.take();
    }
    // Closed without the lock because the close waits for a delivery in flight, and that delivery
    // may itself be waiting for this lock.
    StreamHandle::close(stream);
    // Freed outside the lock: its subscribers are dropped with it.
    state.reset();
}

int SweepStreamCore::cpySweep(SoftSweep* dst) {
    std::lock_guard guard(lock_);
    return state_ != nullptr ? state_->cpySweep(dst) : 0;
}

StreamStatus SweepStreamCore::status() {
    std::lock_guard guard(lock_);
    return state_ != nullptr ? state_->status() : STREAM_NOT_OPEN;
}

int SweepStreamCore::size() {
    std::lock_guard guard(lock_);
    return state_ != nullptr ? state_->pointCount() : 0;
}

void SweepStreamCore::subscribe(NotificationCallback* subscriber) {
    std::lock_guard guard(lock_);
    if (state_ != nullptr)
        state_->subscribe(subscriber);
}

void SweepStreamCore::unsubscribe(NotificationCallback* subscriber) {
    std::lock_guard guard(lock_);
    if (state_ != nullptr)
        state_->unsubscribe(subscriber);
}

int SweepStreamCore::subscriberCount() {
    std::lock_guard guard(lock_);
    return state_ != nullptr ? state_->subscriberCount() : 0;
}

bool sweepMessageTooShort(const char* stream, std::uint32_t count, std::size_t points) {
    // Surplus points are accepted: 401 points for a count of 400 pass, and the state copies the
    // first 400.
    if (points >= count)
        return false;
    kestorLog(LOG_LEVEL_ERROR, "%s::writeStreamMsg: %zu points hold no sweep of %u; dropped.", stream, points, count);
    return true;
}

}  // namespace kestor
