#pragma once
// 64-bit frequency and time arithmetic on values read from files: a sum or difference beyond
// the range stops at its end instead of wrapping (a view file may hold any number).

#include <cstdint>
#include <limits>

namespace saturating {

inline std::int64_t Add(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

inline std::int64_t Sub(std::int64_t a, std::int64_t b)
{
    std::int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// (a + b) / 2 truncating toward zero, also where a + b itself would overflow (both of one sign).
inline std::int64_t Midpoint(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum / 2;
    return a / 2 + b / 2 + (a % 2 + b % 2) / 2;
}

}  // namespace saturating
