#include "Observations.h"

namespace brevind {

void Observations::command(const ReceivedCommand& command) {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.push_back(command);
}

void Observations::restart(std::uint32_t argument) {
    std::lock_guard<std::mutex> lock(mutex_);
    restarts_.push_back(argument);
}

std::vector<ReceivedCommand> Observations::commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

std::vector<std::uint32_t> Observations::restarts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return restarts_;
}

}  // namespace brevind
