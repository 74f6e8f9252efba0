// The level meter and the rotated caption offscreen: the bars' colours at three levels, the peak
// mark, and the caption centred on its height after a resize (pictures in pictures/views-finder).
#include "FinderReadings.h"
#include "common/TestPictures.h"
#include "finder/FinderChart.h"
#include "finder/FinderState.h"
#include "finder/ui/CLevelMeter_LumerDirFinder.h"
#include "finder/ui/CRotatedLabel.h"
#include "ui/chart/ChartWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const QString kArea = QStringLiteral("views-finder");

// The middle of bar b counted from the bottom.
QPoint BarCentre(int bar)
{
    // Bars repeat every 5 pixels and the topmost starts at y = 9, so y shrinks as the bar number
    // grows. The last + 1 steps from a bar's first row to its middle; column 87 lies inside the
    // bars.
    return {87, 9 + 5 * (LevelMeterModel::kBarCount - 1 - bar) + 1};
}

TEST(FinderWidgets, MeterBarsAtThreeLevels)
{
    struct Case {
        int level;
        const char* picture;
        QColor zone;
        // Bars stand for 2 dBm each, counted from -120: -90 gives (-90 + 120) / 2 = 15, -60 gives
        // 30 and -10 gives 55.
        int topLit;
    };
    const std::vector<Case> cases = {
        {-90, "meter-low", QColor(0, 250, 0), 15},
        {-60, "meter-middle", QColor(254, 254, 0), 30},
        {-10, "meter-high", QColor(250, 0, 0), 55},
    };
    for (const Case& c : cases) {
        CLevelMeter_LumerDirFinder meter;
        EXPECT_EQ(meter.size(), CLevelMeter_LumerDirFinder::GetSize());
        // The peak is set before the level, because the -10 case expects a level above it to lift
        // the mark from bar 50 to bar 55.
        meter.SetPeak(-20);
        EXPECT_EQ(meter.SetLevel(c.level), c.zone) << c.level;
        const QImage image = test_pictures::Picture(meter, kArea, QString::fromLatin1(c.picture));
        EXPECT_EQ(image.pixelColor(BarCentre(c.topLit)), c.zone) << c.level;
        // The bar just above the topmost lit one must still be grey, which catches a rounding
        // error of one bar.
        EXPECT_EQ(image.pixelColor(BarCentre(c.topLit + 1)), QColor(0xA8, 0xA8, 0xA8)) << c.level;
        // The bottom bar stays green even at -10, so bars take the colour of their own zone and
        // not the one that SetLevel returned.
        EXPECT_EQ(image.pixelColor(BarCentre(0)), QColor(0, 250, 0));
        // The peak mark's frame, outside the bar column: -20 dBm (bar 50) unless the level rose above.
        const int peakBar = (std::max(-20, c.level) + 120) / 2;
        // The mark's frame starts one row above the first row of its bar, hence - 1 here against +
        // 1 in BarCentre.
        const int peakTop = 9 + 5 * (LevelMeterModel::kBarCount - 1 - peakBar) - 1;
        EXPECT_EQ(image.pixelColor(71, peakTop), QColor(Qt::black)) << c.level;
        EXPECT_EQ(image.pixelColor(0, 0), QColor(0xA8, 0xA8, 0xA8));
        EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    }
}

TEST(FinderWidgets, RotatedCaptionStaysCentred)
{
    CRotatedLabel label(QStringLiteral("Signal level (dBm)"));
    // The label has to paint its own white background, since the ink box below is measured against
    // white.
    label.setAutoFillBackground(true);
    label.setPalette(QPalette(Qt::white));
    // The same label serves both heights, so a caption position kept from the first size would
    // fail at 360.
    for (const int height : {200, 360}) {
        label.resize(24, height);
        const QImage image =
            test_pictures::Picture(label, kArea, QStringLiteral("caption-%1").arg(height));
        const QRect ink = test_pictures::InkBox(image, Qt::white, image.rect());
        ASSERT_TRUE(ink.isValid()) << height;
        EXPECT_GT(ink.height(), 3 * ink.width()) << "runs upward";
        EXPECT_NEAR(ink.center().y(), height / 2, 4) << height;
    }
}

TEST(FinderWidgets, HistoryChartOfEightMinutes)
{
    // A reading every 2 s for eight minutes, the level swinging between -90 and -50 dBm.
    constexpr std::int64_t kStart = 1'800'000'000;
    FinderState state;
    state.BeginSearch(0, kStart);
    std::int64_t now = kStart;
    // 241 readings cover 480 s. The sine's argument runs from 0 to 12, nearly two full turns, so
    // the level reaches both -50 and -90.
    for (int i = 0; i <= 240; ++i, now += 2) {
        const float level = -70.0f + 20.0f * static_cast<float>(std::sin(i / 20.0));
        state.TakeReadings({findertest::Reading(1, level, 2.0f, now)}, now);
    }
    // The loop steps the time once more after the last reading; going back 2 s puts that reading
    // at 0 on the time axis.
    now -= 2;
    chart::ChartWidget chart;
    // The colour mapping returns each colour unchanged, which the search for green pixels below
    // relies on.
    finderchart::SetUp(chart.model(), [](chart::Argb colour) { return colour; });
    finderchart::ShowHistory(chart.model(), state, now);
    // The 241 readings plus one earlier value make 242; that value lies at -480 - 5 = -485 s.
    EXPECT_EQ(chart.model().pointCount(), 242);
    EXPECT_DOUBLE_EQ(chart.model().xValue(0, 0), -485.0);  // the first kept value, 5 s earlier
    EXPECT_DOUBLE_EQ(chart.model().xValue(0, 241), 0.0);
    chart.resize(456, 220);
    const QImage image = test_pictures::Picture(chart, kArea, QStringLiteral("history"));
    const QRect plot = chart.model().plotRect();
    QRect ink;  // where the green line runs
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
        for (int x = plot.left(); x <= plot.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Grey, black and white have equal channels and cannot pass this test, so grid lines
            // and background of those colours stay out of the box.
            if (pixel.green() > 200 && pixel.red() < 100 && pixel.blue() < 100)
                ink |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_TRUE(ink.isValid());
    // Pixel rows grow downwards, so the highest level, -50, bounds the ink at the top. The 3
    // pixels allow for the line's width and smoothing.
    EXPECT_NEAR(ink.top(), chart.model().yToPixel(-50.0), 3);
    EXPECT_NEAR(ink.bottom(), chart.model().yToPixel(-90.0), 3);
    EXPECT_NEAR(ink.left(), chart.model().xToPixel(-485.0), 3);
    EXPECT_NEAR(ink.right(), chart.model().xToPixel(0.0), 3);
}

}  // namespace
