/*
 * Checks how the points in a request's windows are reduced to averages, maxima and minima, and
 * when the periodic task triggers that. Messages fed to the request fill its windows;
 * appendAggregates then adds at most one aggregate per window, stamped with the session's clock.
 * The task compares the time passed to run with its last run, so the tests driving it keep that
 * time and the session's clock equal. Aggregates read from the request, so it is declared first
 * and outlives them.
 */
#include "DutyCycleFixture.h"

#include "dutycycle/AggregationTask.h"
#include "support/KestorLog.h"

#include <cstdlib>
#include <ctime>

namespace kestortest {
namespace {

using kestor::AggregationTask;
using kestor::SmcAqAggregates;

struct Extremes {
    SmcAqStats average;
    SmcAqStats maximum;
    SmcAqStats minimum;
};

Extremes lastOf(SmcAqAggregates& aggregates, int channel) {
    Extremes e;
    aggregates.cpyLast(&e.average, channel, kestor::STAT_AVERAGE);
    aggregates.cpyLast(&e.maximum, channel, kestor::STAT_MAXIMUM);
    aggregates.cpyLast(&e.minimum, channel, kestor::STAT_MINIMUM);
    return e;
}

TEST_F(DutyCycleTest, AggregatesTakeTheRequestsChannelsAndTheirOwnKey) {
    auto request = makeRequest(-1, 4);
    SmcAqAggregates aggregates(&session, -1, request.get());
    EXPECT_EQ(aggregates.requestType(), -1);
    // The band id goes negated into the second byte, 1 for band -1, and bit 16 keeps the key apart
    // from the request's own, which has the same low byte 5.
    EXPECT_EQ(aggregates.streamKey(), 0x10005u | (1u << 8));
    EXPECT_EQ(aggregates.sampleInterval(), 898);
    EXPECT_EQ(aggregates.channelIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(aggregates.channelStatus(4), kestor::STREAM_OPEN_NO_DATA);
}

TEST_F(DutyCycleTest, AggregateOfOneTwoFourIsTwoOneFour) {
    auto request = makeRequest();
    SmcAqAggregates aggregates(&session, 0, request.get());
    // Measurement 0 feeds the integer side and measurement 2 the float side, so the band averages
    // 1, 2, 4 as integers but 1.0, 2.0, 4.5 as floats; channel 2 gets 4, 5, 6 beside 10, 20, 40.
    feed(*request, session, aqMessage(START + 1, 1, 1.0f, {{2, 4, 10.0f}}));
    feed(*request, session, aqMessage(START + 2, 2, 2.0f, {{2, 5, 20.0f}}));
    feed(*request, session, aqMessage(START + 3, 4, 4.5f, {{2, 6, 40.0f}}));
    SeenCallback listener;
    aggregates.addListener(&listener);
    session.now = START + 10;
    aggregates.appendAggregates();

    const Extremes band = lastOf(aggregates, 0);
    EXPECT_EQ(band.average.intValue, 2);  // 7 / 3 truncated
    EXPECT_FLOAT_EQ(band.average.floatValue, 7.5f / 3);
    EXPECT_EQ(band.minimum.intValue, 1);
    EXPECT_EQ(band.maximum.intValue, 4);
    EXPECT_FLOAT_EQ(band.maximum.floatValue, 4.5f);
    EXPECT_EQ(band.average.time, START + 10);
    EXPECT_EQ(band.maximum.time, START + 10);
    const Extremes channel = lastOf(aggregates, 2);
    EXPECT_EQ(channel.average.intValue, 5);
    EXPECT_FLOAT_EQ(channel.minimum.floatValue, 10.0f);
    EXPECT_FLOAT_EQ(channel.maximum.floatValue, 40.0f);
    // Channels without points get none, but the band's point moved the aggregation time on.
    EXPECT_EQ(aggregates.channelPointCount(1), 0);
    EXPECT_EQ(aggregates.lastAggregationTime(), START + 10);
    // The band and channel 2 both gained an aggregate, yet the listener is told once for the whole
    // run. Word 2 is zero, where the request's own notification carries the message.
    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.seen[0].word2, 0u);
    // Declared after the aggregates, the listener is destroyed before them, so it is taken off
    // first.
    aggregates.removeListener(&listener);

    // Other kinds have no record: a copy asking for one copies nothing.
    SmcAqStats out[4];
    EXPECT_EQ(aggregates.cpyRange(out, 0, 3, START, START + 10, 4), 1);
    EXPECT_EQ(aggregates.cpyRange(out, 0, 4, START, START + 10, 4), 0);
}

TEST_F(DutyCycleTest, AggregationWithoutAnyPointKeepsItsStartTime) {
    auto request = makeRequest();
    SmcAqAggregates aggregates(&session, 0, request.get());
    session.now = START + 900;
    aggregates.appendAggregates();
    EXPECT_EQ(aggregates.lastAggregationTime(), 0);
    EXPECT_EQ(aggregates.channelPointCount(0), 0);
    // The next run covers the longer interval.
    feed(*request, session, aqMessage(START + 1000, 3, 3));
    session.now = START + 1800;
    aggregates.appendAggregates();
    EXPECT_EQ(aggregates.channelPointCount(0), 1);
}

TEST_F(DutyCycleTest, TaskRunsOnlyMoreThan898SecondsAfterItsLastRun) {
    auto request = makeRequest();
    auto aggregates = std::make_unique<SmcAqAggregates>(&session, 0, request.get());
    kestor::BandList::Entries bands;
    bands[-1] = std::make_unique<kestor::BandMapEntry>();  // a band without aggregates
    bands[0] = std::make_unique<kestor::BandMapEntry>();
    // The entry only borrows the aggregates, which stay owned by the unique_ptr above.
    bands[0]->aggregates = aggregates.get();
    feed(*request, session, aqMessage(START + 5, 3, 3));

    auto* task = new AggregationTask(START, bands);
    // A gap of exactly 898 s is not enough: this run is skipped and leaves the last-run time
    // alone, while the one at 899 goes through.
    session.now = START + 898;
    task->run(START + 898);
    EXPECT_EQ(task->lastRun(), START);
    EXPECT_EQ(aggregates->channelPointCount(0), 0);
    session.now = START + 899;
    task->run(START + 899);
    EXPECT_EQ(task->lastRun(), START + 899);
    EXPECT_EQ(aggregates->channelPointCount(0), 1);
    task->reset(START + 5000);
    EXPECT_EQ(task->lastRun(), START + 5000);
    task->release();
}

TEST_F(DutyCycleTest, DayOfPointsAt20SecondsGives96AggregatesPerWindow) {
    auto request = makeRequest(0, 2);
    SmcAqAggregates aggregates(&session, 0, request.get());
    kestor::BandList::Entries bands;
    bands[0] = std::make_unique<kestor::BandMapEntry>();
    bands[0]->aggregates = &aggregates;
    AggregationTask task(START, bands);

    // Values repeat every 7 points, so every 45-point aggregate spans several periods.
    const auto valueAt = [](int t) { return static_cast<float>((t / 20) % 7 * 10 + 3); };
    for (int t = 20; t <= 86400; t += 20) {
        const float v = valueAt(t);
        feed(*request, session, aqMessage(START + t, v, v / 2, {{1, v + 1, v}, {2, 100 - v, v}}));
        // In steps of 20 s the gap first exceeds 898 s at 900 s, so each run aggregates 45 points,
        // and 86400 / 900 gives 96 runs.
        task.run(session.now);  // the maintenance thread's clock and the session's agree here
    }
    for (int channel : {0, 1, 2})
        EXPECT_EQ(aggregates.channelPointCount(channel), 96) << channel;

    // The last aggregate covers (86400 - 900, 86400].
    std::int64_t sum = 0;
    float floatSum = 0;
    int low = 1000;
    int high = -1000;
    // The 45 points from 85520 to 86400 are six full periods of 7 plus the remainders 6, 0 and 1.
    // Channel 1's integers sum to 6 * 238 + 64 + 4 + 14 = 1510, so the average truncates from
    // 33.56 to 33, with extremes 4 and 64.
    for (int t = 86400 - 900 + 20; t <= 86400; t += 20) {
        const int v = static_cast<int>(valueAt(t)) + 1;  // channel 1's integer value
        sum += v;
        floatSum += valueAt(t);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    const Extremes e = lastOf(aggregates, 1);
    EXPECT_EQ(e.average.intValue, static_cast<int>(sum / 45));
    EXPECT_NEAR(e.average.floatValue, floatSum / 45, 1e-4);
    EXPECT_EQ(e.minimum.intValue, low);
    EXPECT_EQ(e.maximum.intValue, high);
    EXPECT_EQ(e.average.time, START + 86400);

    // A day's span copies all 96 aggregates, oldest first at 15-minute steps.
    SmcAqStats out[100];
    // The span begins at START, so the first aggregate, at START + 900, is already inside it.
    ASSERT_EQ(aggregates.cpyRangeToNow(out, 2, kestor::STAT_MINIMUM, 86400, 100), 96);
    EXPECT_EQ(out[1].time - out[0].time, 900);
}

TEST(AsctimeTextTest, FollowsTheAsctimeLayoutOfTheLocalTime) {
    const char* old = std::getenv("TZ");
    // Copied, because setenv may invalidate the text getenv returned.
    const std::string saved = old != nullptr ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    char text[32];
    kestor::formatAsctime(0, text);
    EXPECT_STREQ(text, "Thu Jan  1 00:00:00 1970\n");
    kestor::formatAsctime(1700000000, text);
    EXPECT_STREQ(text, "Tue Nov 14 22:13:20 2023\n");
    if (old != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // The C library takes up a changed TZ through tzset, so later tests would keep UTC without
    // this second call.
    tzset();
}

}  // namespace
}  // namespace kestortest
