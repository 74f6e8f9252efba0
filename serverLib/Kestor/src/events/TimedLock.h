#pragma once
// Waits a bounded time for a lock by polling try_lock. The timed waits of the standard
// library's timed mutexes go through pthread_mutex_clocklock, which ThreadSanitizer does not
// follow: it would then report races on everything the lock guards.

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace kestor {

template <typename Lock>
std::unique_lock<Lock> lockWithin(Lock& lock, std::chrono::milliseconds limit) {
    std::unique_lock<Lock> guard(lock, std::try_to_lock);
    if (guard.owns_lock())
        return guard;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto pause = std::chrono::microseconds(20);
    while (!guard.try_lock()) {
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(1000));
    }
    return guard;
}

}  // namespace kestor
