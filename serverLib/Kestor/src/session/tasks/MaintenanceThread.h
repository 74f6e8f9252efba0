#pragma once
// The live session's maintenance thread: every period it takes the time once and runs each
// task of the list with it. The stop flag lives under the same mutex the thread waits on, so a
// stop raised before the thread reaches its wait is never missed; the period restarts after
// the tasks have run, so it stretches by the time they take.

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>

namespace kestor {

class TaskList;

class MaintenanceThread {
public:
    using Clock = std::function<std::time_t()>;

    static constexpr std::chrono::milliseconds DEFAULT_PERIOD{15000};

    // clock: the time handed to the tasks (the wall clock unless given).
    explicit MaintenanceThread(std::chrono::milliseconds period = DEFAULT_PERIOD, Clock clock = {});
    ~MaintenanceThread();  // stops and joins a running thread
    MaintenanceThread(const MaintenanceThread&) = delete;
    MaintenanceThread& operator=(const MaintenanceThread&) = delete;

    // Starts the thread on the list (borrowed until stop returns). False when it already runs or
    // the thread cannot be started; the tasks then do not run.
    bool start(const TaskList* tasks);
    // Raises the stop flag and joins the thread without a time limit; harmless when not running.
    void stop();
    bool running() const { return thread_.joinable(); }

private:
    void loop(const TaskList* tasks);

    std::chrono::milliseconds period_;
    Clock clock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopRequested_ = false;
    std::thread thread_;
};

}  // namespace kestor
