/*
 * Holds the newest sweep of a stream and tells subscribers when it changes or when the stream
 * reports an error. update overwrites the sweep in place and cpySweep gives readers their own
 * copy, so no reader keeps a pointer into it. Every method locks the same non-recursive mutex, and
 * subscribers are called with it held; a callback must therefore not call back into this state
 * from its notify.
 */
#include "sweeps/SweepStreamState.h"

#include "support/StatusCallback.h"

namespace kestor {

SweepStreamState::~SweepStreamState() {
    std::lock_guard guard(lock_);
    subscribers_.clear();
    sweep_.reset();
}

void SweepStreamState::setOpen(bool open) {
    std::lock_guard guard(lock_);
    open_ = open;
}

void SweepStreamState::update(time32 now, unsigned n, const float* points) {
    std::lock_guard guard(lock_);
    // Storage is reused while the point count stays the same. If a new size can't be allocated,
    // the old sweep and status remain and nobody is notified.
    if (sweep_ == nullptr || sweep_->getCount() != n) {
        auto sweep = std::make_unique<SoftSweep>();
        if (!sweep->setSize(n))
            return;
        sweep_ = std::move(sweep);
    }
    sweep_->setTimeStamp(static_cast<std::uint32_t>(now));
    for (unsigned i = 0; i < n; ++i)
        sweep_->setPoint(i, points[i]);
    // Also ends an earlier STREAM_OUT_OF_RESOURCES: a fresh sweep shows that data flows again.
    state_ = STREAM_DATA_AVAILABLE;
    notifyListeners(subscribers_, 0, 0);
}

int SweepStreamState::cpySweep(SoftSweep* dst) {
    if (dst == nullptr)
        return 0;
    std::lock_guard guard(lock_);
    // Done before the null test so that, without a sweep, the destination's header is reset; its
    // points are then left as they were.
    dst->copyHeader(sweep_.get());
    if (sweep_ == nullptr)
        return 0;
    if (!dst->setSize(sweep_->getCount()))
        return 0;
    for (unsigned i = 0; i < sweep_->getCount(); ++i)
        dst->setPoint(i, sweep_->getPoint(i));
    return static_cast<int>(dst->getCount());
}

StreamStatus SweepStreamState::status() {
    std::lock_guard guard(lock_);
    // A sweep that arrives before setOpen(true) already sets state_, but callers see
    // STREAM_NOT_OPEN until the opening is recorded.
    return open_ ? state_ : STREAM_NOT_OPEN;
}

int SweepStreamState::pointCount() {
    std::lock_guard guard(lock_);
    return sweep_ != nullptr ? static_cast<int>(sweep_->getCount()) : 0;
}

void SweepStreamState::subscribe(NotificationCallback* subscriber) {
    std::lock_guard guard(lock_);
    subscribers_.addFront(subscriber);
}

void SweepStreamState::unsubscribe(NotificationCallback* subscriber) {
    std::lock_guard guard(lock_);
    subscribers_.remove(subscriber);
}

int SweepStreamState::subscriberCount() {
    std::lock_guard guard(lock_);
    return static_cast<int>(subscribers_.size());
}

void SweepStreamState::notification(const SarnNotification& notification, int openStreams) {
    std::lock_guard guard(lock_);
    if (forwarder_ != nullptr)
        forwarder_->forward(notification);
    // Tested apart from the type, so this code reaches subscribers even when it isn't sent as an
    // error. Other non-errors go to the forwarder alone.
    const bool outOfResources = notification.code == OUT_OF_RESOURCES_CODE;
    if (notification.type != sarn::NOTIFY_ERROR && !outOfResources)
        return;
    if (outOfResources)
        state_ = STREAM_OUT_OF_RESOURCES;
    for (NotificationCallback* subscriber : subscribers_) {
        if (subscriber == nullptr)
            continue;
        subscriber->type = NOTIFY_ERROR;
        if (outOfResources) {
            subscriber->setMsg(OUT_OF_RESOURCES_TEXT);
            // With no software stream open the code is 1; with two open it is 0x40000000. The
            // caller also passes 0 when it has no session to ask.
            subscriber->code = openStreams < 1 ? 1 : OUT_OF_RESOURCES_CODE;
        } else {
            subscriber->setMsg(SARN_FATAL_ERROR_TEXT);
            subscriber->code = notification.code;
        }
        subscriber->word1 = 0;
        subscriber->word2 = 0;
        subscriber->notify();
    }
}

}  // namespace kestor
