/*
 * Holds a session's status to a fixed table of moves: canChangeTo looks a move up, and changeTo
 * stores the target only if it is allowed, otherwise leaving the status unchanged without telling
 * the caller.
 */
#include "session/LibStatus.h"

#include <cstdio>

namespace kestor {

namespace {

// allowed[from] has bit n set when the change from -> n is allowed.
constexpr unsigned ALLOWED[] = {
    (1u << 1) | (1u << 2),                                   // 0
    0u,                                                      // 1: ended for good
    (1u << 0) | (1u << 1) | (1u << 3),                       // 2
    (1u << 0) | (1u << 1) | (1u << 2) | (1u << 4),           // 3
    (1u << 0) | (1u << 1) | (1u << 2) | (1u << 3) | (1u << 5),  // 4
    (1u << 0) | (1u << 1) | (1u << 2) | (1u << 4),           // 5
};
constexpr std::int32_t VALUE_COUNT = static_cast<std::int32_t>(sizeof ALLOWED / sizeof ALLOWED[0]);

}  // namespace

bool LibStatus::canChangeTo(std::int32_t target) {
    const std::int32_t current = value_.load();
    if (current < 0 || current >= VALUE_COUNT) {
        std::fprintf(stderr, "\nUnrecognized current lib status: %d", current);
        value_.store(RESET);
        return false;
    }
    // The range test must come first, as shifting by a negative target is undefined. From 3 the
    // row is binary 10111, so 4 is allowed and 5 is not.
    return target >= 0 && target < VALUE_COUNT && (ALLOWED[current] & (1u << target)) != 0;
}

void LibStatus::changeTo(std::int32_t target) {
    if (canChangeTo(target))
        value_.store(target);
}

}  // namespace kestor
