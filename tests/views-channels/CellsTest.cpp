// What each cell of the channels table shows from a summary: texts of every column with their
// edges, and the alert level and text of each column with the default thresholds.

#include "ChannelsTestSupport.h"

#include "channels/ChannelColumns.h"
#include "support/StringTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace channelcolumn;
using channelstest::ChannelWorld;

// One row of the text table. set edits a fresh summary, text is what the cell of column must then
// show, and name appears only in the failure message to tell the rows apart.
struct TextCase {
    const char* name;
    int column;
    std::function<void(ChannelSummary&)> set;
    const char* text;
};

// GoogleTest builds a new fixture for each test, so alert values and a sensor type changed in one
// test don't reach the next.
class ChannelCellsTest : public ::testing::Test {
protected:
    // The sources hold pointers into world, so a call sees the alert settings as they stand at
    // that moment. Tests can therefore change a setting between two calls and compare the results.
    ChannelCellInfo cell(const ChannelSummary& summary, int column) { return channelcells::FormatCell(summary, column, world.Sources()); }

    ChannelWorld world;
};

TEST_F(ChannelCellsTest, TextsOfEveryColumn)
{
    // Several rows come in pairs around an edge: 2000000000 Hz keeps its decimals and one hertz
    // more drops them, while -92.0 dBm is shown and -92.5 is not. Rows whose set does nothing
    // check the values a new summary starts with, which must read as not measured rather than as a
    // number. The "no network" row sets bssPrimary to show that this column does not follow it.
    const TextCase cases[] = {
        {"2 GHz exactly keeps decimals", kFrequency, [](ChannelSummary& s) { s.centerFrequencyHz = 2000000000; }, "2000.00"},
        {"above 2 GHz whole MHz", kFrequency, [](ChannelSummary& s) { s.centerFrequencyHz = 2000000001; }, "2000"},
        {"RFID frequency", kFrequency, [](ChannelSummary& s) { s.centerFrequencyHz = 915250000; }, "915.25"},
        {"no frequency", kFrequency, [](ChannelSummary& s) { s.centerFrequencyHz = 0; }, "N/A"},
        {"a network present", kHasBss, [](ChannelSummary& s) { s.wifiPresent = 1; }, "Y"},
        {"no network", kHasBss, [](ChannelSummary& s) { s.bssPrimary = 1; }, ""},
        {"duty cycle", kTotalDutyCycle, [](ChannelSummary& s) { s.measuredDutyCycle = 37; }, "37"},
        {"negative duty cycle", kTotalDutyCycle, [](ChannelSummary& s) { s.measuredDutyCycle = -4; }, "N/A"},
        {"in-network power", kTrustedBssMaxPower, [](ChannelSummary& s) { s.inNetworkApPower = -55.3f; }, "-55.3"},
        {"no in-network power", kTrustedBssMaxPower, [](ChannelSummary&) {}, "N/A"},
        {"-92.0 dBm is shown", kInterfererMaxPower, [](ChannelSummary& s) { s.maxInterferencePower = -92.0f; }, "-92.0"},
        {"-92.5 dBm is not", kInterfererMaxPower, [](ChannelSummary& s) { s.maxInterferencePower = -92.5f; }, "N/A"},
        {"no interference", kInterfererMaxPower, [](ChannelSummary&) {}, "N/A"},
        {"SNR with an in-network AP", kSnr, [](ChannelSummary& s) { s.inNetworkApCount = 1; s.signalMargin = 21.2f; }, "21.2"},
        {"SNR without one", kSnr, [](ChannelSummary& s) { s.signalMargin = 21.0f; }, "N/A"},
        {"SNR not measured", kSnr, [](ChannelSummary& s) { s.inNetworkApCount = 2; }, "N/A"},
        {"trusted APs", kTrustedApCount, [](ChannelSummary& s) { s.inNetworkApCount = 3; }, "3"},
        {"negative trusted APs", kTrustedApCount, [](ChannelSummary& s) { s.inNetworkApCount = -1; }, "N/A"},
        {"negative known APs", kKnownApCount, [](ChannelSummary& s) { s.knownApCount = -7; }, "N/A"},
        {"unknown APs", kUnknownApCount, [](ChannelSummary& s) { s.otherApCount = 0; }, "0"},
        {"negative interferers", kInterfererCount, [](ChannelSummary& s) { s.interfererCount = -2147483647 - 1; }, "N/A"},
        {"ad-hoc networks", kAdHocCount, [](ChannelSummary& s) { s.adHocBssCount = 12; }, "12"},
        {"the pseudo column", kHasDataColumn, [](ChannelSummary&) {}, "Has Data"},
        {"no such column", 12, [](ChannelSummary&) {}, ""},
    };
    for (const TextCase& c : cases) {
        // A new summary for each row keeps a field set by one case from changing the text of a
        // later one.
        ChannelSummary summary(world.RuntimeId(QStringLiteral("6")));
        c.set(summary);
        EXPECT_EQ(cell(summary, c.column).text, QString::fromUtf8(c.text)) << c.name;
    }
    // The channel column stands outside the table because its text comes from looking up the
    // runtime id, and the cell must also hand that id back. Ids that belong to no channel, too
    // large or negative, give "N/A".
    ChannelSummary six(world.RuntimeId(QStringLiteral("6")));
    EXPECT_EQ(cell(six, kChannel).text, QStringLiteral("6"));
    EXPECT_EQ(cell(six, kChannel).runtimeId, six.channelNumber);
    EXPECT_EQ(cell(ChannelSummary(70000), kChannel).text, QStringLiteral("N/A"));
    EXPECT_EQ(cell(ChannelSummary(-3), kChannel).text, QStringLiteral("N/A"));
}

TEST_F(ChannelCellsTest, HasDataCountsInNetworkApsInterferersAndOverlappingNetworks)
{
    // An id alone is not data: a summary with nothing else set must report none.
    ChannelSummary summary(1);
    EXPECT_FALSE(cell(summary, kFrequency).hasData);
    summary.overlappingBssCount = 1;
    EXPECT_TRUE(cell(summary, kFrequency).hasData);
    // The overlap goes back to 0 first, so that the four known APs are tested alone; they do not
    // count as data.
    summary.overlappingBssCount = 0;
    summary.knownApCount = 4;
    EXPECT_FALSE(cell(summary, kFrequency).hasData);
    // Unchecked counts from a recording never wrap into "data".
    summary.inNetworkApCount = 2147483647;
    // Together with the line above this makes 4294967294, more than a 32-bit int can hold. With
    // the negative count below, the exact sum is 2147483646, so the cell must still report data.
    summary.interfererCount = 2147483647;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    summary.overlappingBssCount = -2147483647 - 1;
    EXPECT_TRUE(cell(summary, kFrequency).hasData);
}

// One row of the alert table. There is no name here: the column and the expected text identify a
// failed row. Level 0 goes with an empty text.
struct AlertCase {
    int column;
    std::function<void(ChannelSummary&)> set;
    int level;
    const char* text;
};

TEST_F(ChannelCellsTest, EachColumnsAlertWithTheDefaultThresholds)
{
    // Only the switch is set. The thresholds stay as the settings start out, so the limits named
    // in the texts below pin the defaults as well.
    world.alerts.SetValue(AlertValue::ChannelAlertEnabled, 1);
    // A value past both limits reports only the higher level: 60 is above 25 and 50 and gives
    // level 2 with the 50% text. In-network power and SNR alert when low, so -90 is worse than
    // -85; interference alerts when high. Unmeasured powers raise nothing, nor does an SNR without
    // an in-network AP. The last two rows set nine interferers to show that the frequency and
    // network columns do not take over another column's alert.
    const AlertCase cases[] = {
        {kTotalDutyCycle, [](ChannelSummary& s) { s.measuredDutyCycle = 60; }, 2, "Total duty cycle at or above 50%"},
        {kTotalDutyCycle, [](ChannelSummary& s) { s.measuredDutyCycle = 30; }, 1, "Total duty cycle at or above 25%"},
        {kTotalDutyCycle, [](ChannelSummary& s) { s.measuredDutyCycle = 10; }, 0, ""},
        {kTrustedBssMaxPower, [](ChannelSummary& s) { s.inNetworkApPower = -90; }, 2, "In-network AP power at or below -88 dBm"},
        {kTrustedBssMaxPower, [](ChannelSummary& s) { s.inNetworkApPower = -85; }, 1, "In-network AP power at or below -80 dBm"},
        {kTrustedBssMaxPower, [](ChannelSummary&) {}, 0, ""},
        {kInterfererMaxPower, [](ChannelSummary& s) { s.maxInterferencePower = -60; }, 2, "Interference power at or above -65 dBm"},
        {kInterfererMaxPower, [](ChannelSummary& s) { s.maxInterferencePower = -70; }, 1, "Interference power at or above -75 dBm"},
        {kInterfererMaxPower, [](ChannelSummary&) {}, 0, ""},
        {kSnr, [](ChannelSummary& s) { s.inNetworkApCount = 1; s.signalMargin = 5; }, 2, "Signal margin at or below 10 dB"},
        {kSnr, [](ChannelSummary& s) { s.inNetworkApCount = 1; s.signalMargin = 15; }, 1, "Signal margin at or below 20 dB"},
        {kSnr, [](ChannelSummary& s) { s.signalMargin = 5; }, 0, ""},
        {kTrustedApCount, [](ChannelSummary& s) { s.inNetworkApCount = 2; }, 1, "Trusted APs: 2 or more"},
        {kTrustedApCount, [](ChannelSummary& s) { s.inNetworkApCount = 1; }, 0, ""},
        {kKnownApCount, [](ChannelSummary& s) { s.knownApCount = 5; }, 1, "Known APs: 5 or more"},
        {kUnknownApCount, [](ChannelSummary& s) { s.otherApCount = 1; }, 1, "Unknown APs: 1 or more"},
        {kInterfererCount, [](ChannelSummary& s) { s.interfererCount = 1; }, 1, "Interferers: 1 or more"},
        {kAdHocCount, [](ChannelSummary& s) { s.adHocBssCount = 1; }, 1, "Ad-hoc networks: 1 or more"},
        {kAdHocCount, [](ChannelSummary& s) { s.adHocBssCount = -5; }, 0, ""},
        {kFrequency, [](ChannelSummary& s) { s.centerFrequencyHz = 5; s.interfererCount = 9; }, 0, ""},
        {kHasBss, [](ChannelSummary& s) { s.wifiPresent = 1; s.interfererCount = 9; }, 0, ""},
    };
    for (const AlertCase& c : cases) {
        ChannelSummary summary(1);
        c.set(summary);
        const ChannelCellInfo info = cell(summary, c.column);
        EXPECT_EQ(info.alertLevel, c.level) << c.column << " " << c.text;
        EXPECT_EQ(info.alertText, QString::fromUtf8(c.text)) << c.column;
    }

    // The channel column rates the whole row, a numbered line per crossing.
    ChannelSummary busy(1);
    // A duty cycle of 60 rates 2 and one interferer rates 1. The row takes the higher level but
    // lists both.
    busy.measuredDutyCycle = 60;
    busy.interfererCount = 1;
    const ChannelCellInfo row = cell(busy, kChannel);
    EXPECT_EQ(row.alertLevel, 2);
    // Lines are joined by a newline with none at the end. The numbers belong to the row's text; a
    // single column's alert has none.
    EXPECT_EQ(row.alertText, QStringLiteral("1. Total duty cycle at or above 50%\n2. Interferers: 1 or more"));

    // With "only on channels with in-network APs" the checks made with the count need one.
    world.alerts.SetValue(AlertValue::ChannelAlertOnBssEnabled, 1);
    // busy still has no in-network AP, so the same 60% that rated 2 above now rates 0.
    EXPECT_EQ(cell(busy, kTotalDutyCycle).alertLevel, 0);
    // One AP is enough to bring the rating back, and it stays below the trusted AP limit of 2.
    busy.inNetworkApCount = 1;
    EXPECT_EQ(cell(busy, kTotalDutyCycle).alertLevel, 2);
}

TEST_F(ChannelCellsTest, NoAlertsForAnRfidSensor)
{
    // Alerts are switched on first, so that the zeros below come from the sensor type and not from
    // the switch.
    world.alerts.SetValue(AlertValue::ChannelAlertEnabled, 1);
    // The alert settings read this member through the callback ChannelWorld gave them, so a plain
    // assignment is enough.
    world.sensorType = 2;
    ChannelSummary summary(1);
    // Both values would alert in the test above: 90 is over the 50% limit and 4 interferers are
    // over the limit of 1.
    summary.measuredDutyCycle = 90;
    summary.interfererCount = 4;
    // Checks the column that rates the whole row and the two columns whose fields were set.
    for (const int column : {kChannel, kTotalDutyCycle, kInterfererCount}) {
        const ChannelCellInfo info = cell(summary, column);
        EXPECT_EQ(info.alertLevel, 0) << column;
        EXPECT_TRUE(info.alertText.isEmpty()) << column;
    }
}

}  // namespace
