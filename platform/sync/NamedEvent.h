#pragma once
// A start-up event shared between two processes by name: the waiting side owns a FIFO,
// created exclusively and readable only by its owner, and removes it after the wait; the
// signalling side writes one byte into it.

#include <chrono>
#include <string>

namespace platform {

// Where the event of that name lives: $XDG_RUNTIME_DIR, else the temporary folder.
std::string namedEventPath(const std::string& name);

class NamedEventOwner {
public:
    NamedEventOwner() = default;
    ~NamedEventOwner();
    NamedEventOwner(const NamedEventOwner&) = delete;
    NamedEventOwner& operator=(const NamedEventOwner&) = delete;

    // false (errno set) when the name is taken or the FIFO cannot be made.
    bool create(const std::string& name);
    // true when the other side signalled within the time.
    bool waitSignalled(std::chrono::milliseconds timeout);
    void remove();

private:
    std::string path_;
    int readFd_ = -1;
};

// Signals the event of that name once; false when nobody waits on it.
bool signalNamedEvent(const std::string& name);

}  // namespace platform
