/*
 * Runs the task list once per period on its own thread until stopped, the first pass coming one
 * full period after the start. start clears the stop flag before the thread exists, and loop
 * alternates a timed wait with a pass over the tasks. stop sets the flag, wakes the wait and
 * joins.
 */
#include "session/tasks/MaintenanceThread.h"

#include "session/tasks/TaskList.h"
#include "support/KestorLog.h"

#include <system_error>

namespace kestor {

MaintenanceThread::MaintenanceThread(std::chrono::milliseconds period, Clock clock)
    : period_(period), clock_(std::move(clock)) {
    if (!clock_)
        clock_ = [] { return std::time(nullptr); };
}

MaintenanceThread::~MaintenanceThread() { stop(); }

bool MaintenanceThread::start(const TaskList* tasks) {
    if (tasks == nullptr || thread_.joinable())
        return false;
    {
        std::lock_guard guard(mutex_);
        stopRequested_ = false;
    }
    try {
        thread_ = std::thread([this, tasks] { loop(tasks); });
    } catch (const std::system_error& error) {
        kestorLog(LOG_LEVEL_ERROR, "Unable to start KESTOR maintenance thread: %s", error.what());
        return false;
    }
    return true;
}

void MaintenanceThread::stop() {
    {
        std::lock_guard guard(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
    // A task calling stop runs on this very thread, which cannot join itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void MaintenanceThread::loop(const TaskList* tasks) {
    kestorLog(LOG_LEVEL_INFO, "Start KESTOR maintenance thread.");
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, period_, [this] { return stopRequested_; })) {
        // Tasks run unlocked, so stop can set the flag mid-pass; the next wait tests it before
        // sleeping.
        lock.unlock();
        tasks->runAll(clock_());
        lock.lock();
    }
    kestorLog(LOG_LEVEL_INFO, "KESTOR maintenance thread exits.");
}

}  // namespace kestor
