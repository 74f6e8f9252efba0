#pragma once
// The trigger line of the power plots: a horizontal line at the trigger level, labelled with
// it, which the user drags while the pointer is within a tenth of a division of it.

#include "chart/ChartModel.h"

#include <cstdint>

namespace triggerline {

// Constant line 0 of the chart at the level, in the colour, labelled "Trigger <level>".
void Show(chart::ChartModel& model, float level, chart::Argb colour);

// Whether a point (x, level) lies on the line: x within the axis, the level within VScale / 10
// dB of the trigger.
bool IsNear(double x, double level, double xMin, double xMax, float trigger, std::int64_t vScale);

}  // namespace triggerline
