#pragma once
// What the stand-in has seen, for tests that run it in-process. A stand-in serves for as long as
// its console runs (weeks, as a local sensor): it keeps the latest commands and restarts only,
// so that what it holds stays bounded however long it serves.

#include <cstddef>
#include <cstdint>
#include <deque>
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
    // How many of each are kept; the oldest go first. A test's whole exchange fits many times.
    static constexpr std::size_t MOST_KEPT = 10000;

    void command(const ReceivedCommand& command);
    void restart(std::uint32_t argument);
    // The latest ones, oldest first.
    std::vector<ReceivedCommand> commands() const;
    std::vector<std::uint32_t> restarts() const;

private:
    mutable std::mutex mutex_;
    std::deque<ReceivedCommand> commands_;
    std::deque<std::uint32_t> restarts_;
};

}  // namespace brevind
