#pragma once
// What the stand-in has seen, for tests that run it in-process.

#include <cstdint>
#include <mutex>
#include <vector>

namespace brevind {

struct ReceivedCommand {
    std::uint32_t connectionId = 0;  // 1 for the first connection, then counting up
    std::uint16_t type = 0;
    std::uint16_t length = 0;
};

class Observations {
public:
    void command(const ReceivedCommand& command);
    void restart(std::uint32_t argument);
    std::vector<ReceivedCommand> commands() const;
    std::vector<std::uint32_t> restarts() const;

private:
    mutable std::mutex mutex_;
    std::vector<ReceivedCommand> commands_;
    std::vector<std::uint32_t> restarts_;
};

}  // namespace brevind
