/*
 * Collects the lowest and highest values of traces and turns them into whole-number ranges for
 * display. Ranges are gathered with the Take overloads; DutyCycleAxis then widens one to steps of
 * ten, while FitColourRange keeps close to the values. Both make sure that the top ends up above
 * the bottom.
 */
#include "plots/FftScale.h"

#include "window/TraceDataSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fft {

namespace {

constexpr double kDutyCycleTop = 100.0;
constexpr double kDutyCycleAxisStep = 10.0;
constexpr std::int64_t kDutyCycleLimit = 100;
constexpr std::int64_t kPowerLimit = 6;

}  // namespace

void ValueRange::Take(float value)
{
    // Two separate tests, since one value may have to move both ends. A NaN fails both and leaves
    // the range as it was.
    if (value < lo)
        lo = value;
    if (value > hi)
        hi = value;
}

void ValueRange::Take(const ValueRange& other)
{
    if (other.IsEmpty())
        return;
    Take(other.lo);
    Take(other.hi);
}

void ValueRange::Take(const TraceDataSource& source)
{
    for (std::size_t i = 0; i < source.pointCount(); ++i)
        Take(static_cast<float>(source.valueAt(i)));
}

std::int32_t WholeValue(double value)
{
    // Halves go up: 2.5 gives 3 and -2.5 gives -2. NaN is caught before the conversion, and values
    // beyond 32 bits stop at the nearest limit.
    const double rounded = std::floor(value + 0.5);
    if (std::isnan(rounded))
        return 0;
    return static_cast<std::int32_t>(std::clamp(rounded, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                                static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

WholeRange DutyCycleAxis(const ValueRange& range)
{
    double lo = 0.0;
    double hi = kDutyCycleTop;
    if (!range.IsEmpty()) {
        lo = range.lo;
        hi = range.hi;
    }
    // Keeps at least one unit between the ends before rounding. Data at exactly 100 becomes 99 to
    // 100 and so 90 to 100, instead of an axis going past 100; data at 20 gives 20 to 30, and 12.3
    // to 47.1 gives 10 to 50.
    if (hi == kDutyCycleTop && lo == kDutyCycleTop)
        lo = kDutyCycleTop - 1.0;
    else if (hi - lo < 1.0)
        hi = lo + 1.0;
    return {static_cast<std::int64_t>(std::floor(lo / kDutyCycleAxisStep) * kDutyCycleAxisStep),
            static_cast<std::int64_t>(std::ceil(hi / kDutyCycleAxisStep) * kDutyCycleAxisStep)};
}

std::optional<WholeRange> FitColourRange(const ValueRange& range, bool dutyCycle)
{
    if (range.IsEmpty())
        return std::nullopt;
    WholeRange fitted{WholeValue(range.lo), WholeValue(range.hi)};
    // Both ends may round to the same number. The top then moves up by one, or at the limit the
    // bottom moves down: power at -80 gives -80 to -79, and duty cycle at 100 gives 99 to 100.
    if (fitted.top - fitted.bottom < 1) {
        const std::int64_t limit = dutyCycle ? kDutyCycleLimit : kPowerLimit;
        if (fitted.top < limit)
            fitted.top += 1;
        else
            fitted.bottom -= 1;
    }
    return fitted;
}

}  // namespace fft
