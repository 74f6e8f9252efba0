#pragma once
// The session's periodic tasks in the order they run. Made before the maintenance thread
// starts and freed after it was joined, so the list itself needs no lock.

#include "session/tasks/KestorTask.h"

#include <ctime>
#include <vector>

namespace kestor {

class TaskList {
public:
    TaskList() = default;
    ~TaskList();  // releases every task
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;

    // Takes the task over; null is ignored.
    void add(KestorTask* task);
    // Every task in list order with the same time.
    void runAll(std::time_t now) const;
    void resetAll(std::time_t start) const;

    bool empty() const { return tasks_.empty(); }
    std::size_t size() const { return tasks_.size(); }

private:
    std::vector<KestorTask*> tasks_;
};

}  // namespace kestor
