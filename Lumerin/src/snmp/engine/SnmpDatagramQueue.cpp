/*
 * Passes datagrams between threads in arrival order, limited by payload bytes rather than by their
 * number. The deque and the byte count share one mutex, and Push wakes a waiting Pop.
 */
#include "engine/SnmpDatagramQueue.h"

#include <system_error>
#include <utility>

bool SnmpDatagramQueue::Push(SnmpDatagram&& datagram) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queuedBytes_ + datagram.bytes.size() > kMaxQueuedBytes)
            return false;
        queuedBytes_ += datagram.bytes.size();
        entries_.push_back(std::move(datagram));
    }
    // The lock is already released here, so the woken consumer need not wait for it.
    ready_.notify_one();
    return true;
}

std::optional<SnmpDatagram> SnmpDatagramQueue::Pop(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    try {
        lock.lock();
    } catch (const std::system_error&) {
        ThrowSnmp(SnmpExceptions::WaitFailed);
    }
    // The predicate covers datagrams queued before the wait as well as spurious wake-ups.
    if (!ready_.wait_for(lock, timeout, [this] { return !entries_.empty(); }))
        return std::nullopt;
    std::optional<SnmpDatagram> head(std::move(entries_.front()));
    entries_.pop_front();
    queuedBytes_ -= head->bytes.size();
    return head;
}

std::size_t SnmpDatagramQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}
