/*
 * Holds owned tasks as raw pointers and releases them in list order at destruction; the same
 * pointer added twice would be released twice.
 */
#include "session/tasks/TaskList.h"

namespace kestor {

TaskList::~TaskList() {
    for (KestorTask* task : tasks_)
        task->release();
}

void TaskList::add(KestorTask* task) {
    if (task != nullptr)
        tasks_.push_back(task);
}

void TaskList::runAll(std::time_t now) const {
    for (KestorTask* task : tasks_)
        task->run(now);
}

void TaskList::resetAll(std::time_t start) const {
    for (KestorTask* task : tasks_)
        task->reset(start);
}

}  // namespace kestor
