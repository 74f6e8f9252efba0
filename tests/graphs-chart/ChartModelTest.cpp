// The chart model without a window: mappings, line runs, hit tests, bars, ticks, bands, the
// pie, labels, data blocks and input outside the model.
#include "ChartFixture.h"

#include "chart/LineRuns.h"
#include "support/ColorRef.h"

#include <gtest/gtest.h>

#include <QColor>

#include <cmath>
#include <limits>
#include <vector>

using namespace chart;
using namespace chart_test;

namespace {

// Drives a ChartModel through its setters and reads the results back as pixels, values, hits,
// rectangles, tick counts, label texts and change notices. Most tests walk a table of cases and
// build a new model for each row, so no state passes from one case to the next. SetUpGrid comes
// first where geometry matters, because its scale of one pixel per unit lets expected pixels be
// worked out by hand. Calls after it replace single settings, and Fill then sizes the model and
// loads the values in one block.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Both non-finite constants serve as input only. NaN equals nothing, itself included, so it could
// not stand as an expected value in EXPECT_EQ.
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ChartModel, ValuesMapOntoThePlotsPixelsAndBack)
{
    ChartModel model;
    SetUpGrid(model);  // plot (10, 10) 101 x 51: x pixel = 10 + x, y pixel = 60 - value
    struct Case { double x; double value; double xPixel; double yPixel; };
    // A value beyond the axis is carried on at the same scale, not clamped: x -10 gives pixel 10 -
    // 10 = 0 and amplitude 60 gives 60 - 60 = 0, both outside the plot. Hidden, non-finite and
    // huge values give kNoValue instead, which has to compare equal to itself for these checks to
    // work.
    const std::vector<Case> cases = {
        {0, 50, 10, 10}, {100, 0, 110, 60}, {50, 25, 60, 35}, {-10, 60, 0, 0}, {12.5, 0.5, 22.5, 59.5},
        {kHidden, kNaN, kNoValue, kNoValue}, {kInf, -kInf, kNoValue, kNoValue}, {-kHidden, 1.5e308, kNoValue, kNoValue},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model.xToPixel(c.x), c.xPixel) << c.x;
        EXPECT_EQ(model.yToPixel(c.value), c.yPixel) << c.value;
    }

    struct Back { QPointF pixel; double x; double value; };
    // The way back is stricter than the way there. Pixels on the plot's edge still convert, but
    // one coordinate outside makes both results kNoValue: (9.9, 35) loses its amplitude although
    // 35 is a valid row.
    const std::vector<Back> back = {
        {{10, 10}, 0, 50}, {{110, 60}, 100, 0}, {{60, 35}, 50, 25}, {{22.5, 59.5}, 12.5, 0.5},
        {{9.9, 35}, kNoValue, kNoValue}, {{110.1, 35}, kNoValue, kNoValue},   // left and right of the plot
        {{60, 9}, kNoValue, kNoValue}, {{60, 61}, kNoValue, kNoValue},        // above and below it
    };
    for (const Back& b : back) {
        const ChartValue value = model.pixelToValue(b.pixel);
        EXPECT_DOUBLE_EQ(value.x, b.x) << b.pixel.x() << "," << b.pixel.y();
        EXPECT_DOUBLE_EQ(value.value, b.value) << b.pixel.x() << "," << b.pixel.y();
    }
}

TEST(ChartModel, APlotWithoutWidthOrHeightOrAxisSpanMapsAndHitsNothing)
{
    struct Case { const char* what; QSize client; AxisScale x; };
    // With margins of 10 at the left and top, a client 11 wide or 11 high leaves a plot of one
    // pixel, which has no distance to spread an axis over. A lack in one direction stops both: the
    // one-pixel-high plot gives no x pixel either. In the last row 1e300 + 1 is still 1e300 in a
    // double, so widening leaves the span at 0.
    const std::vector<Case> cases = {
        {"no client", {0, 0}, {0, 100, 10, 10}},
        {"plot one pixel wide", {11, 61}, {0, 100, 10, 10}},
        {"plot one pixel high", {111, 11}, {0, 100, 10, 10}},
        {"margins wider than the client", {5, 5}, {0, 100, 10, 10}},
        {"equal ends too large to widen", {111, 61}, {1e300, 1e300, 1, 1}},
    };
    for (const Case& c : cases) {
        ChartModel model;
        SetUpGrid(model);
        model.setClientSize(c.client);
        model.setAxisScale(AxisId::X, c.x);
        // The point gets a shown value, so a missing pixel or hit comes from the geometry and not
        // from the point being hidden.
        model.setValue(0, 0, 25.0);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(model.xToPixel(50), kNoValue);
        EXPECT_FALSE(model.pixelToValue({60, 35}).IsValid());
        EXPECT_EQ(model.pointPixel(0, 0).x(), kNoValue);
        EXPECT_EQ(model.hitTest({60, 35}).series, -1);
    }
}

// Ends that are equal would leave a span of 0 to divide by, so the model maps 5..5 as 5..6. Value
// 5 then lies on the plot's first column, 10, and 6 on its last, 110.
TEST(ChartModel, EqualAxisEndsWidenByOne)
{
    ChartModel model;
    SetUpGrid(model);
    model.setAxisScale(AxisId::X, {5, 5, 0.1, 0.1});
    model.setAxisScale(AxisId::Amplitude, {-20, -20, 0, 0});
    EXPECT_EQ(model.xToPixel(5), 10);
    EXPECT_EQ(model.xToPixel(6), 110);
    EXPECT_EQ(model.yToPixel(-19), 10);
    EXPECT_EQ(model.pixelToValue({110, 60}).x, 6);
    // Ticks are counted over the widened span: (6 - 5) / 0.1 is ten steps, plus one for the tick
    // at the start. The stored scale keeps its maximum of 5, so the widening happens where the
    // scale is used.
    EXPECT_EQ(model.majorTickCount(AxisId::X), 11);
    EXPECT_EQ(model.axisScale(AxisId::X).maximum, 5) << "reads back as set";
}

TEST(ChartModel, HiddenPointsSplitALineIntoRuns)
{
    struct Case { const char* what; std::vector<double> values; std::vector<std::vector<QPoint>> runs; };
    // Point p lies at column 10 + 10p and row 60 - value. In the second case the hidden point at
    // column 20 parts (10, 10) from (30, 30) and (40, 40). A point alone between two gaps still
    // makes a run of one vertex, and neighbouring gaps make no empty run between them.
    const std::vector<Case> cases = {
        {"all shown", {50, 40, 30}, {{{10, 10}, {20, 20}, {30, 30}}}},
        {"hidden in the middle", {50, kHidden, 30, 20}, {{{10, 10}}, {{30, 30}, {40, 40}}}},
        {"NaN and infinities break it too", {10, kNaN, 20, kInf, -kInf, 30}, {{{10, 50}}, {{30, 40}}, {{60, 30}}}},
        {"hidden at both ends", {kHidden, 25, 25, kHidden}, {{{20, 35}, {30, 35}}}},
        {"nothing shown", {kHidden, kNaN}, {}},
        {"off the axis is drawn, not hidden", {100, -50}, {{{10, -40}, {20, 110}}}},
    };
    for (const Case& c : cases) {
        ChartModel model;
        SetUpGrid(model);
        model.setPointCount(static_cast<int>(c.values.size()));
        for (int point = 0; point < model.pointCount(); ++point) {
            model.setXValue(0, point, point * 10.0);
            model.setValue(0, point, c.values[static_cast<std::size_t>(point)]);
        }
        LineRuns runs;
        BuildLineRuns(model, 0, runs);
        std::vector<std::vector<QPoint>> found;
        // All runs share one flat vertex list, and each run is a start offset and a size in it.
        // They are copied out here into one vector per run for the comparison.
        for (int run = 0; run < runs.runCount(); ++run) {
            const auto begin = runs.vertices.begin() + runs.runBegin(run);
            found.emplace_back(begin, begin + runs.runSize(run));
        }
        EXPECT_EQ(found, c.runs) << c.what;
    }
}

// Long traces are thinned to a few vertices per pixel column, and single spikes must survive that.
// Point 498 (x 49.8, pixel 59.8) is the peak at row 10 and point 502 (x 50.2, pixel 60.2) the
// trough at row 60; both round to column 60.
TEST(ChartModel, PointsSharingAPixelColumnKeepTheirExtremes)
{
    ChartModel model;
    SetUpGrid(model);
    constexpr int kPoints = 1000;  // ten a column
    model.setPointCount(kPoints);
    for (int point = 0; point < kPoints; ++point) {
        model.setXValue(0, point, point / 10.0);
        model.setValue(0, point, point == 498 ? 50.0 : point == 502 ? 0.0 : 25.0);
    }
    LineRuns runs;
    BuildLineRuns(model, 0, runs);
    ASSERT_EQ(runs.runCount(), 1);
    // At most four vertices a column over the plot's 101 columns makes 404, against 1000 points
    // put in.
    EXPECT_LE(runs.vertices.size(), 4u * 101u);
    // Column 60 holds points 495-504 (x 49.5 to 50.4): from 35 it spans the trough and the
    // peak, and ends at 35.
    std::vector<QPoint> column60;
    for (const QPoint& vertex : runs.vertices) {
        if (vertex.x() == 60)
            column60.push_back(vertex);
    }
    // The order is first point, trough, peak, last point. The trough precedes the peak although
    // point 498 comes before 502 in the data, so a column's vertices do not follow the points'
    // order. Keeping the first and last ones joins the column correctly to its neighbours.
    EXPECT_EQ(column60, (std::vector<QPoint>{{60, 35}, {60, 60}, {60, 10}, {60, 35}}));
}

TEST(ChartModel, HitTestFindsLinePointsBarsSegmentsAndSlices)
{
    struct Case { const char* what; ChartKind kind; std::vector<std::vector<double>> values; QPoint pixel; ChartHit hit; };
    // The reach around a line point lies between two cases: (33, 38) is three pixels off each way
    // and hits, (36, 35) is six pixels off and falls through to the plot. For the nearer series,
    // value 24 lies at row 36, one pixel from the mouse, and value 25 at row 35, two away. With
    // the hidden slice the total is 3, so the first slice covers 120 degrees; (65, 45) lies at
    // about 153 and belongs to point 2, which keeps its index.
    const std::vector<Case> cases = {
        // Lines: point i at x = 10i.
        {"line point", ChartKind::Lines, {{10, 20, 25}}, {30, 35}, {kHitLinePoint, 0, 2}},
        {"near a line point", ChartKind::Lines, {{10, 20, 25}}, {33, 38}, {kHitLinePoint, 0, 2}},
        {"nearer the later series", ChartKind::Lines, {{10, 20, 25}, {10, 20, 24}}, {30, 37}, {kHitLinePoint, 1, 2}},
        {"tie: the series on top", ChartKind::Lines, {{10, 20, 25}, {10, 20, 25}}, {30, 35}, {kHitLinePoint, 1, 2}},
        {"plot between points", ChartKind::Lines, {{10, 20, 25}}, {36, 35}, {kHitPlot, -1, -1}},
        {"outside the plot", ChartKind::Lines, {{10, 20, 25}}, {5, 5}, {kHitNone, -1, -1}},
        // Bars on the X axis 0..4: slot p spans pixels 10 + 25p .. 35 + 25p, the bar half of it.
        {"bar", ChartKind::Bars, {{5, 25, 5, 5}}, {47, 50}, {kHitBar, 0, 1}},
        {"above the bar", ChartKind::Bars, {{5, 25, 5, 5}}, {47, 30}, {kHitPlot, -1, -1}},
        {"beside the bar", ChartKind::Bars, {{5, 25, 5, 5}}, {38, 50}, {kHitPlot, -1, -1}},
        {"hidden bar", ChartKind::Bars, {{5, kHidden, 5, 5}}, {47, 59}, {kHitPlot, -1, -1}},
        {"lower segment", ChartKind::StackedBars, {{5, 10, 5, 5}, {5, 20, 5, 5}}, {47, 55}, {kHitBar, 0, 1}},
        {"upper segment", ChartKind::StackedBars, {{5, 10, 5, 5}, {5, 20, 5, 5}}, {47, 40}, {kHitBar, 1, 1}},
        {"above the stack", ChartKind::StackedBars, {{5, 10, 5, 5}, {5, 20, 5, 5}}, {47, 25}, {kHitPlot, -1, -1}},
        // Pie of 1, 1, 2 around (60, 35): a quarter from twelve o'clock, a quarter, a half.
        {"first slice", ChartKind::Pie, {{1, 1, 2}}, {65, 25}, {kHitBar, 0, 0}},
        {"second slice", ChartKind::Pie, {{1, 1, 2}}, {65, 45}, {kHitBar, 0, 1}},
        {"third slice", ChartKind::Pie, {{1, 1, 2}}, {50, 30}, {kHitBar, 0, 2}},
        {"hidden slice skipped", ChartKind::Pie, {{1, kHidden, 2}}, {65, 45}, {kHitBar, 0, 2}},
        {"beside the pie", ChartKind::Pie, {{1, 1, 2}}, {100, 35}, {kHitPlot, -1, -1}},
    };
    for (const Case& c : cases) {
        ChartModel model;
        SetUpGrid(model);
        model.setKind(c.kind);
        if (c.kind != ChartKind::Lines)
            model.setAxisScale(AxisId::X, {0, 4, 1, 1});
        // With a step of 10 the X values run far past the 0..4 axis, yet the bars are found. Bars
        // take their slot from the point's index, not from its X value.
        Fill(model, c.values, 10.0);
        EXPECT_EQ(model.hitTest(c.pixel), c.hit) << c.what;
    }
}

TEST(ChartModel, BarsFillTheirShareOfTheSlotAroundItsCentre)
{
    // X axis 0..4 over 101 pixels: slot 1 runs from pixel 35 to 60, its centre at 47.5.
    struct Case { ChartKind kind; int percent; int series; QRect rect; };
    // The slot is 25 pixels wide, so 50 per cent is 12.5 and comes out as 12. A height of 25
    // covers rows 35 to 59, leaving out row 60 where the value 0 lies. In the stacked case series
    // 1 adds 5 on top of 25, which is rows 30 to 34.
    const std::vector<Case> cases = {
        {ChartKind::Bars, 50, 0, QRect(42, 35, 12, 25)},
        {ChartKind::Bars, 100, 0, QRect(35, 35, 25, 25)},
        {ChartKind::Bars, 20, 0, QRect(45, 35, 5, 25)},
        {ChartKind::Bars, 0, 0, QRect(48, 35, 1, 25)},       // held at 1 per cent, one pixel wide
        {ChartKind::Bars, 250, 0, QRect(35, 35, 25, 25)},    // and at 100
        {ChartKind::StackedBars, 100, 1, QRect(35, 30, 25, 5)},
    };
    for (const Case& c : cases) {
        ChartModel model;
        SetUpGrid(model);
        model.setKind(c.kind);
        model.setAxisScale(AxisId::X, {0, 4, 1, 1});
        model.setBarWidthPercent(c.percent);
        Fill(model, {{5, 25, 5, 5}, {5, 5, 5, 5}}, 0.0);
        // Visible series share the bar width side by side, so series 1 is switched off for plain
        // bars to give series 0 all of it. In a stack both must show, or series 1 would have no
        // segment.
        model.setSeriesVisible(1, c.kind == ChartKind::StackedBars);
        EXPECT_EQ(model.barRect(c.series, 1), c.rect) << c.percent;
        const QRect rect = model.barRect(c.series, 1);
        // Whole pixels can push the centre off by up to one: the one-pixel bar at 48 has its
        // centre at 48.5, just within the tolerance.
        EXPECT_NEAR(rect.left() + rect.width() / 2.0, 47.5, 1.0) << "centred in the slot";
    }

    // Side by side: two visible series share the bar width; a bar of 0 is empty; negative
    // values stack downwards from 0.
    ChartModel model;
    SetUpGrid(model);
    model.setKind(ChartKind::Bars);
    model.setAxisScale(AxisId::X, {0, 4, 1, 1});
    // The span is again 50, so a unit stays one pixel, but 0 now lies at row 35 in the middle and
    // bars can go both ways.
    model.setAxisScale(AxisId::Amplitude, {-25, 25, 5, 5});
    model.setBarWidthPercent(100);
    Fill(model, {{0, 10, 0, 0}, {0, -10, 0, 0}}, 0.0);
    // The slot's 25 pixels do not halve evenly: series 0 takes 13 from column 35 and series 1 the
    // other 12 from 48, with neither gap nor overlap. The value 10 rises over rows 25 to 34, and
    // -10 hangs from row 35.
    EXPECT_EQ(model.barRect(0, 1), QRect(35, 25, 13, 10));
    EXPECT_EQ(model.barRect(1, 1), QRect(48, 35, 12, 10));
    EXPECT_TRUE(model.barRect(0, 0).isEmpty());
    model.setKind(ChartKind::StackedBars);
    model.setValue(0, 2, -5);
    model.setValue(1, 2, -10);
    EXPECT_EQ(model.barRect(0, 2), QRect(60, 35, 25, 5));
    EXPECT_EQ(model.barRect(1, 2), QRect(60, 40, 25, 10));
    model.setValue(0, 3, 10);
    model.setValue(1, 3, 0);
    // Slot 3 spans pixels 85 to 110, centre 97.5. Series 0 reaches 10, which is row 35 - 10 = 25,
    // and the empty segment of series 1 is placed there.
    EXPECT_EQ(model.pointPixel(1, 3), QPointF(97.5, 25)) << "a 0 sits on top of the stack, its label too";
}

TEST(ChartModel, GridTicksStayFinite)
{
    struct Case { AxisScale scale; int major; int minor; };
    // A count is the whole steps in the span plus one: 100 / 10 + 1 = 11. Above 1000 the grid is
    // dropped, not shortened: step 0.1 gives 1001 ticks and so 0, while 0.1001 gives 1000. The
    // tiny step would give about 1e302, far too many for an int. Ticks start at the minimum, so
    // -95..5 has 11 of them, where multiples of ten would be only 10.
    const std::vector<Case> cases = {
        {{0, 100, 10, 5}, 11, 21},
        {{0, 100, 0, -5}, 0, 0},                 // a step of 0 or below draws no grid
        {{0, 100, 0.1, 0.1001}, 0, 1000},        // 1001 ticks are too many, 1000 are not
        {{0, 100, 1e-300, 1e-300}, 0, 0},
        {{100, 0, 10, 10}, 0, 0},                // reversed ends
        {{-95, 5, 10, 10}, 11, 11},
        {{0, 1, 0.1, 0.1}, 11, 11},              // a step a rounding error short still reaches the end
    };
    for (const Case& c : cases) {
        ChartModel model;
        model.setAxisScale(AxisId::Amplitude, c.scale);
        EXPECT_EQ(model.majorTickCount(AxisId::Amplitude), c.major) << c.scale.majorStep;
        EXPECT_EQ(model.minorTickCount(AxisId::Amplitude), c.minor) << c.scale.minorStep;
    }
    ChartModel model;
    model.setAxisScale(AxisId::X, {0, 10, 1, 1});
    model.setAxisScale(AxisId::X, {kNaN, 10, 1, 1});
    model.setAxisScale(AxisId::X, {0, kInf, 1, 1});
    // Had the NaN been stored, this comparison would fail, as NaN is unequal to everything.
    EXPECT_EQ(model.axisScale(AxisId::X), (AxisScale{0, 10, 1, 1})) << "a non-finite scale is ignored";
}

TEST(ChartModel, BandsRunFromTheLowerToTheHigherEnd)
{
    ChartModel model;
    SetUpGrid(model);
    model.setColourBandCount(5);
    model.setColourBand(0, {10, 30, 0xFFFFFF9F});
    model.setColourBand(1, {30, 10, 0xFFFFFF9F});
    model.setColourBand(2, {40, 100, 0xFFFFFF9F});
    model.setColourBand(3, {kNaN, 10, 0xFFFFFF9F});
    model.setColourBand(4, {200, 300, 0xFFFFFF9F});
    // Amplitudes 30 and 10 lie at rows 30 and 50, and a band includes both, hence 21 rows. A bar
    // over the same range would be one row shorter.
    EXPECT_EQ(model.bandRect(0), QRect(10, 30, 101, 21));
    EXPECT_EQ(model.bandRect(1), model.bandRect(0));
    // The band would reach from row 20 up to row -40; the part inside the plot is rows 10 to 20,
    // which is 11.
    EXPECT_EQ(model.bandRect(2), QRect(10, 10, 101, 11)) << "cut at the plot's top";
    EXPECT_TRUE(model.bandRect(3).isEmpty());
    EXPECT_TRUE(model.bandRect(4).isEmpty());
    // Index 5 is one past the last band and reads as empty.
    EXPECT_TRUE(model.bandRect(5).isEmpty());
}

TEST(ChartModel, APieOfNothingDrawsNothing)
{
    struct Case { const char* what; std::vector<double> values; std::size_t slices; };
    const std::vector<Case> cases = {
        {"a lone 0", {0}, 0},
        {"zeros, negatives and hidden values", {0, -3, kHidden, kNaN}, 0},
        {"one positive among them", {0, -3, 4, kNaN}, 1},
    };
    for (const Case& c : cases) {
        ChartModel model;
        SetUpGrid(model);
        model.setKind(ChartKind::Pie);
        Fill(model, {c.values}, 0.0);
        std::vector<ChartModel::PieSlice> slices;
        model.pieSlices(slices);
        EXPECT_EQ(slices.size(), c.slices) << c.what;
        if (c.slices == 0) {
            EXPECT_EQ(model.hitTest({60, 35}), (ChartHit{kHitPlot, -1, -1})) << c.what;
        } else {
            // Qt counts angles anticlockwise, so a slice running clockwise has a negative span.
            // The only positive value takes the full circle.
            EXPECT_DOUBLE_EQ(slices.front().spanDegrees, -360.0) << c.what;
        }
    }
}

TEST(ChartModel, LabelsShowTheirValueWhereAskedAndNothingForHiddenPoints)
{
    ChartModel model;
    SetUpGrid(model);
    // Fill resizes the model and sets the values, so the labels are set after the points exist.
    Fill(model, {{-40.5, 12, kHidden, 3}}, 0.0);
    model.setPointLabel(0, 0, QStringLiteral("%v dBm"));
    model.setPointLabel(0, 1, QStringLiteral("12 devices"));
    model.setPointLabel(0, 2, QStringLiteral("%v"));
    // The %v in a label is replaced by the point's value; text without it is shown as it stands.
    EXPECT_EQ(model.shownLabel(0, 0), QStringLiteral("-40.5 dBm"));
    EXPECT_EQ(model.shownLabel(0, 1), QStringLiteral("12 devices"));
    EXPECT_EQ(model.shownLabel(0, 2), QString()) << "hidden";
    EXPECT_EQ(model.shownLabel(0, 3), QString()) << "a line point without a label shows none";
    model.setKind(ChartKind::Pie);
    EXPECT_EQ(model.shownLabel(0, 3), QStringLiteral("3")) << "a slice shows the chart's format";
    model.setPointLabelFormat(QString());
    EXPECT_EQ(model.shownLabel(0, 3), QString());
}

TEST(ChartModel, ColorRefsBecomeOpaqueRgb)
{
    struct Case { std::uint32_t colorRef; QColor rgb; };
    // The lowest byte is red and the third one blue: 0xFF8000 has red 0x00, green 0x80 and blue
    // 0xFF. The top byte is dropped, so 0xAB123456 comes out opaque.
    const std::vector<Case> cases = {
        {0xFF8000, QColor(0, 128, 255)}, {0x0000FF, QColor(255, 0, 0)}, {0x80FF80, QColor(128, 255, 128)},
        {0xBBC1C6, QColor(0xC6, 0xC1, 0xBB)}, {0x000000, QColor(0, 0, 0)}, {0xAB123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QColor::fromRgba(FromColorRef(c.colorRef)), c.rgb) << std::hex << c.colorRef;
}

TEST(ChartModel, ABlockOfChangesReachesTheListenerOnce)
{
    ChartModel model;
    std::vector<unsigned> notices;
    model.setChangeListener([&](unsigned changes) { notices.push_back(changes); });
    model.setSeriesCount(2);
    model.setPointCount(100);
    EXPECT_EQ(notices.size(), 2u) << "outside a block each change notifies";

    notices.clear();
    model.begin();
    for (int point = 0; point < 100; ++point)
        model.setValue(1, point, point);
    model.begin();  // blocks nest
    model.setAxisScale(AxisId::Amplitude, {0, 100, 10, 10});
    model.commit();
    EXPECT_TRUE(notices.empty());
    model.commit();
    ASSERT_EQ(notices.size(), 1u);
    // The notice carries the kinds of all changes in the block joined by OR: data from the hundred
    // values, layer from the axis. The inner commit only closed its own level.
    EXPECT_EQ(notices[0], ChartModel::kChangeData | ChartModel::kChangeLayer);

    notices.clear();
    model.begin();
    model.commit();
    EXPECT_EQ(notices, std::vector<unsigned>{ChartModel::kChangeData}) << "a commit of nothing redraws";
    model.commit();  // without a begin
    // A commit without a begin still notifies and does not upset the nesting.
    EXPECT_EQ(notices.size(), 2u);
}

TEST(ChartModel, IndexesOutsideTheModelChangeNothing)
{
    ChartModel model;
    SetUpGrid(model);
    Fill(model, {{1, 2, 3}}, 0.0);
    int notices = 0;
    // The listener is attached after the set-up, so only the calls below are counted.
    model.setChangeListener([&](unsigned) { ++notices; });
    model.setValue(1, 0, 9);
    model.setValue(0, 3, 9);
    model.setValue(-1, -1, 9);
    model.setXValue(0, 7, 9);
    model.setSeriesColour(4, 0xFF00FF00);
    model.setSeriesVisible(-2, false);
    model.setPointColour(0, 9, 0xFF00FF00);
    model.setPointLabel(2, 0, QStringLiteral("x"));
    model.setTickLabel(AxisId::X, -1, QStringLiteral("x"));
    model.setTickLabel(AxisId::X, ChartModel::kMaxTicks + 1, QStringLiteral("x"));
    // No constant lines or bands were created here, so even index 0 is outside.
    model.setConstantLine(0, {});
    model.setColourBand(0, {});
    model.setOverlayText(ChartModel::kOverlayTexts, QStringLiteral("x"));
    model.showShape(0, {1, 1}, 0xFF000000);
    model.hideAnnotation(-1);
    model.setSeriesCount(-1);
    model.setPointCount(ChartModel::kMaxPoints + 1);
    model.setSeriesCount(ChartModel::kMaxSeries);  // with 3 points: within the cell limit
    model.setSeriesCount(1);
    EXPECT_EQ(notices, 2) << "only the two valid resizes";
    EXPECT_EQ(model.value(0, 0), 1);
    // Reading outside the model is allowed too and gives a neutral answer: hidden, no colour, not
    // visible or no text.
    EXPECT_EQ(model.value(5, 5), kHidden);
    EXPECT_EQ(model.seriesColour(4), kNoColour);
    EXPECT_FALSE(model.isSeriesVisible(4));
    EXPECT_EQ(model.pointCount(), 3);
    EXPECT_EQ(model.tickLabel(AxisId::X, -1), QString());
}

TEST(ChartModel, ResizingKeepsThePointsThatRemain)
{
    ChartModel model;
    Fill(model, {{1, 2, 3}}, 0.0);
    model.setPointColour(0, 1, 0xFF112233);
    model.setPointLabel(0, 2, QStringLiteral("three"));
    // Points grow first and series second, so values, colours and labels must stay with their
    // series and point through both.
    model.setPointCount(5);
    model.setSeriesCount(2);
    EXPECT_EQ(model.value(0, 2), 3);
    EXPECT_EQ(model.pointColour(0, 1), 0xFF112233u);
    EXPECT_EQ(model.pointLabel(0, 2), QStringLiteral("three"));
    EXPECT_EQ(model.value(0, 4), kHidden) << "new points are hidden";
    EXPECT_EQ(model.xValue(1, 4), 4) << "with their index as X value";
    EXPECT_TRUE(model.isSeriesVisible(1));
    model.setPointCount(2);
    EXPECT_EQ(model.value(0, 1), 2);
    // Point 2 is now outside the model, so its old 3 can no longer be read.
    EXPECT_EQ(model.value(0, 2), kHidden);
}

TEST(ChartModel, LinesAreDrawnByRankThenInSeriesOrder)
{
    ChartModel model;
    model.setSeriesCount(4);
    EXPECT_EQ(model.seriesDrawOrder(), (std::vector<int>{0, 1, 2, 3}));
    model.setSeriesDrawRank(0, 2);
    model.setSeriesDrawRank(2, 1);
    model.setSeriesDrawRank(7, 5);  // outside the model: nothing
    // The ranks are 2, 0, 1, 0. Series 1 and 3 tie at 0 and keep their index order, then come
    // series 2 and series 0.
    EXPECT_EQ(model.seriesDrawOrder(), (std::vector<int>{1, 3, 2, 0})) << "the highest rank last, on top";
    model.setSeriesCount(5);
    EXPECT_EQ(model.seriesDrawRank(4), 0) << "a new series";
    // Series 4 joins the others of rank 0 behind series 3, and so is drawn below series 2 and 0.
    EXPECT_EQ(model.seriesDrawOrder(), (std::vector<int>{1, 3, 4, 2, 0}));
}

}  // namespace
