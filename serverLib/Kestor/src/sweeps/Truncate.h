#pragma once
// Float to integer truncated toward zero, as a cast, but defined for what a cast is not
// (NaN gives 0; values beyond the target's range stop at its edge).

#include <cmath>
#include <cstdint>
#include <limits>

namespace kestor {

template <typename Integer>
Integer truncatedTo(float value) {
    if (std::isnan(value))
        return 0;
    // The edges as floats round outward, so compare against them before converting.
    constexpr auto low = static_cast<float>(std::numeric_limits<Integer>::min());
    constexpr auto high = static_cast<float>(std::numeric_limits<Integer>::max());
    if (value <= low)
        return std::numeric_limits<Integer>::min();
    if (value >= high)
        return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(value);
}

}  // namespace kestor
