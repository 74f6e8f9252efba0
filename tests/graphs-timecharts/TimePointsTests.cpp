// The time charts' point lists without a window: the first step, gaps after a missed sample,
// hidden samples from before the session's start, the trims, a spacing of 0, the records added
// per notice (every new one, once), and the refresh into the chart's series.
#include "TimeChartsTestSupport.h"

#include "chart/ChartModel.h"
#include "charts/TimePoints.h"
#include "charts/TimeSeries.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using timecharts::kNoValue;
using timecharts::PlotData;
using timecharts::PointList;
using timetest::kNoon;

std::vector<PlotData> Listed(const PointList& list)
{
    return {list.begin(), list.end()};
}

int AddDuty(PointList& list, const timecharts::StepRule& rule, const std::vector<SmcAqStats>& records,
            std::int64_t start = 0)
{
    return timecharts::AddNewRecords(
        list, rule, records.data(), static_cast<int>(records.size()), start,
        [](const SmcAqStats& r) { return std::int64_t{r.time}; }, [](const SmcAqStats& r) { return double{r.floatValue}; });
}

int AddCounts(PointList& list, const timecharts::StepRule& rule, const std::vector<DeviceStats>& records,
              std::int64_t start = 0)
{
    return timecharts::AddNewRecords(
        list, rule, records.data(), static_cast<int>(records.size()), start,
        [](const DeviceStats& r) { return std::int64_t{r.time}; }, [](const DeviceStats& r) { return double(r.value); });
}

TEST(TimePoints, TheFirstSampleIsAStepOneSpacingWideAndABreakOfMoreThanTwoSpacingsLeavesAGap)
{
    PointList list;
    const timecharts::StepRule rule = timecharts::DutyCycleRule(2, 600);
    EXPECT_EQ(AddDuty(list, rule, timetest::DutyPoints({{100, 10.f}, {102, 20.f}, {104, 30.f}})), 3);
    EXPECT_THAT(Listed(list), ElementsAre(PlotData{98, 10}, PlotData{100, 10}, PlotData{102, 20}, PlotData{104, 30}));
    // Two spacings exactly is no break; 110 after 108 is none either, 115 after 110 is one.
    list.clear();
    AddDuty(list, rule, timetest::DutyPoints({{104, 1.f}, {108, 2.f}, {113, 3.f}}));
    EXPECT_THAT(Listed(list), ElementsAre(PlotData{102, 1}, PlotData{104, 1}, PlotData{108, 2}, PlotData{109, kNoValue},
                                          PlotData{111, 3}, PlotData{113, 3}));
}

TEST(TimePoints, DeviceCountsBreakAfterOneAndAHalfIntervals)
{
    PointList list;
    const timecharts::StepRule rule = timecharts::DeviceCountRule(20, 600);
    AddCounts(list, rule, timetest::CountPoints({{1000, 3}, {1030, 4}, {1061, 5}}));
    EXPECT_THAT(Listed(list), ElementsAre(PlotData{980, 3}, PlotData{1000, 3}, PlotData{1030, 4},
                                          PlotData{1031, kNoValue}, PlotData{1041, 5}, PlotData{1061, 5}));
}

TEST(TimePoints, SamplesFromBeforeTheSessionStartKeepTheirPlaceHidden)
{
    PointList list;
    AddDuty(list, timecharts::DutyCycleRule(2, 600), timetest::DutyPoints({{100, 5.f}, {102, 6.f}}), 101);
    EXPECT_THAT(Listed(list), ElementsAre(PlotData{98, kNoValue}, PlotData{100, kNoValue}, PlotData{102, 6}));
}

TEST(TimePoints, TheListKeepsTwiceTheRangeInSpacings)
{
    struct Case {
        timecharts::StepRule rule;
        std::size_t kept;
    };
    const Case cases[] = {
        {timecharts::DutyCycleRule(60, 3600), 120},
        {timecharts::DeviceCountRule(20, 600), 60},
        {timecharts::DeviceCountRule(900, 86400), 192},
        // A spacing of 0 (band updates faster than a second) counts as 1 s.
        {timecharts::DutyCycleRule(0, 600), 1200},
    };
    for (const Case& c : cases) {
        PointList list;
        for (int k = 0; k < 1500; ++k)
            timecharts::AddPoint(list, c.rule, kNoon + k * c.rule.spacing, k);
        EXPECT_EQ(list.size(), c.kept) << c.rule.spacing;
        EXPECT_EQ(list.back().value, 1499.0);
        EXPECT_EQ(list.front().time, list.back().time - static_cast<double>((c.kept - 1) * c.rule.spacing));
    }
    PointList zero;
    timecharts::AddPoint(zero, timecharts::DutyCycleRule(0, 600), 100, 1);
    EXPECT_THAT(Listed(zero), ElementsAre(PlotData{99, 1}, PlotData{100, 1}));
}

TEST(TimePoints, EachNoticeAddsEveryRecordNewerThanTheLastAddedOnce)
{
    PointList list;
    const timecharts::StepRule rule = timecharts::DutyCycleRule(2, 600);
    // Two records behind the first notice, then the buffer as the next notice finds it.
    EXPECT_EQ(AddDuty(list, rule, timetest::DutyPoints({{100, 1.f}, {102, 2.f}})), 2);
    EXPECT_EQ(AddDuty(list, rule, timetest::DutyPoints({{100, 1.f}, {102, 2.f}, {104, 3.f}, {106, 4.f}})), 2);
    EXPECT_EQ(AddDuty(list, rule, timetest::DutyPoints({{100, 1.f}, {102, 2.f}, {104, 3.f}, {106, 4.f}})), 0);
    EXPECT_THAT(Listed(list), ElementsAre(PlotData{98, 1}, PlotData{100, 1}, PlotData{102, 2}, PlotData{104, 3},
                                          PlotData{106, 4}));

    // The session cuts its buckets back from its own now: a copy a second late holds buckets
    // ending one second after the earlier ones, which are not new.
    PointList counts;
    const timecharts::StepRule buckets = timecharts::DeviceCountRule(20, 600);
    AddCounts(counts, buckets, timetest::CountPoints({{1080, 2}, {1100, 3}}));
    EXPECT_EQ(AddCounts(counts, buckets, timetest::CountPoints({{1081, 2}, {1101, 3}, {1121, 4}})), 1);
    EXPECT_EQ(counts.back(), (PlotData{1121, 4}));
}

TEST(TimePoints, TheRefreshWritesEachListIntoItsSeriesAndHidesTheRest)
{
    chart::ChartModel model;
    model.setSeriesCount(5);
    const PointList first{{98, 10}, {100, 120}, {101, kNoValue}, {104, -5}};
    const PointList second{{99, 40}};
    const PointList empty;
    const timecharts::TraceLists lists{&first, &second, &empty, nullptr};
    const double largest = timecharts::WriteSeries(model, lists, timecharts::LongestList(lists), std::pair(0.0, 100.0));
    EXPECT_EQ(largest, 120.0);
    ASSERT_EQ(model.pointCount(), 4);
    EXPECT_EQ(model.value(0, 1), 100.0);  // held within the axis
    EXPECT_EQ(model.value(0, 2), kNoValue);  // the gap stays a gap
    EXPECT_EQ(model.value(0, 3), 0.0);
    EXPECT_EQ(model.xValue(0, 3), 104.0);
    EXPECT_EQ(model.value(1, 0), 40.0);
    EXPECT_EQ(model.value(1, 1), kNoValue);
    EXPECT_EQ(model.xValue(1, 1), kNoValue);
    EXPECT_TRUE(model.isSeriesVisible(0));
    EXPECT_TRUE(model.isSeriesVisible(1));
    EXPECT_FALSE(model.isSeriesVisible(2));
    EXPECT_FALSE(model.isSeriesVisible(3));
    // Counts are not held.
    timecharts::WriteSeries(model, lists, 4, std::nullopt);
    EXPECT_EQ(model.value(0, 1), 120.0);
}

}  // namespace
