/*
 * Records commands and restarts in two bounded queues behind one mutex, so that one thread can
 * read them while another adds more.
 */
#include "Observations.h"

namespace brevind {

namespace {

template <typename Entry>
void keepLatest(std::deque<Entry>& kept, const Entry& entry) {
    // Makes room before adding, so the queue never exceeds the limit.
    if (kept.size() >= Observations::MOST_KEPT)
        kept.pop_front();
    kept.push_back(entry);
}

}  // namespace

void Observations::command(const ReceivedCommand& command) {
    std::lock_guard<std::mutex> lock(mutex_);
    keepLatest(commands_, command);
}

void Observations::restart(std::uint32_t argument) {
    std::lock_guard<std::mutex> lock(mutex_);
    keepLatest(restarts_, argument);
}

// Returns a copy made under the lock, which the caller can go through while new commands arrive.
std::vector<ReceivedCommand> Observations::commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {commands_.begin(), commands_.end()};
}

std::vector<std::uint32_t> Observations::restarts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {restarts_.begin(), restarts_.end()};
}

}  // namespace brevind
