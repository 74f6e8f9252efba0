/*
 * Serves one key's statistics in two ways: on request, as a series of buckets ending at the
 * session's present time, and unasked, from a thread that recomputes the newest interval and
 * notifies the callback. Both read the shared cache through the buffer's own mutex, which also
 * guards the last value, the state and the cache pointer. Shutdown runs in a fixed order: the
 * thread is stopped and joined first, and only then is the cache pointer cleared.
 */
#include "caches/DeviceStatsBufferImpl.h"

#include "caches/DeviceStatsCache.h"
#include "streams/ListenerList.h"
#include "support/KestorLog.h"

#include <chrono>

namespace kestor {

DeviceStatsBufferImpl::DeviceStatsBufferImpl(Kestor* session, DeviceStatsCache* cache, int channel, int category,
                                             int intervalSecs, int spanSecs, int statKind,
                                             NotificationCallback* callback)
    : callback_(callback), statKind_(statKind), cache_(cache), session_(session), channel_(channel),
      category_(category), intervalSecs_(intervalSecs), spanSecs_(spanSecs) {
    kestorLog(LOG_LEVEL_INFO, "Open DeviceStats plot, channel %d, category %d", channel, category);
    // Without a cache there is nothing to poll; below a second the poller would spin.
    if (cache_ == nullptr || session_ == nullptr || intervalSecs_ < 1) {
        kestorLog(LOG_LEVEL_ERROR, "DeviceStats plot without cache or with interval %d s, channel %d, category %d",
                  intervalSecs_, channel, category);
        // The same state stopPoller sets. The thread object stays empty, so a later disable or
        // destruction has nothing to join.
        state_ = 1;
        return;
    }
    // Started in the body, not the initializer list: poller_ is declared before most of the fields
    // poll() reads, which would not be set yet.
    poller_ = std::thread([this] { poll(); });
}

DeviceStatsBufferImpl::~DeviceStatsBufferImpl() { stopPoller(); }

void DeviceStatsBufferImpl::stopPoller() {
    {
        std::lock_guard guard(lock_);
        // Set under the lock, so the poller cannot test the flag, miss the signal and then sleep a
        // whole interval.
        stopping_ = true;
        state_ = 1;
    }
    stopSignal_.notify_all();
    // Not joinable if the thread never started or was already joined, so the destructor can follow
    // disable.
    if (poller_.joinable() && poller_.get_id() != std::this_thread::get_id())
        poller_.join();
}

void DeviceStatsBufferImpl::disable() {
    // Must come before taking the lock: the poller needs that lock to finish, and joining while
    // holding it would deadlock.
    stopPoller();
    std::lock_guard guard(lock_);
    cache_ = nullptr;
}

void DeviceStatsBufferImpl::poll() {
    int lastNow = 0;
    std::unique_lock guard(lock_);
    for (;;) {
        // The wait releases the lock while it sleeps. True means a stop was asked for; a timeout
        // returns false and starts a poll.
        if (stopSignal_.wait_for(guard, std::chrono::seconds(intervalSecs_), [this] { return stopping_; }))
            return;
        const int now = session_->getCurrentTime();
        // A paused play-back clock gives nothing new.
        if (now == lastNow || cache_ == nullptr)
            continue;
        lastNow = now;
        // With interval 10 and now 100 this covers points timed 90 to 100, both included, and
        // stamps the result 100.
        cache_->lastStats(statKind_, channel_, category_, now - intervalSecs_, now, &last_);
        state_ = 2;
        if (callback_ == nullptr)
            continue;
        callback_->type = NOTIFY_DATA;
        callback_->code = 0;
        callback_->setMsg(DATA_AVAILABLE_TEXT);
        // The address of the member, not a copy: the next poll overwrites what it points to.
        callback_->word1 = reinterpret_cast<std::uintptr_t>(&last_);
        callback_->word2 = 0;
        // Released for the call because a listener may come back into cpyDeviceStats or status,
        // which take this non-recursive mutex.
        guard.unlock();
        callback_->notify();
        guard.lock();
    }
}

int DeviceStatsBufferImpl::cpyDeviceStats(DeviceStats* out, int max) {
    // Buffer lock, then the cache's: the cache cannot be forgotten mid-copy.
    std::lock_guard guard(lock_);
    if (cache_ == nullptr || session_ == nullptr || intervalSecs_ < 1)
        return 0;
    const int now = session_->getCurrentTime();
    return cache_->cpyDeviceStats(out, statKind_, channel_, category_, now - spanSecs_, now, intervalSecs_, max);
}

DeviceStats* DeviceStatsBufferImpl::getLastDeviceStats(DeviceStats* out) {
    std::lock_guard guard(lock_);
    *out = last_;
    return out;
}

int DeviceStatsBufferImpl::getPointCount() {
    if (intervalSecs_ < 1)
        return 0;
    // Rounds to the nearest whole number of intervals: a span of 100 with interval 30 gives (100 +
    // 15) / 30 = 3.
    return (spanSecs_ + intervalSecs_ / 2) / intervalSecs_;
}

int DeviceStatsBufferImpl::lastTime() {
    std::lock_guard guard(lock_);
    return last_.time;
}

StreamStatus DeviceStatsBufferImpl::status() {
    std::lock_guard guard(lock_);
    return static_cast<StreamStatus>(state_);
}

}  // namespace kestor
