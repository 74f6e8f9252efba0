#include "charts/TimePoints.h"

#include <algorithm>
#include <limits>

namespace timecharts {

namespace {

// The session reports a spacing of 0 when its band updates come faster than a second: the step
// and the trim bound take it as 1 s.
int HeldSpacing(int spacing)
{
    return std::max(spacing, 1);
}

std::size_t MaxPoints(std::int32_t range, int spacing)
{
    return static_cast<std::size_t>(std::max<std::int64_t>(std::int64_t{range} * 2 / spacing, 1));
}

}  // namespace

StepRule DutyCycleRule(int spacing, std::int32_t range)
{
    const int s = HeldSpacing(spacing);
    return {s, 2.0 * s, MaxPoints(range, s), 1};
}

StepRule DeviceCountRule(int interval, std::int32_t range)
{
    const int s = HeldSpacing(interval);
    return {s, static_cast<double>(s + s / 2), MaxPoints(range, s), s};
}

void AddPoint(PointList& list, const StepRule& rule, double t, double y)
{
    const double step = static_cast<double>(rule.spacing);
    if (list.empty()) {
        list.push_back({t - step, y});
    } else if (const double last = list.back().time; t - last > rule.gapAfter) {
        list.push_back({last + 1.0, kNoValue});
        list.push_back({t - step, y});
    }
    list.push_back({t, y});
    while (list.size() > rule.maxPoints)
        list.pop_front();
}

double NewSampleFrom(const PointList& list, const StepRule& rule)
{
    return list.empty() ? -std::numeric_limits<double>::infinity() : list.back().time + rule.newAfter;
}

}  // namespace timecharts
