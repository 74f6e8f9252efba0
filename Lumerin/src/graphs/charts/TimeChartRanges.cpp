/*
 * Limits stored time ranges and finds a range's place among the panel's choices.
 */
#include "charts/TimeChartRanges.h"

#include <algorithm>

namespace timecharts {

std::int32_t HeldRange(std::int64_t stored)
{
    // Clamped before narrowing, so 4294967296 becomes 86400; a cast first would turn it into 0 and
    // then 600.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(stored, kShortestRange, kLongestRange));
}

int RangeChoiceIndex(std::int32_t seconds)
{
    const auto found = std::find_if(kRangeChoices.begin(), kRangeChoices.end(),
                                    [seconds](const RangeChoice& choice) { return choice.seconds == seconds; });
    return found == kRangeChoices.end() ? -1 : static_cast<int>(found - kRangeChoices.begin());
}

}  // namespace timecharts
