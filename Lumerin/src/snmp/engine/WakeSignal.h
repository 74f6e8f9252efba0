#pragma once
// A descriptor that a thread waiting in poll() can be woken through; closing a socket does not
// wake poll on Linux.

class WakeSignal {
public:
    WakeSignal();  // throws NoResources when no descriptor can be made
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    int fd() const { return fd_; }
    void Signal();

private:
    int fd_;
};
