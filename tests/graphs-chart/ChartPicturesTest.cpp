// Pictures of the chart component as the windows will use it, saved in pictures/graphs-chart/
// for the developer to look at: gapped traces, stacked bars over alert bands, a pie, a
// waterfall across its wrap and a legend with cut texts. Each also checks what it shows.
#include "common/TestPictures.h"

#include "ui/chart/ChartWidget.h"
#include "chart/ui/LegendBlock.h"
#include "chart/ui/WaterfallImage.h"
#include "ChartFixture.h"
#include "ChartScenes.h"
#include "support/ColorRef.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace chart;
using namespace chart_scenes;

namespace {


// Renders charts, a waterfall and a legend, saves each as a picture and then checks a few pixels
// or layout results. Chart data goes in between begin and commit before the picture is taken.
// Sample positions come from the model's own geometry, such as plotRect, barRect and pieCircle, so
// they follow the layout. The waterfall is painted straight onto an image and the legend has no
// chart model. The colours set here are used by the pie; the traces and stacked bars get their
// look from their scene set-up.
void ChartLook(ChartModel& model)
{
    model.setOuterBackground(FromColorRef(0xBBC1C6));
    model.setPlotBackground(0xFFFFFFFF);
}

// With 2048 points on a widget 640 pixels wide, more than three points share each column, so gaps
// have to survive the thinning of the line.
TEST(ChartPictures, GappedTraces)
{
    ChartWidget widget;
    widget.resize(640, 300);
    ChartModel& model = widget.model();
    constexpr int kPoints = 2048;  // more points than pixels
    SetUpTraces(model, kPoints);
    Noise noise;
    model.begin();
    for (int trace = 0; trace < model.seriesCount(); ++trace) {
        const std::vector<double> levels = SpectrumSweep(kPoints, 0, trace, noise);
        for (int point = 0; point < kPoints; ++point)
            model.setValue(trace, point, levels[static_cast<std::size_t>(point)]);
    }
    // Trace 0 loses a stretch and single points; trace 2 ends early.
    for (int point = 700; point < 820; ++point)
        model.setValue(0, point, kHidden);
    // A NaN breaks the trace just as kHidden does at point 1500.
    model.setValue(0, 300, std::nan(""));
    model.setValue(0, 1500, kHidden);
    for (int point = 1700; point < kPoints; ++point)
        model.setValue(2, point, kHidden);
    model.commit();

    const QImage picture = test_pictures::Picture(widget, chart_test::kPictureArea, QStringLiteral("lines-gapped"));
    // Trace 0's colour is missing over its gap and present just before it.
    const QColor trace0 = QColor::fromRgba(model.seriesColour(0));
    // Points 699 and 820 are the last shown before the gap and the first after it. Rounding
    // inwards and leaving one more pixel on each side keeps the line's ends out of the searched
    // area. The gap of 120 points is at most about 37 pixels wide.
    const int gapLeft = static_cast<int>(std::ceil(model.xToPixel(model.xValue(0, 699)))) + 1;
    const int gapRight = static_cast<int>(model.xToPixel(model.xValue(0, 820))) - 1;
    const QRect plot = model.plotRect();
    EXPECT_FALSE(test_pictures::HasColor(picture, trace0, QRect(gapLeft, plot.top(), gapRight - gapLeft, plot.height())));
    // This strip covers the columns 30 to 11 pixels left of the gap's start. It proves that the
    // colour can be found at all, without which the check above would pass on an empty plot.
    EXPECT_TRUE(test_pictures::HasColor(picture, trace0, QRect(gapLeft - 30, plot.top(), 20, plot.height())));
}

TEST(ChartPictures, StackedBarsOverAlertBands)
{
    ChartWidget widget;
    widget.resize(640, 300);
    ChartModel& model = widget.model();
    constexpr int kChannels = 24;
    constexpr int kCategories = 4;
    SetUpStackedBars(model, kChannels, kCategories);
    Noise noise;
    model.begin();
    for (int channel = 0; channel < kChannels; ++channel) {
        double total = 0.0;
        for (int category = 0; category < kCategories; ++category) {
            const double share = CategoryShare(channel, kCategories, noise);
            model.setValue(category, channel, share);
            // A hidden share carries kHidden as its value, which must not be added to the total.
            total += share == kHidden ? 0.0 : share;
        }
        // The total is attached to the last series, whose segment is the top of the stack.
        model.setPointLabel(kCategories - 1, channel, QString::number(total));
    }
    model.commit();

    const QImage picture = test_pictures::Picture(widget, chart_test::kPictureArea, QStringLiteral("stacked-bars-bands"));
    // The bands show between the bars; every drawn segment is in its series' colour.
    const QRect plot = model.plotRect();
    // Two pixels in from the plot's left edge lies before the first bar, so the sample meets bare
    // band at amplitudes 85 and 55.
    EXPECT_EQ(picture.pixel(plot.left() + 2, RoundPixel(model.yToPixel(85))), FromColorRef(0xBCBCFC));
    EXPECT_EQ(picture.pixel(plot.left() + 2, RoundPixel(model.yToPixel(55))), FromColorRef(0x9FFFFF));
    for (int category = 0; category < kCategories; ++category) {
        const QRect bar = model.barRect(category, 0);
        // A category without a segment in this channel has an empty rectangle and so no centre to
        // sample.
        if (!bar.isEmpty()) {
            EXPECT_EQ(picture.pixel(bar.center()), model.seriesColour(category)) << category;
        }
    }
}

TEST(ChartPictures, Pie)
{
    ChartWidget widget;
    widget.resize(320, 240);
    ChartModel& model = widget.model();
    model.begin();
    ChartLook(model);
    model.setKind(ChartKind::Pie);
    model.setMargins({4, 4, 20, 4});
    model.setPointLabelColour(0xFF000000);
    // The 0 keeps its place in the list but gets no slice; the others add up to 27.
    const std::vector<std::pair<double, std::uint32_t>> counts = {
        {12, 0xFF8000}, {5, 0x4080FF}, {0, 0x00FF00}, {7, 0x80FF80}, {2, 0xA000A0}, {1, 0x0080FF}};
    model.setSeriesCount(1);
    model.setPointCount(static_cast<int>(counts.size()));
    for (int point = 0; point < model.pointCount(); ++point) {
        model.setValue(0, point, counts[static_cast<std::size_t>(point)].first);
        model.setPointColour(0, point, FromColorRef(counts[static_cast<std::size_t>(point)].second));
        model.setPointLabel(0, point, QString::number(counts[static_cast<std::size_t>(point)].first));
    }
    model.commit();

    const QImage picture = test_pictures::Picture(widget, chart_test::kPictureArea, QStringLiteral("pie"));
    // Twelve of 27 from twelve o'clock clockwise: the upper right is the first slice's colour.
    const QPointF centre = model.pieCircle().center();
    const double radius = model.pieCircle().width() / 2.0;
    // The first slice spans 12 / 27 of 360, which is 160 degrees clockwise from the top. The
    // sample lies at 45 degrees and about 0.71 of the radius from the centre, well inside it. The
    // hit test on the same pixel shows that drawing and hit testing agree.
    EXPECT_EQ(picture.pixel(QPointF(centre.x() + radius / 2, centre.y() - radius / 2).toPoint()), FromColorRef(0xFF8000));
    EXPECT_EQ(model.hitTest(QPointF(centre.x() + radius / 2, centre.y() - radius / 2).toPoint()), (ChartHit{kHitBar, 0, 0}));
}

TEST(ChartPictures, WaterfallAcrossItsWrap)
{
    constexpr int kBins = 256;
    constexpr int kCapacity = 150;
    const ColourMap map(ColourMap::Codes::PowerDbm, -100, -20, 0xFF000000, 0xFFFFFFFF);
    WaterfallImage waterfall(kBins, kCapacity);
    Noise noise;
    // The 230 sweeps overfill the 150 rows, so the last 80 replace the oldest and sweeps 80 to 229
    // remain. Age counts back from the newest: 229 - 200 = 29 and 229 - 150 = 79.
    for (int sweep = 0; sweep < 230; ++sweep)
        waterfall.addRow(WaterfallSweep(sweep, kBins, noise), map);

    // One pixel per row on the left, stretched to twice the capacity on the right.
    QImage picture(2 * kBins + 30, 2 * kCapacity + 20, QImage::Format_RGB32);
    picture.fill(QColor::fromRgba(FromColorRef(0xBBC1C6)));
    const QRect left(10, 10, kBins, kCapacity);
    const QRect right(kBins + 20, 10, kBins, 2 * kCapacity);
    {
        QPainter painter(&picture);
        waterfall.paint(painter, left);
        waterfall.paint(painter, right);
    }
    EXPECT_TRUE(test_pictures::Save(picture, chart_test::kPictureArea, QStringLiteral("waterfall-wrap")));
    // Sweep 200 (age 29) and sweep 150 (age 79) are the bright ones.
    for (const QRect& target : {left, right}) {
        for (const int age : {29, 79}) {
            int y = target.bottom();
            // Searching upwards by age finds a row at either scale; in the right target each row
            // is two pixels high.
            while (y > target.top() && waterfall.rowAtPixel(target, y) != age)
                --y;
            // Power codes are signed bytes held as unsigned ones, so -20 is passed as 236. It is
            // the upper end of the map's range.
            EXPECT_EQ(picture.pixel(target.left() + 5, y), map.colour(static_cast<std::uint8_t>(-20))) << age;
        }
    }
}

TEST(ChartPictures, LegendCutAtAWord)
{
    LegendBlock legend;
    legend.resize(420, 42);
    legend.setColours(QColor::fromRgba(FromColorRef(0xBBC1C6)), Qt::black);
    legend.setColumnRule({3, 4});
    legend.setEntries({{FromColorRef(0xFF8000), QStringLiteral("Microwave oven interference")},
                       {FromColorRef(0x4080FF), QStringLiteral("Bluetooth headset")},
                       {FromColorRef(0x80FF80), QStringLiteral("In-network access points")},
                       {FromColorRef(0xA000A0), QStringLiteral("Unknown access points")},
                       {FromColorRef(0x0080FF), QStringLiteral("Cordless phone")},
                       {FromColorRef(0x00C0C0), QStringLiteral("Video camera")},
                       {FromColorRef(0x808080), QStringLiteral("Ad-hoc networks")}});
    const QImage picture = test_pictures::Picture(legend, chart_test::kPictureArea, QStringLiteral("legend-cut"));
    // Seven entries fit in three rows only with three columns, each at most 140 of the 420 pixels
    // wide.
    EXPECT_EQ(legend.rowCount(), 3);
    // 0x2026 is the ellipsis character, which marks a text that was cut to fit its column.
    EXPECT_TRUE(legend.shownText(0).endsWith(QChar(0x2026)));
    EXPECT_EQ(picture.height(), 42);
}

}  // namespace
