// A plot's colours follow the white-plot option, its trace colours too.
#include "SpectrumTestSupport.h"

#include "plots/PlotColours.h"
#include "settings/BLocalSettings.h"
#include "window/TracePalette.h"

namespace {

using PlotColoursTest = spectrumtest::SpectrumTest;

// Colours here are 0xAARRGGBB. Inverting red touches only the lower three bytes: 0xFF0000 ^
// 0xFFFFFF = 0x00FFFF, so the opaque red becomes this opaque cyan.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kCyan = 0xFF00FFFF;
constexpr int kRedTrace = 5;  // the palette's pure red

TEST_F(PlotColoursTest, WhitePlotInvertsEveryColourOfAPlot)
{
    BLocalSettings& settings = BLocalSettings::GetInstance();
    // Stops the test if palette entry 5 is no longer red, since the cyan checks below rest on it.
    ASSERT_EQ(tracepalette::TraceColour(kRedTrace, false), kRed);
    const plotcolours::BaseColours base{0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF0A0FF};

    settings.SetShowWhitePlot(0);
    const plotcolours::PlotColourScheme dark = plotcolours::PlotColours(base, false, settings);
    EXPECT_EQ(dark.series[kRedTrace], kRed);
    EXPECT_EQ(dark.axisGrid, 0xFF808080);
    EXPECT_EQ(dark.firstMarkerPen, 0xFF0080FF) << "0x00FF8000 as a COLORREF is a blue";
    EXPECT_EQ(dark.secondMarkerPen, 0xFF80FF80);
    EXPECT_EQ(dark.background, base.background);
    EXPECT_EQ(dark.axisForeground, base.foreground);
    EXPECT_EQ(dark.secondMarkerLabel, base.secondMarker);

    settings.SetShowWhitePlot(1);
    EXPECT_EQ(plotcolours::PlotTraceColour(kRedTrace, false, settings), kCyan) << "a red trace is drawn cyan";
    const plotcolours::PlotColourScheme white = plotcolours::PlotColours(base, false, settings);
    // The mask leaves out the top byte, so a white plot's traces must keep their alpha.
    for (int k = 0; k < plotcolours::kSeries; ++k)
        EXPECT_EQ(white.series[static_cast<std::size_t>(k)], dark.series[static_cast<std::size_t>(k)] ^ 0x00FFFFFFu) << k;
    // The fixed colours invert in the same way: 0x808080 gives 0x7F7F7F, and 0x0080FF gives
    // 0xFF7F00.
    EXPECT_EQ(white.axisGrid, 0xFF7F7F7F);
    EXPECT_EQ(white.firstMarkerPen, 0xFFFF7F00);
    // With the flag set, slot 4 holds what slot 5 held before.
    EXPECT_EQ(plotcolours::PlotColours(base, true, settings).series[kRedTrace - 1], kCyan)
        << "a window that keeps the first colour for itself shifts the palette by one";
}

}  // namespace
