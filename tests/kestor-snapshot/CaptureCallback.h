#pragma once
// Records every progress report of a snapshot capture and lets the test wait for one.

#include <Kestor/Kestor.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace kestortest {

class CaptureCallback : public NotificationCallback {
public:
    void notify() override {
        const auto* info = reinterpret_cast<const SnapShotCaptureInfo*>(word1);
        std::lock_guard guard(mutex_);
        reports_.push_back(*info);
        changed_.notify_all();
    }

    std::vector<SnapShotCaptureInfo> reports() {
        std::lock_guard guard(mutex_);
        return reports_;
    }

    // Waits until a report with that status arrived; false when the time ran out.
    bool waitForStatus(std::uint32_t status, std::chrono::seconds timeout = std::chrono::seconds(20)) {
        std::unique_lock guard(mutex_);
        return changed_.wait_for(guard, timeout, [&] {
            for (const SnapShotCaptureInfo& report : reports_)
                if (report.status == status)
                    return true;
            return false;
        });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<SnapShotCaptureInfo> reports_;
};

}  // namespace kestortest
