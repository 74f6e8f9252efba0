// One channel's summary as a numbered alert text: the order of the checks, the numbering that
// starts again at every evaluation, the highest level, and a summary with nothing to report.

#include "AlertTestSupport.h"

#include <Kestor/KestorDataSets.h>

#include <gtest/gtest.h>

namespace {

// The fixture's group starts with the Wi-Fi sensor type and the channel alert switched on. No test
// here sets a threshold, so the limits in the expected texts are the group's own.
class ChannelSummaryAlertTest : public ::testing::Test {
protected:
    ChannelSummaryAlertTest() { group.settings.SetValue(AlertValue::ChannelAlertEnabled, 1); }

    AlertGroup group;
};

TEST_F(ChannelSummaryAlertTest, ThreeCrossingsAreNumberedLinesAndEachEvaluationStartsAtOne)
{
    ChannelSummary summary(6);
    summary.measuredDutyCycle = 55;       // high
    summary.maxInterferencePower = -70;   // low
    summary.interfererCount = 3;          // low
    const QString expected = QStringLiteral(
        "1. Total duty cycle at or above 50%\n"
        "2. Interference power at or above -75 dBm\n"
        "3. Interferers: 1 or more");

    QString text;
    // The result is the highest level among the crossings, not their number: three lines come out,
    // but the duty cycle of 55 is the one high crossing, so it is 2.
    EXPECT_EQ(group.settings.EvaluateChannelSummary(summary, text), 2);
    EXPECT_EQ(text, expected);

    QString again;
    EXPECT_EQ(group.settings.EvaluateChannelSummary(summary, again), 2);
    EXPECT_EQ(again, expected);

    // Text already there gets a line feed before the first line.
    QString continued = QStringLiteral("Channel 6");
    // 30 is under the high limit of 50 but still over the low limit of 25. The duty cycle keeps
    // its line with the other limit, and with only low crossings left the result drops to 1.
    summary.measuredDutyCycle = 30;
    EXPECT_EQ(group.settings.EvaluateChannelSummary(summary, continued), 1);
    EXPECT_EQ(continued, QStringLiteral("Channel 6\n"
                                        "1. Total duty cycle at or above 25%\n"
                                        "2. Interference power at or above -75 dBm\n"
                                        "3. Interferers: 1 or more"));
}

TEST_F(ChannelSummaryAlertTest, EveryCheckCrossingGivesNineLinesInTheCheckOrder)
{
    ChannelSummary summary(36);
    summary.measuredDutyCycle = 30;
    summary.inNetworkApPower = -85.0f;
    summary.maxInterferencePower = -60.0f;
    summary.signalMargin = 15.0f;
    summary.inNetworkApCount = 3;
    summary.interfererCount = 2;
    summary.knownApCount = 5;
    summary.otherApCount = 1;
    summary.adHocBssCount = 4;

    QString text;
    // The interference power of -60 passes its high limit of -65, which is enough to make the
    // whole result 2.
    EXPECT_EQ(group.settings.EvaluateChannelSummary(summary, text), 2);
    EXPECT_EQ(text, QStringLiteral("1. Total duty cycle at or above 25%\n"
                                   "2. In-network AP power at or below -80 dBm\n"
                                   "3. Interference power at or above -65 dBm\n"
                                   "4. Signal margin at or below 20 dB\n"
                                   "5. Trusted APs: 2 or more\n"
                                   "6. Interferers: 1 or more\n"
                                   "7. Known APs: 5 or more\n"
                                   "8. Unknown APs: 1 or more\n"
                                   "9. Ad-hoc networks: 1 or more"));
}

TEST_F(ChannelSummaryAlertTest, OnlyWithInNetworkAccessPointsTheChecksWithoutACountStaySilent)
{
    group.settings.SetValue(AlertValue::ChannelAlertOnBssEnabled, 1);
    ChannelSummary summary(11);
    summary.inNetworkApPower = -95.0f;  // checked without a count
    summary.knownApCount = 9;           // checked without a count
    summary.interfererCount = 2;        // checked with the count
    // One in-network access point lets the interferer check through, yet stays below the 2 that
    // the trusted AP line needs, so just one line is expected.
    summary.inNetworkApCount = 1;

    QString text;
    EXPECT_EQ(group.settings.EvaluateChannelSummary(summary, text), 1);
    EXPECT_EQ(text, QStringLiteral("1. Interferers: 1 or more"));

    summary.inNetworkApCount = 0;
    // An evaluation appends to the text it is given, so the line from the first call must go
    // before the emptiness check means anything.
    text.clear();
    EXPECT_EQ(group.settings.EvaluateChannelSummary(summary, text), 0);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(ChannelSummaryAlertTest, ARecordAsConstructedRaisesNothing)
{
    const ChannelSummary summary(1);
    ASSERT_EQ(summary.maxInterferencePower, -93.0f);
    // -1000 lies far below the 20 dB limit of the margin check, yet no line may come of it: a
    // margin still at its starting value does not count as a crossing.
    ASSERT_EQ(summary.signalMargin, -1000.0f);
    QString text;
    EXPECT_EQ(group.settings.EvaluateChannelSummary(summary, text), 0);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(ChannelSummaryAlertTest, AnRfidSensorRaisesNothing)
{
    // The group asks for the sensor type through a callback that reads this field, so setting it
    // after construction is enough. Both values below would cross their limits with the Wi-Fi
    // type.
    group.sensorType = 2;
    ChannelSummary summary(1);
    summary.measuredDutyCycle = 90;
    summary.interfererCount = 5;
    QString text;
    EXPECT_EQ(group.settings.EvaluateChannelSummary(summary, text), 0);
    EXPECT_TRUE(text.isEmpty());
}

}  // namespace
