#pragma once
// The channel axis of the channel charts: one bar slot per selected channel (X from 0 to the
// channel count, a tick per channel), labelled with the channels' short names, thinned when
// the channels are narrow so that the names never run into each other.

#include "chart/ChartModel.h"

#include <QString>

#include <vector>

namespace channelcharts {

class ChannelPositions;

// Bars are at most this wide, in pixels.
inline constexpr int kBarPixels = 40;

// Every how many positions a label stands for a plot of pixelsPerChannel per channel: 10 under
// 5 pixels, 5 under 10, 2 under 20, else 1.
int LabelStep(int pixelsPerChannel);

// The label of each position (empty where none is shown): the channel's short name at every
// step-th position whose channel the manager knows; plotWidth is the plot's width in pixels.
std::vector<QString> ChannelLabels(const ChannelPositions& positions, int plotWidth);

// X from 0 to count (1 when count is 0), major and minor step 1.
void ApplyChannelScale(chart::ChartModel& model, int count);

// The labels on the X ticks; without channels, tick 0 shows nothing.
void ApplyChannelLabels(chart::ChartModel& model, const std::vector<QString>& labels);

}  // namespace channelcharts
