#pragma once
// The transport's receive queue: the receive thread pushes, one consumer waits and pops.

#include "engine/SnmpDatagram.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

class SnmpDatagramQueue {
public:
    // Payload bytes held at most: a sender faster than the consumer loses datagrams here, as
    // it would in a full socket buffer, instead of growing the queue without end.
    static constexpr std::size_t kMaxQueuedBytes = 4 * 1024 * 1024;

    // False when the datagram was dropped because the queue is full. May throw std::bad_alloc
    // or std::system_error; the datagram is then not queued.
    bool Push(SnmpDatagram&& datagram);
    // The oldest datagram, or nothing after the time-out. Throws WaitFailed when the lock fails.
    std::optional<SnmpDatagram> Pop(std::chrono::milliseconds timeout);
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<SnmpDatagram> entries_;
    std::size_t queuedBytes_ = 0;
};
