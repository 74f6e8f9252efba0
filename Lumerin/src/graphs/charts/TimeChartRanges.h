#pragma once
// What the two time charts (duty cycle vs time, devices vs time) share about their time range:
// the six range choices of their panels, the range a view file may hold, the refresh period of
// the window, the statistics interval of the device counts, and the statistic kinds.

#include <array>
#include <cstdint>

namespace timecharts {

struct RangeChoice {
    int textId;   // the choice's text in the string table
    int seconds;  // the shown span
};

inline constexpr std::array<RangeChoice, 6> kRangeChoices{{
    {431, 600},
    {432, 1800},
    {433, 3600},
    {434, 14400},
    {435, 28800},
    {436, 86400},
}};

inline constexpr int kDefaultRange = 600;
inline constexpr int kShortestRange = 600;
inline constexpr int kLongestRange = 86400;
// Above this span the session reads the band's aggregates, and the statistics can be chosen.
inline constexpr int kLongRangeFrom = 14400;
// The device statistics' buckets: short and long ranges.
inline constexpr int kShortInterval = 20;
inline constexpr int kLongInterval = 900;

// Statistic kinds of the session's buffers, as the trace types hold them.
inline constexpr int kAverage = 0;
inline constexpr int kMaximum = 1;
inline constexpr int kMinimum = 2;

// A range read from a file, held within the choices' span: outside it the window would show an
// empty or inverted axis and ask the session for a span of 0 or less.
std::int32_t HeldRange(std::int64_t stored);

// The index of the choice with those seconds; -1 when none has them.
int RangeChoiceIndex(std::int32_t seconds);

constexpr bool IsLongRange(std::int32_t range)
{
    return range > kLongRangeFrom;
}

constexpr int StatisticsInterval(std::int32_t range)
{
    return IsLongRange(range) ? kLongInterval : kShortInterval;
}

// The window's refresh period (ms): every second up to 600 s, then one statistics interval.
constexpr unsigned RefreshInterval(std::int32_t range)
{
    return range <= kShortestRange ? 1000u : static_cast<unsigned>(StatisticsInterval(range)) * 1000u;
}

// The session's statistic kind of a trace type: 0 and 1 as they are, anything else 2.
constexpr int StatisticKind(int traceType)
{
    return traceType == kAverage || traceType == kMaximum ? traceType : kMinimum;
}

}  // namespace timecharts
