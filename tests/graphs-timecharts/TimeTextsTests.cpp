// The time charts' texts in a fixed zone (UTC): the clock labels of the X axis, the hover tip
// (the nearer sample, nothing before a trace's first, one header for equal times) and the text
// export as Python's csv module reads it.
#include "TimeChartsTestSupport.h"

#include "chart/ChartModel.h"
#include "charts/TimeSeries.h"
#include "graphs-spectrum/SpectrumTestSupport.h"
#include "ui/ExportFile.h"


#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using timecharts::kNoValue;
using timecharts::PointList;
using timecharts::ValueStyle;
using timetest::kNoon;

class TimeTexts : public ::testing::Test {
protected:
    timetest::UtcClock clock;
};

TEST_F(TimeTexts, TheAxisShowsSecondsUpToTenMinutesAndHoursAndMinutesFromThirtyOnEvenTicks)
{
    struct Case {
        std::int32_t range;
        QString first, second, last;
    };
    const Case cases[] = {
        {600, "11:50:00", "11:52:00", "12:00:00"},
        {1800, "11:30", "11:36", "12:00"},
        {86400, "12:00", "16:48", "12:00"},
    };
    for (const Case& c : cases) {
        chart::ChartModel model;
        const double step = c.range / 10.0;
        model.setAxisScale(chart::AxisId::X, {double(kNoon - c.range), double(kNoon), step, step});
        timecharts::WriteTimeLabels(model, c.range);
        EXPECT_EQ(model.tickLabel(chart::AxisId::X, 0), c.first) << c.range;
        EXPECT_EQ(model.tickLabel(chart::AxisId::X, 1), QString()) << c.range;
        EXPECT_EQ(model.tickLabel(chart::AxisId::X, 2), c.second) << c.range;
        EXPECT_EQ(model.tickLabel(chart::AxisId::X, 10), c.last) << c.range;
    }
}

TEST_F(TimeTexts, HoverNamesTheNearerSampleAndNothingBeforeATracesFirst)
{
    const PointList first{{kNoon - 2, 10}, {kNoon, 10}, {kNoon + 2, 20.4}, {kNoon + 3, kNoValue}, {kNoon + 8, 30}};
    const PointList second{{kNoon + 6, 7}, {kNoon + 8, 9}};
    const timecharts::TraceLists lists{&first, &second, nullptr, nullptr};
    const timecharts::SeriesShown shown{true, true, false, false};
    const auto tip = [&](int hovered, ValueStyle style = ValueStyle::Percent) {
        return timecharts::HoverText(timecharts::PickHoverPoints(lists, shown, 5, hovered, style), "Trace", style);
    };
    // Between 12:00:02 and 12:00:08 (the gap point has no value): the nearer one.
    EXPECT_EQ(tip(kNoon + 4), "@ 12:00:02\n-----\nTrace 1: 20.4%");
    EXPECT_EQ(tip(kNoon + 5), "@ 12:00:08\n-----\nTrace 1: 30.0%");
    // Halfway between two samples the later one is named.
    EXPECT_EQ(tip(kNoon + 1), "@ 12:00:02\n-----\nTrace 1: 20.4%");
    // Both traces at one time: one header line.
    EXPECT_EQ(tip(kNoon + 7), "@ 12:00:08\n-----\nTrace 1: 30.0%\nTrace 2: 9.0%");
    EXPECT_EQ(tip(kNoon + 7, ValueStyle::Count), "@ 12:00:08\n-----\nTrace 1: 30\nTrace 2: 9");
    // Before trace 2's first sample it says nothing; before every first sample the tip is empty.
    EXPECT_EQ(tip(kNoon + 3), "@ 12:00:02\n-----\nTrace 1: 20.4%");
    EXPECT_EQ(tip(kNoon - 3), QString());
    // Past the last sample: the last one.
    EXPECT_EQ(tip(kNoon + 60, ValueStyle::Count), "@ 12:00:08\n-----\nTrace 1: 30\nTrace 2: 9");
    // Different times: one line each.
    const PointList third{{kNoon + 9, 50}};
    const timecharts::TraceLists three{&first, &third, nullptr, nullptr};
    EXPECT_EQ(timecharts::HoverText(timecharts::PickHoverPoints(three, shown, 5, kNoon + 12, ValueStyle::Count),
                                    "Trace", ValueStyle::Count),
              "Trace 1 @ 12:00:08: 30\nTrace 2 @ 12:00:09: 50");
}

TEST_F(TimeTexts, TheExportListsEachShownTracesValuedPointsAsTwoFields)
{
    const PointList first{{kNoon - 2, 10}, {kNoon, 10.44}, {kNoon + 1, kNoValue}, {kNoon + 8, 99.96}};
    const PointList hidden{{kNoon, 1}};
    const timecharts::TraceLists lists{&first, &hidden, nullptr, nullptr};
    const QString text = timecharts::ExportText(lists, {true, false, false, false}, 4, "Trace", "Time",
                                                "Duty Cycle (%)", ValueStyle::Percent);
    const testcommon::ProgramRun run =
        spectrumtest::ExportReadByPython([&](ExportFile& file) { return file.WriteString(text); });
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "Trace 1\nTime|Duty Cycle (%)\n11:59:58|10.0\n12:00:00|10.4\n12:00:08|100.0\n\n");
    const QString counts =
        timecharts::ExportText(lists, {false, true, false, false}, 4, "Trace", "Time", "Devices", ValueStyle::Count);
    EXPECT_EQ(counts, "Trace 2\nTime,Devices\n12:00:00,1\n\n");
}

}  // namespace
