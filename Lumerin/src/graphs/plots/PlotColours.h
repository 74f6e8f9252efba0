#pragma once
// The colours of a plot window: in a plot every colour follows the white-plot option, the
// trace colours too (a chart window keeps its table's trace colours). One scheme holds all the
// colours a window re-applies in one pass when the option changes; colours are 0xAARRGGBB.

#include <array>
#include <cstdint>

class BLocalSettings;

namespace plotcolours {

inline constexpr int kSeries = 6;

// The colours the graph window base gives, already mapped for the white-plot option.
struct BaseColours {
    std::uint32_t background = 0;
    std::uint32_t foreground = 0;
    std::uint32_t marker = 0;
    std::uint32_t secondMarker = 0;
};

struct PlotColourScheme {
    std::uint32_t background = 0;
    // Both axes: grid lines, then texts and lines.
    std::uint32_t axisGrid = 0;
    std::uint32_t axisForeground = 0;
    // The dashed marker pens (width 1).
    std::uint32_t firstMarkerPen = 0;
    std::uint32_t secondMarkerPen = 0;
    std::array<std::uint32_t, kSeries> series{};
    // The marker read-out labels and the chart's marker objects.
    std::uint32_t firstMarkerLabel = 0;
    std::uint32_t secondMarkerLabel = 0;
};

// The trace colour of the window's palette, mapped: a plot's trace follows the option.
std::uint32_t PlotTraceColour(int trace, bool skipFirstColour, const BLocalSettings& settings);

PlotColourScheme PlotColours(const BaseColours& base, bool skipFirstTraceColour, const BLocalSettings& settings);

}  // namespace plotcolours
