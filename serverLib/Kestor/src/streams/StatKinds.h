#pragma once
// The statistic kinds a copy from a statistics window asks for, shared by the duty-cycle and
// the device statistics caches.

namespace kestor {

constexpr int STAT_AVERAGE = 0;
constexpr int STAT_MAXIMUM = 1;
constexpr int STAT_MINIMUM = 2;
// The duty-cycle caches read it as the average too.
constexpr int STAT_AVERAGE_ALT = 3;

}  // namespace kestor
