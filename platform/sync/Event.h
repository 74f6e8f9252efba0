#pragma once
// A waitable flag in the manner of a Windows event: manual-reset events stay set until
// reset, auto-reset events release one waiter and clear themselves.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

class Event {
public:
    explicit Event(bool manualReset = true, bool initiallySet = false)
        : manualReset_(manualReset), set_(initiallySet) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            set_ = true;
        }
        if (manualReset_)
            cv_.notify_all();
        else
            cv_.notify_one();
    }

    void reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        set_ = false;
    }

    bool isSet() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return set_;
    }

    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return set_; });
        consume();
    }

    // true when the event was set within the time.
    bool waitFor(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!cv_.wait_for(lock, timeout, [this] { return set_; }))
            return false;
        consume();
        return true;
    }

private:
    void consume() {
        if (!manualReset_)
            set_ = false;
    }

    const bool manualReset_;
    bool set_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
};

}  // namespace platform
