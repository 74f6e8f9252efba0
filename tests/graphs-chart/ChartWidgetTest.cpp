// The chart widget with real events and its own pictures: where things land, what lies on top
// of what, what the mouse reports, and how often the cached layer is drawn.
#include "common/EventCounter.h"
#include "common/TestPictures.h"

#include "ChartFixture.h"
#include "ui/chart/ChartWidget.h"

#include <QEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace chart;
using test_pictures::HasColor;

namespace {

// Draws a small chart widget into pictures and compares exact pixels, so the expected rectangles
// follow from the plot geometry the fixture sets up. The tests change the chart through the model
// the widget owns, mostly with the fixture's line helper, then take a picture or a grab and look
// for pure colours in it. Others show the widget and send it mouse events, or count layer builds
// and paint events. Because colours are matched exactly, the plot position, the axis ranges and
// the expected numbers have to change together.
constexpr Argb kOuter = 0xFFC0C0C0;
constexpr Argb kPlot = 0xFFFFFFFF;
// The top byte is alpha. Pixels read from an opaque picture come back with alpha 0xFF, so a
// constant without it would never match.
constexpr Argb kBlue = 0xFF0000FF;
constexpr Argb kRed = 0xFFFF0000;
constexpr Argb kGreen = 0xFF00C000;
constexpr Argb kYellow = 0xFFFFFF9F;

// Bridges the two colour forms used here: ColourBox compares raw values, while the shared picture
// helpers take a QColor.
QColor Colour(Argb argb)
{
    return QColor::fromRgba(argb);
}

// Bounding box of the pixels of exactly that colour within `area`.
QRect ColourBox(const QImage& image, Argb colour, const QRect& area)
{
    // Starts null, and uniting a null rectangle with a pixel gives just that pixel. With no match
    // it stays equal to QRect(), which the gap test relies on.
    QRect box;
    // Keeps the pixel reads within the image. When the area misses the image the result is empty,
    // with its bottom above its top, so the loops don't run.
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (image.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// A 211 x 131 chart whose plot lies at (10, 10), 201 x 101 pixels, without grid: a point
// (x, value) of X 0..200 and amplitude 0..100 lands on pixel (10 + x, 110 - value).
struct ChartWidgetTest : ::testing::Test
{
    ChartWidgetTest()
    {
        // The margins take 10 pixels left, 0 right, 10 above and 20 below: 211 - 10 = 201 columns
        // and 131 - 30 = 101 rows. One pixel then stands for one unit on both axes, which lets the
        // tests read values off as pixels.
        widget.resize(211, 131);
        ChartModel& model = widget.model();
        model.setMargins({10, 0, 10, 20});
        model.setAxisScale(AxisId::X, {0, 200, 0, 0});
        model.setAxisScale(AxisId::Amplitude, {0, 100, 0, 0});
        model.setOuterBackground(kOuter);
        model.setPlotBackground(kPlot);
    }

    // A horizontal line at `value`: points every 10 along X, some of them replaced.
    void Line(double value, const std::vector<std::pair<int, double>>& replaced = {})
    {
        ChartModel& model = widget.model();
        // Everything up to the commit is one batch. It also resets the series and point counts, so
        // a test that wants other counts has to set them after calling this.
        model.begin();
        model.setSeriesCount(1);
        model.setPointCount(21);
        model.setSeriesColour(0, kBlue);
        for (int point = 0; point < 21; ++point) {
            model.setXValue(0, point, point * 10.0);
            model.setValue(0, point, value);
        }
        // Runs after the plain values are in place, so a replaced point overrides its value but
        // keeps its X position.
        for (const auto& [point, shown] : replaced)
            model.setValue(0, point, shown);
        model.commit();
    }

    QRect Plot() const { return widget.model().plotRect(); }
    // Covers (11, 11) to (209, 109), 199 x 99 pixels. Searches for ink use it because the frame
    // itself would count as ink.
    QRect Inside() const { return Plot().adjusted(1, 1, -1, -1); }  // within the frame

    // GoogleTest builds a new fixture for each test, so model settings, hooks and layer counts
    // don't carry over from one test to the next.
    ChartWidget widget;
};

TEST_F(ChartWidgetTest, AConstantLineLiesOnItsPixelRowWithItsLabelAbove)
{
    widget.model().setConstantLineCount(1);
    widget.model().setConstantLine(0, {40.0, kRed, 1, false, QStringLiteral("alert")});
    const QImage picture = test_pictures::Picture(widget, chart_test::kPictureArea, QStringLiteral("widget-constant-line"));
    // Value 40 lands on row 110 - 40 = 70. The search begins two rows higher and runs to the
    // plot's bottom, so a thicker or displaced line would change the box.
    EXPECT_EQ(ColourBox(picture, kRed, QRect(11, 68, 199, 42)), QRect(11, 70, 199, 1));
    // Rows 11 to 69, ending just above the line so that its own pixels aren't taken for the label.
    const QRect label = test_pictures::InkBox(picture, Colour(kPlot), QRect(11, 11, 199, 59));
    EXPECT_FALSE(label.isEmpty());
    EXPECT_GT(label.left(), 150) << "at the right end";
    EXPECT_LT(label.bottom(), 70) << "above the line";
}

TEST_F(ChartWidgetTest, ABandLiesBehindTheSeries)
{
    widget.model().setColourBandCount(1);
    // The higher end comes first here, while the render test gives the lower one first; both
    // orders have to work.
    widget.model().setColourBand(0, {60, 20, kYellow});
    Line(40);
    const QImage picture = test_pictures::Picture(widget, chart_test::kPictureArea, QStringLiteral("widget-band"));
    // 60 maps to row 50 and 20 to row 90, both included, hence 41 rows. The series crosses at row
    // 70 without changing this bounding box.
    EXPECT_EQ(ColourBox(picture, kYellow, Inside()), QRect(11, 50, 199, 41));
    EXPECT_EQ(picture.pixel(100, 70), kBlue) << "the series over the band";
    EXPECT_EQ(picture.pixel(100, 60), kYellow);
    // Rows 49 and 91 are the first ones beyond either end of the band.
    EXPECT_EQ(picture.pixel(100, 49), kPlot);
    EXPECT_EQ(picture.pixel(100, 91), kPlot);
}

TEST_F(ChartWidgetTest, AHiddenPointLeavesAGapAndNothingAtTheAxis)
{
    // Points 5, 10 and 15 (x 50, 100, 150) are NaN, hidden and minus infinity.
    Line(50, {{5, std::numeric_limits<double>::quiet_NaN()}, {10, kHidden}, {15, -std::numeric_limits<double>::infinity()}});
    const QImage picture = test_pictures::Picture(widget, chart_test::kPictureArea, QStringLiteral("widget-gaps"));
    // Point 5 lies at column 60, between its neighbours at columns 50 and 70. Losing it removes
    // both adjoining segments, which leaves columns 51 to 69 empty: 19 columns from 51.
    for (const int gapFrom : {51, 101, 151}) {
        EXPECT_EQ(ColourBox(picture, kBlue, QRect(gapFrom, 11, 19, 99)), QRect()) << "gap from column " << gapFrom;
        // The neighbouring points themselves, at columns 50 and 70 for the first gap, still have
        // to be drawn.
        EXPECT_EQ(picture.pixel(gapFrom - 1, 60), kBlue);
        EXPECT_EQ(picture.pixel(gapFrom + 19, 60), kBlue);
    }
    // A missing value treated as a number could pull the line towards the axis; a box one row high
    // rules that out.
    EXPECT_EQ(ColourBox(picture, kBlue, QRect(0, 0, 211, 131)).height(), 1) << "only row 60 holds the series";
}

TEST_F(ChartWidgetTest, ABarIsCentredInItsSlotWithItsLabelUnderIt)
{
    ChartModel& model = widget.model();
    model.setKind(ChartKind::Bars);
    model.setAxisScale(AxisId::X, {0, 4, 1, 1});  // slots of 50 pixels, grid lines on their edges
    model.setTickLabel(AxisId::X, 2, QStringLiteral("ch 11"));
    // Used for the series and its colour. It sets 21 points, so the smaller count has to come
    // after it.
    Line(0);
    model.setPointCount(4);
    for (int point = 0; point < 4; ++point)
        model.setValue(0, point, 20.0 + point * 20.0);
    const QImage picture = test_pictures::Picture(widget, chart_test::kPictureArea, QStringLiteral("widget-bars"));
    // Slot 2 spans pixels 110 to 160.
    const QRect bar = ColourBox(picture, kBlue, QRect(111, 11, 49, 99));
    // Point 2 has the value 60, so the bar fills rows 50 to 109, just above the frame at row 110.
    // Its 25 columns are half of the 50 pixel slot.
    EXPECT_EQ(bar, QRect(123, 50, 25, 60));
    // The middle of slot 2 is X 2.5, pixel 135. A bar 25 pixels wide can't be centred on it
    // exactly: 123 + 12.5 = 135.5, hence the half pixel allowed.
    EXPECT_NEAR(bar.left() + bar.width() / 2.0, model.xToPixel(2.5), 0.5);
    // Searches the margin under slot 2 only. The label belongs to tick 2, whose grid line is at
    // the slot's left edge, yet it has to be centred at 135 like the bar.
    const QRect label = test_pictures::InkBox(picture, Colour(kOuter), QRect(110, 112, 51, 19));
    EXPECT_FALSE(label.isEmpty());
    EXPECT_NEAR(label.left() + label.width() / 2.0, 135.0, 3.0);
}

TEST_F(ChartWidgetTest, OverlayTextTwoShowsOverThePlotUntilCleared)
{
    widget.model().setOverlayText(2, QStringLiteral("No channel is monitored"));
    const QImage shown = test_pictures::Picture(widget, chart_test::kPictureArea, QStringLiteral("widget-overlay-text"));
    const QRect ink = test_pictures::InkBox(shown, Colour(kPlot), Inside());
    // Stops here when nothing was drawn, since the centre of an empty box would mean nothing.
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), Plot().center().x(), 3);
    EXPECT_NEAR(ink.center().y(), Plot().center().y(), 3);
    widget.model().setOverlayText(2, QString());
    const QImage cleared = test_pictures::Picture(widget, chart_test::kPictureArea, QStringLiteral("widget-overlay-cleared"));
    EXPECT_TRUE(test_pictures::InkBox(cleared, Colour(kPlot), Inside()).isEmpty());
}

TEST_F(ChartWidgetTest, AnnotationItemsShowWherePlaced)
{
    ChartModel& model = widget.model();
    const int shape = model.addAnnotation();
    const int box = model.addAnnotation();
    // Annotation positions are widget pixels of the top left corner, not axis values, as the
    // expected boxes show.
    model.showShape(shape, {50, 40}, kGreen);
    model.showTextBox(box, {20, 80}, kRed, QStringLiteral("-42 dBm"));
    QImage picture = test_pictures::Picture(widget, chart_test::kPictureArea, QStringLiteral("widget-annotations"));
    EXPECT_EQ(ColourBox(picture, kGreen, picture.rect()), QRect(50, 40, kShapeSize, kShapeSize));
    const QRect text = ColourBox(picture, kRed, picture.rect());
    // Also fails when no red was found, because QRect::contains returns false for a null
    // rectangle.
    EXPECT_TRUE(QRect(20, 80, kTextBoxWidth, kTextBoxHeight).contains(text)) << "inside its box";
    EXPECT_GT(text.height(), 8) << "13.4 points";

    model.moveAnnotation(shape, {100, 60});
    // Only the text box is hidden; the moved shape is expected to stay, so the two items are
    // handled independently.
    model.hideAnnotation(box);
    picture = test_pictures::Picture(widget, chart_test::kPictureArea, QStringLiteral("widget-annotation-moved"));
    EXPECT_EQ(ColourBox(picture, kGreen, picture.rect()), QRect(100, 60, kShapeSize, kShapeSize));
    EXPECT_FALSE(HasColor(picture, Colour(kRed), picture.rect()));
}

TEST_F(ChartWidgetTest, ClicksReportTheSeriesAndPointUnderTheMouse)
{
    ChartModel& model = widget.model();
    model.setKind(ChartKind::StackedBars);
    model.setAxisScale(AxisId::X, {0, 4, 1, 1});
    model.setSeriesCount(2);
    model.setPointCount(4);
    // Each stack is 50 high: 20 from series 0 at the bottom and 30 from series 1 above it.
    for (int point = 0; point < 4; ++point) {
        model.setValue(0, point, 20);
        model.setValue(1, point, 30);
    }
    widget.show();
    // Real mouse events need a window on screen, so the test waits for it before sending any.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QSignalSpy clicks(&widget, &ChartWidget::clicked);
    QSignalSpy rightClicks(&widget, &ChartWidget::rightClicked);
    QSignalSpy downs(&widget, &ChartWidget::buttonDown);
    QSignalSpy ups(&widget, &ChartWidget::buttonUp);
    QSignalSpy moves(&widget, &ChartWidget::mouseMoved);

    // Slot 1 spans pixels 60 to 110; series 0 fills rows 90-109, series 1 rows 60-89.
    struct Case { QPoint at; int series; int point; };
    // Two hits in slot 1, one in slot 2, then a point in the plot above the stack and one outside
    // the plot. Both misses report -1 for series and point.
    const std::vector<Case> cases = {{{85, 100}, 0, 1}, {{85, 70}, 1, 1}, {{135, 95}, 0, 2}, {{85, 40}, -1, -1}, {{5, 5}, -1, -1}};
    for (const Case& c : cases) {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, c.at);
        ASSERT_FALSE(clicks.isEmpty());
        // Taking the signal out empties the spy, so the check in the next round can't pass on an
        // old click.
        EXPECT_EQ(clicks.takeLast(), (QList<QVariant>{c.at.x(), c.at.y(), c.series, c.point}));
        QTest::mouseClick(&widget, Qt::RightButton, {}, c.at);
        ASSERT_FALSE(rightClicks.isEmpty());
        EXPECT_EQ(rightClicks.takeLast(), (QList<QVariant>{c.at.x(), c.at.y(), c.series, c.point}));
    }
    EXPECT_EQ(downs.size(), 5) << "left presses only";
    EXPECT_EQ(ups.size(), 5);
    // A release carries only the position, here that of the last case, without series or point.
    EXPECT_EQ(ups.last(), (QList<QVariant>{5, 5}));

    // No button is held, so this needs the widget to report plain hovering too.
    QTest::mouseMove(&widget, QPoint(120, 50));
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.last(), (QList<QVariant>{120, 50}));
}

TEST_F(ChartWidgetTest, HooksRunAfterTheSeriesInOrderAndOverlaysAfterThem)
{
    Line(50);  // row 60
    std::vector<int> calls;
    widget.setPaintedHook([&](QPainter& painter, const ChartModel& model) {
        calls.push_back(1);
        // The two hooks' rectangles overlap in columns 70 to 89. Each pixel read below thus has a
        // known set of layers under it, all on the series' row 60.
        painter.fillRect(QRect(50, 50, 40, 20), Colour(kRed));
        EXPECT_EQ(model.value(0, 0), 50);
    });
    widget.setPaintedOverHook([&](QPainter& painter, const ChartModel&) {
        calls.push_back(2);
        painter.fillRect(QRect(70, 55, 40, 10), Colour(kGreen));
    });
    const int shape = widget.model().addAnnotation();
    widget.model().showShape(shape, {100, 56}, kYellow);
    const QImage picture = test_pictures::Picture(widget, chart_test::kPictureArea, QStringLiteral("widget-hooks"));
    // Also shows that taking one picture runs each hook exactly once.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(picture.pixel(60, 60), kRed) << "the first hook over the series";
    EXPECT_EQ(picture.pixel(80, 60), kGreen) << "the second over the first";
    // Column 102 lies in the second hook's rectangle, which ends at 109, and in the shape that
    // starts at 100.
    EXPECT_EQ(picture.pixel(102, 60), kYellow) << "annotations over the hooks";
    EXPECT_EQ(picture.pixel(40, 60), kBlue);
}

TEST_F(ChartWidgetTest, AScreenReaderIsToldWhatThePictureDrewOfTheData)
{
    // A line's shown points, a hidden one left out.
    Line(50, {{10, kHidden}});
    (void)widget.grab();
    // The fixture line has 21 points and one is hidden. The text is read after a grab because it
    // tells what was drawn.
    EXPECT_EQ(widget.accessibleDescription(), QStringLiteral("20 points drawn"));

    // Bars: one of value 0 fills no pixel; the marks a hook draws are counted beside them.
    ChartModel& model = widget.model();
    model.setKind(ChartKind::Bars);
    model.setAxisScale(AxisId::X, {0, 4, 1, 1});
    model.setPointCount(4);
    for (int point = 0; point < 4; ++point)
        model.setValue(0, point, point * 20.0);
    widget.setHookMarksCounter([] { return 5; });
    (void)widget.grab();
    // The values are 0, 20, 40 and 60, so three bars have a height. The 5 comes straight from the
    // counter set above.
    EXPECT_EQ(widget.accessibleDescription(), QStringLiteral("3 bars drawn, 5 marks drawn"));

    // No data: the chart's own words in their place, as the picture shows them.
    model.setSeriesVisible(0, false);
    // An empty function removes the counter; its 5 marks would otherwise still count as something
    // drawn.
    widget.setHookMarksCounter({});
    model.setOverlayText(2, QStringLiteral("No channel is monitored"));
    (void)widget.grab();
    EXPECT_EQ(widget.accessibleDescription(), QStringLiteral("No data drawn: No channel is monitored"));
}

TEST_F(ChartWidgetTest, RenderDrawsWhatGrabShows)
{
    ChartModel& model = widget.model();
    model.setAxisScale(AxisId::Amplitude, {0, 100, 20, 10});
    model.setAxisScale(AxisId::X, {0, 200, 50, 25});
    // Tick labels go by tick index: tick 5 in steps of 20 is 100, and so is tick 2 in steps of 50.
    model.setTickLabel(AxisId::Amplitude, 5, QStringLiteral("100"));
    model.setTickLabel(AxisId::X, 2, QStringLiteral("100"));
    model.setColourBandCount(1);
    model.setColourBand(0, {70, 90, kYellow});
    model.setConstantLineCount(1);
    model.setConstantLine(0, {30, kRed, 2, true, QStringLiteral("alert")});
    Line(45, {{4, kHidden}});
    model.setPointLabel(0, 8, QStringLiteral("%v"));
    model.setOverlayText(1, QStringLiteral("Paused"));
    model.showTextBox(model.addAnnotation(), {120, 20}, kGreen, QStringLiteral("marker"));
    widget.setPaintedOverHook([](QPainter& painter, const ChartModel&) { painter.drawLine(20, 20, 60, 100); });

    const QImage grabbed = test_pictures::Picture(widget, chart_test::kPictureArea, QStringLiteral("widget-render"));
    QImage rendered(widget.size(), QImage::Format_RGB32);
    // An area the render call left unpainted would stay black instead of taking the chart's
    // colours.
    rendered.fill(Qt::black);
    {
        // The inner block ends the painter before the image is compared.
        QPainter painter(&rendered);
        widget.render(painter, widget.rect());
    }
    EXPECT_EQ(rendered, grabbed);

    // Into a part of a larger picture: the same pixels there, nothing outside.
    QImage larger(widget.width() + 40, widget.height() + 30, QImage::Format_RGB32);
    // With the offset (25, 10) a black border remains on all four sides: 25 left, 15 right, 10
    // above and 20 below.
    larger.fill(Qt::black);
    {
        QPainter painter(&larger);
        widget.render(painter, widget.rect().translated(25, 10));
    }
    EXPECT_EQ(larger.copy(widget.rect().translated(25, 10)), grabbed);
    // The pixel diagonally next to the chart's top left corner.
    EXPECT_EQ(larger.pixel(24, 9), 0xFF000000u);
}

TEST_F(ChartWidgetTest, TheCachedLayerIsDrawnOnlyWhenItChanges)
{
    Line(50);
    test_pictures::Picture(widget, chart_test::kPictureArea, QStringLiteral("widget-layer"));
    // The count is taken after a first picture, so the layer already exists and only later builds
    // are measured.
    const int builds = widget.layerBuilds();

    // Device pixel ratio 2: drawn once at that ratio, then reused.
    QImage sharp(widget.size() * 2, QImage::Format_RGB32);
    sharp.setDevicePixelRatio(2.0);
    for (int frame = 0; frame < 2; ++frame) {
        QPainter painter(&sharp);
        widget.render(painter, widget.rect());
    }
    EXPECT_EQ(widget.layerBuilds(), builds + 1);
    test_pictures::Save(sharp, chart_test::kPictureArea, QStringLiteral("widget-layer-ratio-2"));
    // Image pixels are device pixels, so the series' logical point (100, 60) is read at twice both
    // coordinates.
    EXPECT_EQ(sharp.pixel(2 * 100, 2 * 60), kBlue);

    // Back at ratio 1 once; new data leave the layer alone; an axis change redraws it.
    widget.grab();
    // One layer is kept, for the latest ratio, so going back costs a build. A grab uses the ratio
    // of the widget's screen, so the count assumes a screen at ratio 1.
    EXPECT_EQ(widget.layerBuilds(), builds + 2);
    // Sets the same counts, colour and X positions again with other values; none of these may cost
    // a build.
    Line(60);
    widget.grab();
    EXPECT_EQ(widget.layerBuilds(), builds + 2);
    widget.model().setAxisScale(AxisId::Amplitude, {0, 200, 0, 0});
    widget.grab();
    EXPECT_EQ(widget.layerBuilds(), builds + 3);
}

TEST_F(ChartWidgetTest, ABurstOfCommitsIsOneRepaint)
{
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // Delivers the paints caused by showing the window before the counter exists, so that they
    // aren't counted.
    QCoreApplication::processEvents();
    test_events::EventCounter events(&widget);
    for (int frame = 0; frame < 20; ++frame)
        Line(frame);
    QCoreApplication::processEvents();
    // Each commit only asks for an update. Nothing is processed within the loop, so the 20
    // requests merge into a single paint event.
    EXPECT_EQ(events.Count(QEvent::Paint), 1);
}

}  // namespace
