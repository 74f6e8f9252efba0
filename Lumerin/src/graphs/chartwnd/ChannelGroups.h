#pragma once
// Chart support of the channel charts: bar widths, a fixed number of (empty) positions, and the
// channel groups along the X axis (their pixel boundaries, the group under the cursor, the
// separators and names under the plot).

#include "chart/ChartModel.h"
#include "chartwnd/ChartOverlay.h"

#include <vector>

class CChannelSetSettings;

namespace chartwnd {

// The pixel width of half an X step: w = the plot width (client width less the left and right
// margins), n = the X span in steps, rounded; (w / n) x 50 / 100 in integer arithmetic. 0 when
// n or w is 0 or below.
int GetBarPixelWidth(const chart::ChartModel& model);
// Bars fill 50 % of their slot, or less so that they are at most `pixels` wide. Answers the
// percentage set; 0, and nothing changed, when n or w is 0 or below.
int SetBarWidth(chart::ChartModel& model, int pixels);
// One series of max(n, 1) hidden points.
void SetPointCount(chart::ChartModel& model, int count);

// The pixel boundaries of the channel set's display items: the plot's left edge, then the left
// edge of each further item at left + width x position / count (count = the channel set's
// channels). Empty without display items or without a plot.
std::vector<unsigned> BuildGroupBoundaries(const chart::ChartModel& model, const CChannelSetSettings& channelSet);
// The group under pixel column x: k - 1 for the first boundary k >= 1 right of x, the last
// group when none is, 0 without boundaries.
int GroupIndexAtCursor(const std::vector<unsigned>& boundaries, int x);

// Separators at the boundaries after the first, over the plot's height, and each group's name
// between its boundary and the next (the last up to the plot's right edge), in the lowest text
// row of the margin under the plot (a chart that shows X labels too gives it two rows).
void LayoutGroupLabels(const chart::ChartModel& model, const std::vector<unsigned>& boundaries,
                       const CChannelSetSettings& channelSet, const TextMeasure& measure, chart::Argb separatorColour,
                       chart::Argb textColour, ChartOverlay& overlay);

}  // namespace chartwnd
