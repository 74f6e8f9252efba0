#pragma once
// The session lock: a critical section plus a busy mark. API calls hold both, so they are
// serialised even while one waits for a sensor reply (it then drops only the critical
// section); the receive and delivery threads take the critical section alone.

#include "platform/sync/Event.h"

#include <mutex>

namespace sarn::detail {

class SessionLock {
public:
    std::mutex& criticalSection() { return cs_; }

    // Returns holding the critical section and the busy mark.
    void acquire(std::unique_lock<std::mutex>& lock) {
        lock = std::unique_lock<std::mutex>(cs_);
        takeBusy(lock);
    }

    // With the critical section held: lets other API calls in while this one waits for
    // something that may need them, then takes the busy mark back.
    void yieldBusy() {
        busy_ = false;
        if (waiters_ > 0)
            free_.set();
    }
    void takeBusy(std::unique_lock<std::mutex>& lock) {
        while (busy_) {
            ++waiters_;
            lock.unlock();
            free_.wait();
            lock.lock();
            --waiters_;
        }
        busy_ = true;
    }

    // Caller holds the critical section through lock; it is left.
    void release(std::unique_lock<std::mutex>& lock) {
        yieldBusy();
        lock.unlock();
    }

private:
    std::mutex cs_;
    bool busy_ = false;
    int waiters_ = 0;
    platform::Event free_{false};  // auto-reset
};

// Holds the whole session lock for one API call.
class ApiGuard {
public:
    explicit ApiGuard(SessionLock& lock) : lock_(lock) { lock_.acquire(cs_); }
    ~ApiGuard() {
        if (!cs_.owns_lock())
            cs_.lock();
        lock_.release(cs_);
    }
    ApiGuard(const ApiGuard&) = delete;
    ApiGuard& operator=(const ApiGuard&) = delete;

    // The critical section's lock, for a synchronous command to drop while it waits.
    std::unique_lock<std::mutex>& cs() { return cs_; }

private:
    SessionLock& lock_;
    std::unique_lock<std::mutex> cs_;
};

}  // namespace sarn::detail
