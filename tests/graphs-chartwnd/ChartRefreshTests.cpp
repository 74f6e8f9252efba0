// Chart set-up, axes, the refresh from the traces' data and auto-scaling of a chart-drawn
// window, on the chart model through the window core.

#include "ChartWindowFixture.h"

#include "chartwnd/AmplitudeFit.h"
#include "support/ColorRef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace chartwnd_test;
using chart::AxisId;
using chart::kHidden;

class ChartSetUp : public ChartWindowTest {};

// The fixture's constructor has already run InitChart, so the checks read the model as it stands
// before any data.
TEST_F(ChartSetUp, MakesTheTraceSeriesWithAHiddenSpareTheAlertLineAndTheMarkerItems)
{
    EXPECT_EQ(model.seriesCount(), 4);  // three traces and the spare
    EXPECT_FALSE(model.isSeriesVisible(3));
    EXPECT_EQ(model.pointCount(), 1);
    for (int series = 0; series < model.seriesCount(); ++series)
        EXPECT_EQ(model.value(series, 0), kHidden) << series;
    EXPECT_EQ(model.seriesColour(1), window.GetTraceColor(1));
    ASSERT_EQ(model.constantLineCount(), 1);
    EXPECT_EQ(model.constantLine(0).value, -10.0);
    EXPECT_EQ(model.constantLine(0).colour, FromColorRef(0x0000FF));
    EXPECT_EQ(model.annotationCount(), 3);
    EXPECT_EQ(model.plotBackground(), 0xFF000000u);
    EXPECT_EQ(model.axisGridColour(AxisId::X), 0xFF808080u);
    EXPECT_EQ(model.margins().right, 4);
    EXPECT_EQ(model.margins().top, 6);
    // A frequency layout leaves no room for X labels.
    EXPECT_EQ(model.margins().bottom, 6);
    // Settings not loaded from a view get trace 0 switched on.
    EXPECT_TRUE(Settings().GetTrace(0)->IsOn());
    EXPECT_FALSE(Settings().GetTrace(1)->IsOn());
    // The axes and their labels are the window's.
    EXPECT_EQ(model.axisScale(AxisId::X), (chart::AxisScale{2400e6, 2483.5e6, 8.35e6, 8.35e6}));
    EXPECT_EQ(model.axisScale(AxisId::Amplitude), (chart::AxisScale{-120, -20, 10, 10}));
    EXPECT_EQ(model.tickLabel(AxisId::Amplitude, 0), QStringLiteral("-120 dBm"));
    EXPECT_EQ(model.tickLabel(AxisId::Amplitude, 5), QStringLiteral("-70 dBm"));
    EXPECT_EQ(model.tickLabel(AxisId::Amplitude, 10), QStringLiteral("-20 dBm"));
}

TEST_F(ChartSetUp, LeavesTheTracesOfLoadedSettingsAsTheyWere)
{
    // The constructor's InitChart switched trace 0 on, so it is switched off by hand before the
    // second run; otherwise the check couldn't tell whether InitChart left it alone.
    Settings().GetTrace(0)->SetOn(false);
    Settings().SetLoaded(true);
    core->InitChart();
    EXPECT_FALSE(Settings().GetTrace(0)->IsOn());
}

TEST_F(ChartSetUp, EqualStartAndStopGiveAOneHertzAxisInTenthsAndTheAmplitudeAxisItsTenSteps)
{
    // Without the extra hertz the axis would have no width, and turning a frequency into a pixel
    // would divide by zero.
    Settings().SetStartStop(2'412'000'000, 2'412'000'000);
    core->ApplyXAxisRange();
    EXPECT_EQ(model.axisScale(AxisId::X), (chart::AxisScale{2412e6, 2412e6 + 1, 0.1, 0.1}));
    Settings().SetRefLevel(0);
    Settings().SetVScale(-5);  // a scale read from a file: the steps stay positive
    core->ApplyYAxisRange();
    // The far end is 0 - 10 * -5 = 50, which turns the axis upside down, while the step takes the
    // scale's absolute value of 5.
    EXPECT_EQ(model.axisScale(AxisId::Amplitude), (chart::AxisScale{50, 0, 5, 5}));
}

class Refresh : public ChartWindowTest {};

TEST_F(Refresh, SpacesPointsByTheResolutionAndHidesWhatATraceDoesNotHave)
{
    Settings().SetRefLevel(-20);
    Settings().SetVScale(10);  // -120 .. -20
    SetTrace(0, {-50, -10, -130, -60});
    SetTrace(1, {-70, -71});
    core->RefreshFromData();

    // The longest trace sets the model's point count, and shorter ones are filled up to it.
    ASSERT_EQ(model.pointCount(), 4);
    struct Point {
        int series, point;
        double x, value;
    };
    const Point expected[] = {
        {0, 0, 2400e6, -50},
        {0, 1, 2400.5e6, -20},   // above the reference level: drawn at the top
        {0, 2, 2401e6, -120},    // below the bottom: drawn at the bottom
        {0, 3, 2401.5e6, -60},
        {1, 1, 2400.5e6, -71},
        {1, 2, 2401e6, kHidden},  // the shorter trace ends in hidden points
        {1, 3, 2401.5e6, kHidden},
    };
    for (const Point& p : expected) {
        // Exact comparison is right here: these frequencies are whole numbers that a double holds
        // without rounding.
        EXPECT_EQ(model.xValue(p.series, p.point), p.x) << p.series << "/" << p.point;
        EXPECT_EQ(model.value(p.series, p.point), p.value) << p.series << "/" << p.point;
    }
    EXPECT_TRUE(model.isSeriesVisible(0));
    EXPECT_TRUE(model.isSeriesVisible(1));
    EXPECT_FALSE(model.isSeriesVisible(2));
    // Drawing clamps; the data keeps its levels.
    EXPECT_EQ(window.TraceData(0)->valueAt(1), -10);
    EXPECT_TRUE(core->HasData());
}

TEST_F(Refresh, PowerVsFrequencySpreadsATracesPointsOverTheSpanAtTheMiddleOfTheirBins)
{
    window.powerVsFrequency = true;
    SetTrace(0, std::vector<double>(100, -60));
    SetTrace(1, std::vector<double>(50, -60));
    core->RefreshFromData();
    const double span = kStop - kStart;
    // A bin of the first trace is 83.5 MHz / 100 = 835 kHz wide, so its first point lies 417.5 kHz
    // above the start. For the 50 points of the second trace a bin is 1.67 MHz and the last point
    // lies at 2482.665 MHz.
    EXPECT_DOUBLE_EQ(model.xValue(0, 0), kStart + 0.5 * span / 100);
    EXPECT_DOUBLE_EQ(model.xValue(0, 99), kStart + 99.5 * span / 100);
    // Each trace's own count sets its bins.
    EXPECT_DOUBLE_EQ(model.xValue(1, 49), kStart + 49.5 * span / 50);
    EXPECT_EQ(model.value(1, 50), kHidden);
}

TEST_F(Refresh, WithoutDataOnlyHidesTheSeries)
{
    // Made visible first, so that the refresh has something to hide.
    model.setSeriesVisible(0, true);
    core->RefreshFromData();
    EXPECT_FALSE(model.isSeriesVisible(0));
    EXPECT_EQ(model.pointCount(), 1);
    EXPECT_FALSE(core->HasData());
}

class AutoScale : public ChartWindowTest {};

TEST_F(AutoScale, FitsTheAmplitudeAxisToTheData)
{
    struct Case {
        const char* what;
        std::vector<double> levels;  // empty: no data
        std::int64_t vScale, refLevel;
    };
    // The extremes are rounded outwards to multiples of 5; their distance / 8, rounded down and
    // bounded to 1 .. 10, is the scale. The reference level is the rounded low plus ten divisions,
    // held within -130 .. 6. For -52 and -48 that is -55 and -45, scale 10 / 8 = 1, level -55 + 10
    // = -45. For 0 and 20 the scale is 2 and the level of 20 is held at 6.
    const Case cases[] = {
        // hi 6.0 and lo -94.0 round to 10 and -95: 105 / 8 is 13, bounded to 10; 100 - 95.
        {"no data", {}, 10, 5},
        // d = 15: ten divisions of 2 dB reach the top at -45.
        {"fifteen dB", {-60, -45}, 2, -40},
        {"ten dB", {-52, -48}, 1, -45},
        {"forty dB", {-90, -50}, 5, -40},
        {"eighty dB", {-100, -20}, 10, 0},
        {"under one dB apart", {-130, -129.5}, 1, -120},
        {"reference level held at the lowest", {-200, -190}, 1, -130},
        {"reference level held at the highest", {0, 20}, 2, 6},
        {"a gap is no level", {-60, kHidden, -45, std::nan("")}, 2, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Neither 7 nor -33 is an expected result, so each row makes a real change and AutoScale
        // has to return 1.
        Settings().SetVScale(7);
        Settings().SetRefLevel(-33);
        // Removes the previous row's levels. In the row without data the trace is still on, which
        // makes it differ from having no active trace.
        window.data[0].reset();
        if (!c.levels.empty())
            SetTrace(0, c.levels);
        // Empties the log, so that the comparison below sees only the calls made by AutoScale and
        // their order.
        window.TakeLog();
        EXPECT_EQ(core->AutoScale(), 1);
        EXPECT_EQ(Settings().GetVScale(), c.vScale);
        EXPECT_EQ(Settings().GetRefLevel(), c.refLevel);
        EXPECT_EQ(window.TakeLog(), (std::vector<std::string>{"RefreshPanelItem 208", "UpdateAxisLabels", "ApplyYAxisLabels",
                                                             "ApplyYAxisRange"}));
        EXPECT_EQ(model.axisScale(AxisId::Amplitude).maximum, static_cast<double>(c.refLevel));
        // A second fit finds nothing to change.
        EXPECT_EQ(core->AutoScale(), 0);
    }
}

TEST_F(AutoScale, KeepsTheFloorRuleForEverySpreadButFifteen)
{
    // The levels are already multiples of 5, so rounding leaves the spread alone. A spread of 15
    // would get 15 / 8 = 1, and ten divisions of 1 dB cover only 10; 20 gets 2 and just fits.
    for (int spread = 5; spread <= 100; spread += 5) {
        window.data[0] = std::make_unique<VectorTraceData>(std::vector<double>{-100.0, -100.0 + spread});
        const chartwnd::AmplitudeFit fit = chartwnd::FitAmplitude(chartwnd::CollectTraceSources(window), -130.0, 6.0);
        const std::int64_t floorRule = std::clamp<std::int64_t>(spread / 8, 1, 10);
        EXPECT_EQ(fit.vScale, spread == 15 ? 2 : floorRule) << spread;
        EXPECT_GE(fit.vScale * 10, spread) << spread << " dB must fit below the top";
    }
}

TEST_F(AutoScale, DoesNothingWithoutAnActiveTrace)
{
    Settings().GetTrace(0)->SetOn(false);
    EXPECT_EQ(core->AutoScale(), 0);
    // The untouched scale and the empty log together show that neither the settings nor the
    // window's display were changed.
    EXPECT_EQ(Settings().GetVScale(), 10);
    EXPECT_TRUE(window.TakeLog().empty());
}

}  // namespace
