// The finder's state over a fake device-finder stream and a clock: transmitter records and their
// chooser texts, readings without a measurement, peaks, histories and their trim, the chart's
// points and the clock offset of a sensor whose clock is behind.
#include "FinderReadings.h"
#include "common/FakeDeviceFinderBuffer.h"
#include "finder/FinderState.h"
#include "finder/FinderStringIds.h"
#include "finder/FinderTexts.h"
#include "support/StringTable.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kStart = 1'800'000'000;

using findertest::Reading;

// A state following one search from kStart; readings stamped on the PC clock unless given.
struct Finder {
    FinderState state;
    explicit Finder(int selected = 0) { state.BeginSearch(selected, kStart); }
    FinderUpdate Feed(std::vector<DeviceTxValue> readings, std::int64_t now)
    {
        return state.TakeReadings(readings, now);
    }
};

TEST(FinderState, ReadingWithoutMeasurementChangesNothing)
{
    Finder finder;
    finder.Feed({Reading(1, -70.4f, 3.0f, kStart)}, kStart);
    const TransmitterRecord before = finder.state.Record(0);
    const FinderUpdate update = finder.Feed({Reading(1, -20.0f, 255.9f, kStart + 1)}, kStart + 1);
    const TransmitterRecord& after = finder.state.Record(0);
    EXPECT_FALSE(update.selectedChanged);
    EXPECT_EQ(after.history.size(), before.history.size());
    EXPECT_EQ(after.last.first, before.last.first);
    EXPECT_EQ(after.peak.first, before.peak.first);
    EXPECT_EQ(after.lastTime, before.lastTime);
}

TEST(FinderState, RecordsAndTheirChooserTexts)
{
    struct Case {
        std::vector<int> kinds;
        std::vector<TransmitterLabel> labels;
    };
    const std::vector<Case> cases = {
        {{1}, {{387, 1}}},
        {{0, 1, 2, 7}, {{386, 1}, {387, 1}, {388, 1}, {389, 0}}},
        {{1, 1, 0, 1}, {{387, 1}, {387, 2}, {386, 1}, {387, 3}}},
        // Ten transmitters keep eight.
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {{386, 1}, {386, 2}, {386, 3}, {386, 4}, {386, 5}, {386, 6}, {386, 7}, {386, 8}}},
    };
    for (const Case& c : cases) {
        Finder finder;
        std::vector<DeviceTxValue> readings;
        for (int kind : c.kinds)
            readings.push_back(Reading(kind, -60.0f, 1.0f, kStart));
        EXPECT_TRUE(finder.Feed(readings, kStart).recordsRebuilt);
        ASSERT_EQ(finder.state.Labels().size(), c.labels.size());
        EXPECT_EQ(finder.state.RecordCount(), static_cast<int>(c.labels.size()));
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            EXPECT_EQ(finder.state.Labels()[i].stringId, c.labels[i].stringId) << i;
            EXPECT_EQ(finder.state.Labels()[i].number, c.labels[i].number) << i;
            EXPECT_EQ(finder.state.Record(static_cast<int>(i)).history.size(), 1u);
        }
    }
    EXPECT_EQ(TransmitterLabelText({387, 2}), StringTable::Instance().Format(387, 2));
    EXPECT_EQ(TransmitterLabelText({389, 0}), StringTable::Instance().Text(389));
}

TEST(FinderState, NextSearchKeepsMatchingRecordsAndRebuildsOthers)
{
    Finder finder;
    finder.Feed({Reading(1, -60.0f, 1.0f, kStart), Reading(2, -70.0f, 1.0f, kStart)}, kStart);
    finder.state.BeginSearch(1, kStart + 10);
    EXPECT_EQ(finder.state.Record(0).lastTime, kStart + 10);
    EXPECT_FALSE(finder.Feed({Reading(1, -61.0f, 1.0f, kStart + 11), Reading(2, -71.0f, 1.0f, kStart + 11)}, kStart + 11)
                     .recordsRebuilt);
    EXPECT_EQ(finder.state.Record(1).history.size(), 2u);
    EXPECT_EQ(finder.state.SelectedIndex(), 1);

    finder.state.BeginSearch(0, kStart + 20);
    EXPECT_TRUE(finder.Feed({Reading(2, -61.0f, 1.0f, kStart + 21)}, kStart + 21).recordsRebuilt);
    EXPECT_EQ(finder.state.RecordCount(), 1);
    EXPECT_EQ(finder.state.Record(0).history.size(), 1u);
}

TEST(FinderState, PeakOnlyWhenTheWholeLevelIsGreater)
{
    struct Case {
        float level;
        float peakAfter;
        bool newPeak;
    };
    // The first reading, -50.0, is the stored peak; a new one must be greater once truncated.
    const std::vector<Case> cases = {
        {-50.9f, -50.0f, false},  // truncates to -50: equal, no new peak
        {-49.5f, -49.5f, true},   // -49 > -50
        {-80.0f, -50.0f, false},
    };
    for (const Case& c : cases) {
        Finder finder;
        finder.Feed({Reading(0, -50.0f, 2.0f, kStart)}, kStart);
        const FinderUpdate update = finder.Feed({Reading(0, c.level, 2.0f, kStart + 1)}, kStart + 1);
        EXPECT_EQ(update.selectedPeakChanged, c.newPeak) << c.level;
        EXPECT_EQ(finder.state.Record(0).peak.first, c.peakAfter) << c.level;
        EXPECT_EQ(finder.state.Record(0).last.first, c.level);
    }
    Finder finder;
    finder.Feed({Reading(0, -40.0f, 2.0f, kStart)}, kStart);
    finder.Feed({Reading(0, -70.0f, 4.0f, kStart + 1)}, kStart + 1);
    ASSERT_TRUE(finder.state.PeakToCurrent());
    EXPECT_EQ(finder.state.Record(0).peak.first, -70.0f);
    finder.state.ResetSelected();
    EXPECT_EQ(finder.state.Record(0).peak.first, kFinderFloorDbm);
    EXPECT_TRUE(finder.state.Record(0).history.empty());
}

TEST(FinderState, SelectionFollowsOneTransmitter)
{
    Finder finder(1);
    const FinderUpdate update =
        finder.Feed({Reading(1, -60.0f, 1.0f, kStart), Reading(2, -45.0f, 3.0f, kStart)}, kStart);
    EXPECT_TRUE(update.selectedChanged);
    ASSERT_NE(finder.state.Selected(), nullptr);
    EXPECT_EQ(finder.state.Selected()->last.first, -45.0f);
    EXPECT_FALSE(finder.state.Select(1));
    EXPECT_TRUE(finder.state.Select(0));
    EXPECT_EQ(finder.state.Selected()->last.first, -60.0f);
    EXPECT_TRUE(finder.state.Select(5));
    EXPECT_EQ(finder.state.Selected(), nullptr);
    EXPECT_FALSE(finder.state.PeakToCurrent());
    EXPECT_FALSE(finder.state.SecondsSinceLast(kStart).has_value());
}

TEST(FinderState, ChartPointsAndTrim)
{
    Finder finder;
    EXPECT_TRUE(finder.state.ChartPoints(kStart).empty());  // no record
    finder.Feed({Reading(0, -60.0f, 1.0f, kStart)}, kStart);
    EXPECT_TRUE(finder.state.ChartPoints(kStart).empty());  // one value
    finder.Feed({Reading(0, -55.0f, 1.0f, kStart + 30)}, kStart + 30);
    const std::vector<FinderChartPoint> points = finder.state.ChartPoints(kStart + 40);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points[0].x, -45.0);
    EXPECT_DOUBLE_EQ(points[0].y, -60.0);
    EXPECT_DOUBLE_EQ(points[1].x, -40.0);
    EXPECT_DOUBLE_EQ(points[2].x, -10.0);
    EXPECT_DOUBLE_EQ(points[2].y, -55.0);

    // Values older than 600 s leave every history at the next data message.
    Finder two;
    two.Feed({Reading(0, -60.0f, 1.0f, kStart), Reading(1, -70.0f, 1.0f, kStart)}, kStart);
    two.Feed({Reading(0, -61.0f, 1.0f, kStart + 600), Reading(1, -71.0f, 1.0f, kStart + 600)}, kStart + 600);
    EXPECT_EQ(two.state.Record(1).history.size(), 2u);
    two.Feed({Reading(0, -62.0f, 255.0f, kStart + 601), Reading(1, -72.0f, 255.0f, kStart + 601)}, kStart + 601);
    EXPECT_EQ(two.state.Record(0).history.size(), 1u);
    EXPECT_EQ(two.state.Record(1).history.size(), 1u);
    two.state.ClearSelectedHistory();
    EXPECT_TRUE(two.state.Record(0).history.empty());
    EXPECT_EQ(two.state.Record(1).history.size(), 1u);
}

TEST(FinderState, SensorClockBehindKeepsItsHistory)
{
    Finder finder;
    const std::int64_t behind = kStart - 3600;
    finder.Feed({Reading(0, -60.0f, 1.0f, behind)}, kStart);
    finder.Feed({Reading(0, -58.0f, 1.0f, behind + 2)}, kStart + 2);
    EXPECT_EQ(finder.state.Record(0).history.size(), 2u);
    EXPECT_EQ(finder.state.Record(0).lastTime, kStart + 2);
    EXPECT_EQ(finder.state.SecondsSinceLast(kStart + 9), 7);
    const std::vector<FinderChartPoint> points = finder.state.ChartPoints(kStart + 2);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points.back().x, 0.0);
}

TEST(FinderState, BoundedCopyOfTheStream)
{
    testcommon::FakeDeviceFinderBuffer buffer;
    EXPECT_TRUE(CopyReadings(buffer).empty());
    for (int i = 0; i < 12; ++i)
        buffer.readings.push_back(Reading(i % 3, -50.0f - static_cast<float>(i), 1.0f, kStart));
    const std::vector<DeviceTxValue> readings = CopyReadings(buffer);
    ASSERT_EQ(readings.size(), 10u);
    EXPECT_EQ(readings[9].first, -59.0f);
}

TEST(FinderTexts, LevelAndSpanTexts)
{
    EXPECT_EQ(FinderLevelText(Reading(0, -61.9f, 3.7f, 0)), QStringLiteral("-61 \u00B1 3"));
    const std::int64_t span = 5'000'000'000LL;
    EXPECT_TRUE(StringTable::Instance().Format(findertext::kSecondsSinceReading, span).startsWith("5000000000"));
}

}  // namespace
