#pragma once
// A periodic job of a monitoring session (duty-cycle aggregation, device tallies). Live, the
// maintenance thread runs the tasks; in play-back the controller runs them on the recording's
// clock.

#include <ctime>

namespace kestor {

class KestorTask {
public:
    // The task's periodic work for the given time.
    virtual void run(std::time_t now) = 0;
    // Forgets what earlier runs remembered (play-back after a seek: the recording's start time).
    virtual void reset(std::time_t start) = 0;
    // Deletes the task.
    virtual void release() = 0;

protected:
    KestorTask() = default;
    KestorTask(const KestorTask&) = default;
    KestorTask& operator=(const KestorTask&) = default;
    virtual ~KestorTask() = default;
};

}  // namespace kestor
