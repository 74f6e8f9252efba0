/*
 * Hands out request ids without a lock: a compare-and-swap loop retries from the freshly loaded
 * value when another thread got in first.
 */
#include "engine/SnmpRequestId.h"

std::int32_t SnmpRequestIdCounter::Next() {
    std::int32_t last = last_.load(std::memory_order_relaxed);
    std::int32_t next;
    do {
        next = last >= LAST ? AFTER_LAST : last + 1;
    } while (!last_.compare_exchange_weak(last, next, std::memory_order_relaxed));
    return next;
}

std::int32_t SnmpNextRequestId() {
    static SnmpRequestIdCounter counter;
    return counter.Next();
}
