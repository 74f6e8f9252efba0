/*
 * Gives one client its own handle on a PvF stream that several may share. Construction takes a
 * reference and subscribes the callback, and leave undoes both, closing the stream after its last
 * subscriber. Without an implementation, calls answer 0, null or STREAM_NOT_OPEN.
 */
#include "sweeps/SwPlotBufferDecorator.h"

#include "sweeps/SwPlotBufferImpl.h"
#include "sweeps/SwStreamBufferCache.h"

namespace kestor {

SwPlotBufferDecorator::SwPlotBufferDecorator(SwPlotBufferImpl* impl, SwStreamBufferCache* cache,
                                             NotificationCallback* callback, SweepSessionLinks* links)
    : cache_(cache), callback_(callback), links_(links) {
    if (cache_ != nullptr && cache_->isLimitReached()) {
        refused_ = true;
        if (callback_ != nullptr) {
            // The callback object itself carries the message, so its fields are filled before
            // notify.
            callback_->type = NOTIFY_ERROR;
            callback_->code = 0;
            callback_->setMsg(STREAM_LIMIT_TEXT);
            callback_->word1 = 0;
            callback_->word2 = 0;
            callback_->notify();
        }
        // A stream opened for this client alone would stay open with nobody to hear it.
        if (impl != nullptr && impl->subscriberCount() == 0) {
            cache_->remove(impl);
            impl->close();
        }
        return;
    }
    impl_ = impl;
    if (impl_ != nullptr) {
        // This reference keeps the implementation alive through its own close until leave releases
        // it.
        impl_->retain();
        impl_->subscribe(callback_);
    }
}

SwPlotBufferDecorator::~SwPlotBufferDecorator() = default;

void SwPlotBufferDecorator::resumeStream() {
    std::lock_guard guard(mutex_);
    if (impl_ != nullptr)
        impl_->resumeStream();
}

const SwPvfStreamParams* SwPlotBufferDecorator::getStreamParams() {
    std::lock_guard guard(mutex_);
    return impl_ != nullptr ? impl_->getStreamParams() : nullptr;
}

int SwPlotBufferDecorator::cpySweep(SoftSweep* destination) {
    std::lock_guard guard(mutex_);
    return impl_ != nullptr ? impl_->cpySweep(destination) : 0;
}

StreamStatus SwPlotBufferDecorator::status() {
    std::lock_guard guard(mutex_);
    return impl_ != nullptr ? impl_->status() : STREAM_NOT_OPEN;
}

int SwPlotBufferDecorator::size() {
    std::lock_guard guard(mutex_);
    return impl_ != nullptr ? impl_->size() : 0;
}

// Does nothing the second time, so close may follow disable.
void SwPlotBufferDecorator::leave() {
    if (impl_ == nullptr)
        return;
    impl_->unsubscribe(callback_);
    if (impl_->subscriberCount() == 0) {
        // Out of the cache before closing, so the cache no longer offers a stream that is shutting
        // down.
        if (cache_ != nullptr)
            cache_->remove(impl_);
        impl_->close();
    }
    SwPlotBufferImpl* impl = impl_;
    impl_ = nullptr;
    impl->release();
}

void SwPlotBufferDecorator::close() {
    SweepSessionLinks* links = nullptr;
    {
        std::lock_guard guard(mutex_);
        links = links_;
        links_ = nullptr;
        leave();
    }
    // The session is told without the mutex held but before the delete, as it receives this
    // pointer. After disable the link is null and nobody is told.
    if (links != nullptr)
        links->bufferClosed(this);
    delete this;
}

void SwPlotBufferDecorator::disable() {
    std::lock_guard guard(mutex_);
    leave();
    // Cleared only after leave, which still needs the cache to remove the implementation.
    cache_ = nullptr;
    links_ = nullptr;
}

}  // namespace kestor
