// Markers of a chart-drawn window: the nearest point and its ties, peak detection with its
// strict 6 dB rule, stepping and jumping by keys and panel commands, clicks outside the axis,
// the snap after a refresh with the readouts, and markers hidden with their trace.

#include "ChartWindowFixture.h"

#include "chartwnd/MarkerSearch.h"
#include "format/ValueText.h"
#include "window/SettingChange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace chartwnd_test;
using chart::kHidden;
using chartwnd::ChartMarkers;

// The cast cuts off fractions of a hertz. Whole, half and quarter megahertz convert exactly, which
// the tie cases need; 2482.74 may lose a hertz without changing its nearest point.
constexpr std::int64_t MHz(double megahertz)
{
    return static_cast<std::int64_t>(megahertz * 1e6);
}

// Trace 0 of 167 points over 2400 - 2483 MHz on a floor of -90 with peaks at 2410 (-40),
// 2430 (-30), 2450 (-50) and 2470 MHz (-35), the marker on and drawn.
class Markers : public ChartWindowTest {
protected:
    Markers()
    {
        // Points lie 0.5 MHz apart, so index 20 is 2400 + 20 * 0.5 = 2410 MHz and the last, 166,
        // is 2483 MHz.
        SetTrace(0, Peaks(167, -90, {{20, -40}, {60, -30}, {100, -50}, {140, -35}}));
        core->RefreshFromData();
        Settings().SetMarkerOn(true);
        Settings().SetMarkerValue(MHz(2400));
        // Applied only after the refresh has given the chart its points; the TakeLog after it
        // keeps the set-up's lines out of what a test compares.
        core->ApplySettingChange(settingchange::MarkerOn, 0);
        window.TakeLog();
    }

    std::int64_t Marker() { return Settings().GetMarkerValue(); }
    std::int64_t Step(bool byPeak, bool backward)
    {
        core->Markers().Step(byPeak, backward);
        return Marker();
    }
    // Goes by level, not by frequency: down chooses lower peaks, extreme goes straight to the
    // highest or lowest one.
    std::int64_t Jump(bool down, bool extreme)
    {
        core->Markers().JumpPeak(down, extreme);
        return Marker();
    }
};

TEST_F(Markers, NearestPointTakesTheLeftPointOnATieAndTheEndsBeyondTheAxis)
{
    struct Case {
        std::int64_t x;
        int index;
    };
    const Case cases[] = {
        {MHz(2400.25), 0},  // halfway: the left point
        {MHz(2400.25) + 1, 1},
        {MHz(2400.75), 1},
        {MHz(2400.75) - 1, 1},
        {MHz(2300), 0},
        {MHz(2600), 166},
        {MHz(2410), 20},
        {MHz(2482.74), 165},
    };
    const chartwnd::TraceSources sources = chartwnd::CollectTraceSources(window);
    for (const Case& c : cases) {
        const auto nearest = chartwnd::FindNearestPoint(model, Settings(), sources, c.x, 0);
        ASSERT_TRUE(nearest) << c.x;
        EXPECT_EQ(nearest->index, c.index) << c.x;
        EXPECT_EQ(nearest->x, 2400e6 + c.index * 0.5e6) << c.x;
    }
    EXPECT_EQ(chartwnd::FindNearestPoint(model, Settings(), sources, MHz(2410), 0)->level, -40);
    // A trace that is off, hidden or without points takes no marker.
    EXPECT_FALSE(chartwnd::FindNearestPoint(model, Settings(), sources, MHz(2410), 1));
    // Only the chart's series is hidden; the trace data stays, so the refusal must come from the
    // visibility.
    model.setSeriesVisible(0, false);
    EXPECT_FALSE(chartwnd::FindNearestPoint(model, Settings(), sources, MHz(2410), 0));
}

TEST_F(Markers, AMarkerSwitchedOnBeforeTheFirstRefreshKeepsItsValue)
{
    // The switch-on comes between InitChart and the refresh; 2430 MHz must come through both
    // unchanged, and only then is the level of its peak, -30, read.
    core->InitChart();
    Settings().SetMarkerValue(MHz(2430));
    core->ApplySettingChange(settingchange::MarkerOn, 0);
    EXPECT_EQ(Marker(), MHz(2430));
    core->RefreshFromData();
    EXPECT_EQ(Marker(), MHz(2430));
    EXPECT_EQ(window.readouts[1], QStringLiteral("Level -30.0 dBm"));
}

TEST_F(Markers, NearestPointLevelComesFromTheChartWithoutDataAndIsHiddenPastTheData)
{
    SetTrace(1, {-60, -61});
    // Raised above the two values given, so points 2 to 166 exist on the chart but have no data.
    // Index 1 (2400.5 MHz) reads -61, index 2 (2401 MHz) must answer kHidden.
    Settings().GetTrace(1)->SetPointCount(167);
    core->RefreshFromData();
    chartwnd::TraceSources sources = chartwnd::CollectTraceSources(window);
    EXPECT_EQ(chartwnd::FindNearestPoint(model, Settings(), sources, MHz(2400.5), 1)->level, -61);
    EXPECT_EQ(chartwnd::FindNearestPoint(model, Settings(), sources, MHz(2401), 1)->level, kHidden);
    // With no source the level must come from the chart: 2402.5 MHz is index 5, where the next
    // line puts -77.
    sources[1] = nullptr;
    model.setValue(1, 5, -77);
    EXPECT_EQ(chartwnd::FindNearestPoint(model, Settings(), sources, MHz(2402.5), 1)->level, -77);
}

// A peak is confirmed once the level falls more than 6 below it, and the next one needs a rise of
// more than 6 from the trough. In the trough case -40 falls to -65 and the rise to -50 is 15, so
// indexes 0 and 4 are peaks. A candidate still open at the end counts too, which is why a climbing
// trace yields its last point and a flat one its first.
TEST(PeakDetection, ARiseOrDropMustExceedSixToMakeAPeak)
{
    struct Case {
        const char* what;
        std::vector<double> levels;
        std::vector<int> peaks;
    };
    const Case cases[] = {
        {"climbing to the end", {-50, -49, -48, -47}, {3}},
        {"a drop of exactly 6.0", {-50, -40, -46}, {1}},
        {"a drop of 6.1", {-50, -40, -46.1, -45}, {1}},
        {"two peaks", {-50, -40, -50, -40}, {1, 3}},
        {"rises of exactly 6.0 keep climbing", {-50, -44, -38, -32.5}, {3}},
        {"a flat trace", {-70, -70, -70}, {0}},
        {"the trough before a rise", {-40, -60, -65, -58, -50}, {0, 4}},
        {"gaps are skipped", {-50, kHidden, -40, std::nan(""), -60}, {2}},
        {"no points", {}, {}},
    };
    for (const Case& c : cases) {
        chart::ChartModel model;
        model.setSeriesCount(1);
        model.setPointCount(static_cast<int>(c.levels.size()));
        for (int point = 0; point < model.pointCount(); ++point)
            model.setXValue(0, point, 100.0 * point);
        const VectorTraceData data(c.levels);
        chartwnd::TraceSources sources{};
        sources[0] = &data;
        std::vector<int> found;
        for (const chartwnd::Peak& peak : chartwnd::DetectPeaks(model, sources, 0)) {
            found.push_back(peak.index);
            EXPECT_EQ(peak.frequency, 100.0 * peak.index) << c.what;
            EXPECT_EQ(peak.level, c.levels[static_cast<std::size_t>(peak.index)]) << c.what;
        }
        EXPECT_EQ(found, c.peaks) << c.what;
    }
}

// Peak steps start from where the marker stands, not from the peak last visited: half a megahertz
// to the right of 2450, a step back lands on 2450 again.
TEST_F(Markers, LeftAndRightStepByTheResolutionAndWithCtrlToThePreviousOrNextPeak)
{
    EXPECT_EQ(Step(false, false), MHz(2400.5));
    EXPECT_EQ(Step(false, true), MHz(2400));
    // Before the first peak both directions reach the first one.
    EXPECT_EQ(Step(true, true), MHz(2410));
    EXPECT_EQ(Step(true, false), MHz(2430));
    EXPECT_EQ(Step(true, false), MHz(2450));
    EXPECT_EQ(Step(true, false), MHz(2470));
    EXPECT_EQ(Step(true, false), MHz(2470));  // the last stays
    EXPECT_EQ(Step(true, true), MHz(2450));
    EXPECT_EQ(Step(false, false), MHz(2450.5));
    EXPECT_EQ(Step(true, true), MHz(2450));
    // The panel's marker value follows every move.
    const std::vector<std::string> log = window.TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "RefreshPanelItem 291"), log.end());
}

// The order is by level, so the marker crosses the axis: up from 2410 (-40) to 2470 (-35), then
// back to 2430 (-30). At either end a further step stays put.
TEST_F(Markers, UpAndDownGoByLevelAndWithCtrlToTheExtremes)
{
    Settings().SetMarkerValue(MHz(2410));  // -40
    EXPECT_EQ(Jump(false, false), MHz(2470));  // -35
    EXPECT_EQ(Jump(false, false), MHz(2430));  // -30, the highest
    EXPECT_EQ(Jump(false, false), MHz(2430));
    EXPECT_EQ(Jump(true, false), MHz(2470));
    EXPECT_EQ(Jump(true, false), MHz(2410));
    EXPECT_EQ(Jump(true, false), MHz(2450));  // -50, the lowest
    EXPECT_EQ(Jump(true, false), MHz(2450));
    EXPECT_EQ(Jump(false, true), MHz(2430));
    EXPECT_EQ(Jump(true, true), MHz(2450));
    // From the floor the next higher peak is the lowest one.
    Settings().SetMarkerValue(MHz(2420));
    // 2420 MHz lies on the floor of -90, so -50 at 2450 MHz comes next, although the peaks at 2410
    // and 2430 MHz are nearer.
    EXPECT_EQ(Jump(false, false), MHz(2450));
}

TEST_F(Markers, PanelCommandsMoveTheMarkerAndAnswerTheBasesResult)
{
    struct Case {
        unsigned id;
        std::int64_t from, to;
    };
    const Case cases[] = {
        {settingchange::MarkerToHighestPeak, MHz(2400), MHz(2430)},
        {settingchange::MarkerToNextHigherPeak, MHz(2410), MHz(2470)},
        {settingchange::MarkerToNextLowerPeak, MHz(2410), MHz(2450)},
        {settingchange::MarkerToPreviousPeak, MHz(2450), MHz(2430)},
        {settingchange::MarkerToNextPeak, MHz(2450), MHz(2470)},
    };
    for (const Case& c : cases) {
        Settings().SetMarkerValue(c.from);
        window.TakeLog();
        EXPECT_EQ(core->ApplySettingChange(c.id, 0), 0) << c.id;
        EXPECT_EQ(Marker(), c.to) << c.id;
        // The last log line must be the base's, so the base still gets the command after the
        // marker moved; the 0 answered is the fake base's result.
        EXPECT_EQ(window.log.back(), "Base " + std::to_string(c.id) + " 0");
    }
}

TEST_F(Markers, AClickOutsideTheAxisPutsTheMarkerOnItsEnd)
{
    core->Markers().PlaceAt(2390e6);
    EXPECT_EQ(Marker(), kStart);
    core->Markers().PlaceAt(2500e6);
    EXPECT_EQ(Marker(), MHz(2483));  // snapped to the last point
    // The delta marker takes the clicks while it is the active one.
    Settings().SetMarkerType(1);
    core->ApplySettingChange(settingchange::MarkerType, 0);
    // Nearest to 2430.1 MHz is the point at 2430, 0.1 away against 0.4 for 2430.5; the main marker
    // must not move.
    core->Markers().PlaceAt(2430.1e6);
    EXPECT_EQ(Marker(), MHz(2483));
    EXPECT_EQ(Settings().GetMarkerRValue(), MHz(2430));
    // A marker that is off takes no click.
    Settings().SetMarkerOn(false);
    core->Markers().PlaceAt(2410e6);
    EXPECT_EQ(Settings().GetMarkerRValue(), MHz(2430));
}

TEST_F(Markers, TheRefreshSnapsBothMarkersToPointsAndFillsTheReadouts)
{
    Settings().SetMarkerType(1);
    core->ApplySettingChange(settingchange::MarkerType, 0);
    // Both values sit off the grid on opposite sides of a point, 2410.2 and 2429.9 MHz, so the
    // snap is tested downwards and upwards.
    Settings().SetMarkerValue(MHz(2410) + 200'000);
    Settings().SetMarkerRValue(MHz(2430) - 100'000);
    window.TakeLog();
    core->RefreshFromData();
    EXPECT_EQ(Marker(), MHz(2410));
    EXPECT_EQ(Settings().GetMarkerRValue(), MHz(2430));
    // One line for each marker and nothing else, so an added log line in the refresh fails here.
    EXPECT_EQ(window.TakeLog(), (std::vector<std::string>{"RefreshPanelItem 291", "RefreshPanelItem 291"}));
    EXPECT_EQ(window.readouts[0], QStringLiteral("At 2.41 GHz"));
    EXPECT_EQ(window.readouts[1], QStringLiteral("Level -40.0 dBm"));
    EXPECT_EQ(window.readouts[2], QStringLiteral("At 2.43 GHz"));
    // A difference of two levels, main minus delta, is in dB.
    EXPECT_EQ(window.readouts[3], QString::fromUtf8("\xCE\x94 Level -10.0 dB"));
    // The shapes sit on their points.
    const QPointF point = model.pointPixel(0, 20);
    // The shape's top left corner lies 3 pixels left of and above its rounded point.
    EXPECT_EQ(core->Markers().MainPosition(), QPoint(chart::RoundPixel(point.x()) - 3, chart::RoundPixel(point.y()) - 3));
    EXPECT_EQ(model.annotation(1).kind, chart::AnnotationKind::Shape);
    EXPECT_EQ(model.annotation(1).topLeft, core->Markers().MainPosition());
    // Annotation 0 is the delta marker, 1 the main one.
    EXPECT_EQ(model.annotation(0).colour, window.GetDeltaMarkerColour());
}

TEST_F(Markers, StoppingTheMarkerTraceHidesBothMarkersAndClearsTheReadouts)
{
    Settings().SetMarkerType(1);
    core->ApplySettingChange(settingchange::MarkerType, 0);
    // Without this the hidden check below would also pass for a delta marker that was never drawn.
    ASSERT_TRUE(core->Markers().IsDeltaShown());
    window.streaming = true;
    Settings().GetTrace(0)->SetOn(false);
    EXPECT_EQ(core->ApplySettingChange(settingchange::StopTrace, 0), 1);
    EXPECT_FALSE(core->Markers().IsMainShown());
    EXPECT_FALSE(core->Markers().IsDeltaShown());
    EXPECT_EQ(model.annotation(1).kind, chart::AnnotationKind::None);
    EXPECT_EQ(model.annotation(0).kind, chart::AnnotationKind::None);
    const QString none = LoadResString(304);
    // Without a marker the frequency fields show the resource text and the level fields are empty.
    EXPECT_EQ(window.readouts, (std::array<QString, 4>{none, QString(), none, QString()}));
    // A refresh brings no marker back while the trace is stopped.
    core->RefreshFromData();
    EXPECT_FALSE(core->Markers().IsMainShown());
}

TEST_F(Markers, AMarkerOnAPeakMovesOnAlsoWhereThePointsLieBetweenWholeHertz)
{
    // 128 bins over 83.5 MHz: the points' X values have fractions.
    window.powerVsFrequency = true;
    // Bins are 83.5 MHz / 128 = 652343.75 Hz wide, while the marker is stored in whole hertz.
    SetTrace(0, Peaks(128, -90, {{20, -40}, {60, -30}}));
    core->RefreshFromData();
    Settings().SetMarkerValue(kStart);
    const std::int64_t first = Step(true, false);
    EXPECT_EQ(first, static_cast<std::int64_t>(model.xValue(0, 20)));
    // The stored marker can be cut to just below its peak's X value, so a plain search for a
    // larger X would find the same peak again; the step must reach index 60.
    const std::int64_t second = Step(true, false);
    EXPECT_EQ(second, static_cast<std::int64_t>(model.xValue(0, 60)));
    EXPECT_EQ(Step(true, true), first);
    EXPECT_EQ(Jump(false, false), second);
}

}  // namespace
