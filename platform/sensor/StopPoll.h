#pragma once
// The stand-in's socket threads wait at most this long on a socket before they look at their
// stop flag again: the longest a stop waits for a thread.

#include <chrono>

namespace brevind {

inline constexpr std::chrono::milliseconds TICK{50};

}  // namespace brevind
