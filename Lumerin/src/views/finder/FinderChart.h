#pragma once
// The finder's history chart on the chart model: one line series over the last ten minutes, x in
// seconds relative to now labelled in minutes, y in dBm.

#include "chart/ChartModel.h"

#include <cstdint>
#include <functional>

class FinderState;

namespace finderchart {

inline constexpr double kXMinimum = -600.0;
inline constexpr double kXStep = 60.0;  // one tick a minute
inline constexpr double kYMinimum = -120.0;
inline constexpr double kYMaximum = 0.0;
inline constexpr double kYStep = 12.0;
inline constexpr chart::Argb kGridColour = 0xFF808080;
inline constexpr chart::Argb kTextColour = 0xFFFFFFFF;
inline constexpr chart::Argb kBackground = 0xFF000000;
inline constexpr chart::Argb kSeriesColour = 0xFF00FF00;

// Takes 0xAARRGGBB and gives the colour shown (the console's white-plot setting).
using ColourMapping = std::function<chart::Argb(chart::Argb)>;

// Axes, tick labels, the one series and the colours.
void SetUp(chart::ChartModel& model, const ColourMapping& mapColour);
// Only the colours, after the white-plot setting changed.
void ApplyColours(chart::ChartModel& model, const ColourMapping& mapColour);
// The selected history as the series' points: one more point than the history holds (none
// without a selected record), the points not drawn hidden.
void ShowHistory(chart::ChartModel& model, const FinderState& state, std::int64_t pcNow);

}  // namespace finderchart
