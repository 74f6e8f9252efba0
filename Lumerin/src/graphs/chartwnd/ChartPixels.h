#pragma once
// What lies under a pixel of a chart-drawn window: the frequency along the plot, and the
// channel there.

#include "chart/ChartModel.h"

#include <cstdint>

class BBCChannel;
class BBCManager;
class CChannelSetSettings;
class CGraphSettings;

namespace chartwnd {

// start + (x - left) x (stop - start) / (right - left) in whole hertz for a pixel inside the
// plot; 0 outside it or when the plot is not at least two pixels wide.
std::int64_t PixelToFrequency(const chart::ChartModel& model, const CGraphSettings& settings, int x, int y);

// The channel holding the frequency under the pixel: the nearest monitored channel when it
// holds it, else the nearest of all channels when that one does; null off the axes or when none
// holds it.
const BBCChannel* FindChannelAt(const chart::ChartModel& model, const BBCManager& manager, int x, int y);
// The same for a frequency (Hz): the nearest monitored channel holding it, else the nearest of
// all when that one holds it; null when none does.
const BBCChannel* ChannelHoldingFrequency(const BBCManager& manager, std::int64_t frequency);

// A channel chart's channel under column x: entry (x - left) x count / width of the set's
// selected channels in display order; null outside the plot or when the manager has no such
// channel.
const BBCChannel* ChannelAtPixel(const chart::ChartModel& model, const BBCManager& manager,
                                 const CChannelSetSettings& channelSet, int x, int y);

}  // namespace chartwnd
