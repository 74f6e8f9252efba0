/*
 * Fills a plot window's colour scheme in one call. The base colours pass through unchanged because
 * they arrive already mapped, while the axis grey, the marker pens and the trace colours go
 * through MapPlotColor here.
 */
#include "plots/PlotColours.h"

#include "settings/BLocalSettings.h"
#include "support/ColorRef.h"
#include "window/TracePalette.h"

namespace plotcolours {

namespace {

// As 0x00BBGGRR: the axes' grey and the two marker pens (a blue and a light green).
constexpr std::uint32_t kAxisGrey = 0x808080;
// Reads as blue FF, green 80, red 00. FromColorRef has to turn the bytes round before the mapping,
// since the scheme holds 0xAARRGGBB; used directly, this would come out orange.
constexpr std::uint32_t kFirstMarkerPen = 0x00FF8000;
constexpr std::uint32_t kSecondMarkerPen = 0x0080FF80;

}  // namespace

std::uint32_t PlotTraceColour(int trace, bool skipFirstColour, const BLocalSettings& settings)
{
    return settings.MapPlotColor(tracepalette::TraceColour(trace, skipFirstColour));
}

PlotColourScheme PlotColours(const BaseColours& base, bool skipFirstTraceColour, const BLocalSettings& settings)
{
    PlotColourScheme scheme;
    scheme.background = base.background;
    scheme.axisGrid = settings.MapPlotColor(FromColorRef(kAxisGrey));
    scheme.axisForeground = base.foreground;
    scheme.firstMarkerPen = settings.MapPlotColor(FromColorRef(kFirstMarkerPen));
    scheme.secondMarkerPen = settings.MapPlotColor(FromColorRef(kSecondMarkerPen));
    for (int k = 0; k < kSeries; ++k)
        scheme.series[static_cast<std::size_t>(k)] = PlotTraceColour(k, skipFirstTraceColour, settings);
    scheme.firstMarkerLabel = base.marker;
    scheme.secondMarkerLabel = base.secondMarker;
    return scheme;
}

}  // namespace plotcolours
