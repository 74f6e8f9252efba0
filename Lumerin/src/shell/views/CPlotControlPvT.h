#pragma once
// The power-vs-time sweep-time bounds in microseconds; 0 without a session (or a session that
// gives no radio rate).
#include <cstdint>

class Kestor;

class CPlotControlPvT {
public:
    static std::int64_t GetMinSweepTime();
    static std::int64_t GetMaxSweepTime();
    // The bounds for a given session (null: none).
    static std::int64_t MinSweepTimeOf(Kestor* session);
    static std::int64_t MaxSweepTimeOf(Kestor* session);
};
