/*
 * Shows the trigger level as the chart's only constant line and tests whether a point is close
 * enough to it to count as being on it.
 */
#include "plots/TriggerLine.h"

#include "plots/PvfTexts.h"

namespace triggerline {

namespace {

constexpr double kReachPerDivision = 0.1;

}  // namespace

void Show(chart::ChartModel& model, float level, chart::Argb colour)
{
    model.begin();
    model.setConstantLineCount(1);
    model.setConstantLine(0, {level, colour, 1, false, pvf::TriggerLabel(level)});
    model.commit();
}

bool IsNear(double x, double level, double xMin, double xMax, float trigger, std::int64_t vScale)
{
    // With a VScale of 10 the reach is 1, so a trigger at -50 takes levels from -51 to -49, both
    // ends included.
    const double reach = static_cast<double>(vScale) * kReachPerDivision;
    return x >= xMin && x <= xMax && level >= trigger - reach && level <= trigger + reach;
}

}  // namespace triggerline
