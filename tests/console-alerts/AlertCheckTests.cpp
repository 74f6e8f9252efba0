// The channel check and the device check over kind, value, count, switches and sensor type,
// with the default thresholds; the switch getters; the alert text of a language whose alert
// string holds the wrong conversion.

#include "AlertTestSupport.h"

#include "alerts/FormatResourceString.h"
#include "support/StringTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Sensor types as the group reports them. Only kWifi lets a check alert; the cases below also try
// 3, which has no name here.
constexpr std::int32_t kWifi = 1;
constexpr std::int32_t kRfid = 2;
constexpr std::int32_t kUnknown = 0;

// Put into the message before each check, so that a check which must leave the message alone is
// told apart from one that clears it.
const QString kUntouched = QStringLiteral("left as it was");

// One row of the table: what goes into a check and what must come out. The last three members
// default to channel alerts on, no in-network condition and a Wi-Fi sensor. Initialisation is by
// position, so a row that sets sensorType has to give both switches first.
struct ThresholdCase {
    const char* name;
    int kind;
    // Fractions such as 49.9 and -87.9 sit just beside a threshold and show that it is compared
    // without rounding.
    double value;
    // The number of in-network access points, with -1 for a check made without a count. The margin
    // kind needs at least 1, and so does any kind once onBss is set.
    int count;
    // 2 when the high threshold is reached, 1 when only the low one is, 0 for no alert. Duty cycle
    // 49.9 misses 50 but reaches 25, so it gives 1. BSS power alerts downwards: -87.9 is above -88
    // but not above -80, so it gives 1 too. Interference power 0 gives 0 although it is above -65,
    // and so does a margin of -1000 although it is below 10.
    int level;
    const char* message;  // null: the message stays as it was
    bool channelOn = true;
    bool onBss = false;
    std::int32_t sensorType = kWifi;
};

class CheckThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(CheckThresholdTest, LevelAndMessage)
{
    const ThresholdCase& c = GetParam();
    AlertGroup group;
    group.sensorType = c.sensorType;
    // Both switches are written for every row, on or off, so no result rests on what a fresh group
    // holds.
    group.settings.SetValue(AlertValue::ChannelAlertEnabled, c.channelOn ? 1 : 0);
    group.settings.SetValue(AlertValue::ChannelAlertOnBssEnabled, c.onBss ? 1 : 0);
    QString message = kUntouched;

    // The third argument is the same -5.0 for every row, and no expected text shows it.
    EXPECT_EQ(group.settings.CheckThreshold(c.kind, c.value, -5.0, c.count, message), c.level);
    // The message names the threshold that was reached, not the measured value: 50.5 still reads
    // "at or above 50%".
    EXPECT_EQ(message, c.message ? QString::fromUtf8(c.message) : kUntouched);
}

// Default thresholds: duty cycle 50/25, BSS power -88/-80, interference power -65/-75, margin
// 10/20; access points trusted 2, known 5, unknown 1; interferers 1; ad-hoc 1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CheckThresholdTest,
    ::testing::Values(
        ThresholdCase{"DutyCycle50", 0, 50, 1, 2, "Total duty cycle at or above 50%"},
        ThresholdCase{"DutyCycle30", 0, 30, 1, 1, "Total duty cycle at or above 25%"},
        ThresholdCase{"DutyCycle24", 0, 24, 1, 0, nullptr},
        ThresholdCase{"DutyCyclePastHigh", 0, 50.5, 1, 2, "Total duty cycle at or above 50%"},
        ThresholdCase{"DutyCycleShortOfHigh", 0, 49.9, 1, 1, "Total duty cycle at or above 25%"},
        ThresholdCase{"DutyCycleAtLow", 0, 25, 1, 1, "Total duty cycle at or above 25%"},
        ThresholdCase{"DutyCycleShortOfLow", 0, 24.9, 1, 0, nullptr},
        ThresholdCase{"DutyCycleNegative", 0, -1, 1, 0, nullptr},
        ThresholdCase{"BssPowerMinus90", 1, -90, -1, 2, "In-network AP power at or below -88 dBm"},
        ThresholdCase{"BssPowerMinus85", 1, -85, -1, 1, "In-network AP power at or below -80 dBm"},
        ThresholdCase{"BssPowerMinus70", 1, -70, -1, 0, nullptr},
        ThresholdCase{"BssPowerZero", 1, 0, -1, 0, nullptr},
        ThresholdCase{"BssPowerAtHigh", 1, -88, -1, 2, "In-network AP power at or below -88 dBm"},
        ThresholdCase{"BssPowerShortOfHigh", 1, -87.9, -1, 1, "In-network AP power at or below -80 dBm"},
        ThresholdCase{"BssPowerAtLow", 1, -80, -1, 1, "In-network AP power at or below -80 dBm"},
        ThresholdCase{"BssPowerShortOfLow", 1, -79.9, -1, 0, nullptr},
        ThresholdCase{"InterferenceAtHigh", 2, -65, 1, 2, "Interference power at or above -65 dBm"},
        ThresholdCase{"InterferencePastHigh", 2, -64.9, 1, 2, "Interference power at or above -65 dBm"},
        ThresholdCase{"InterferenceShortOfHigh", 2, -65.1, 1, 1, "Interference power at or above -75 dBm"},
        ThresholdCase{"InterferenceAtLow", 2, -75, 1, 1, "Interference power at or above -75 dBm"},
        ThresholdCase{"InterferenceShortOfLow", 2, -75.1, 1, 0, nullptr},
        ThresholdCase{"InterferenceZero", 2, 0, 1, 0, nullptr},
        ThresholdCase{"MarginAtHigh", 3, 10, 1, 2, "Signal margin at or below 10 dB"},
        ThresholdCase{"MarginPastHigh", 3, 9.9, 1, 2, "Signal margin at or below 10 dB"},
        ThresholdCase{"MarginShortOfHigh", 3, 10.1, 1, 1, "Signal margin at or below 20 dB"},
        ThresholdCase{"MarginAtLow", 3, 20, 1, 1, "Signal margin at or below 20 dB"},
        ThresholdCase{"MarginShortOfLow", 3, 20.1, 1, 0, nullptr},
        ThresholdCase{"MarginNotMeasured", 3, -1000, 1, 0, nullptr},
        ThresholdCase{"MarginWithoutAccessPoints", 3, 5, 0, 0, nullptr},
        ThresholdCase{"MarginWithoutCount", 3, 5, -1, 0, nullptr},
        ThresholdCase{"TrustedAtThreshold", 4, 2, -1, 1, "Trusted APs: 2 or more"},
        ThresholdCase{"TrustedPast", 4, 3, -1, 1, "Trusted APs: 2 or more"},
        ThresholdCase{"TrustedShort", 4, 1, -1, 0, nullptr},
        ThresholdCase{"KnownAtThreshold", 5, 5, -1, 1, "Known APs: 5 or more"},
        ThresholdCase{"KnownShort", 5, 4, -1, 0, nullptr},
        ThresholdCase{"UnknownAtThreshold", 6, 1, -1, 1, "Unknown APs: 1 or more"},
        ThresholdCase{"UnknownShort", 6, 0, -1, 0, nullptr},
        ThresholdCase{"InterferersAtThreshold", 7, 1, 1, 1, "Interferers: 1 or more"},
        ThresholdCase{"InterferersShort", 7, 0, 1, 0, nullptr},
        ThresholdCase{"AdHocAtThreshold", 8, 1, -1, 1, "Ad-hoc networks: 1 or more"},
        ThresholdCase{"AdHocShort", 8, 0, -1, 0, nullptr},
        ThresholdCase{"KindMinus1", -1, 1000, 1, 0, nullptr},
        ThresholdCase{"Kind9", 9, 1000, 1, 0, nullptr},
        // Only with in-network access points: checks without a count never alert.
        ThresholdCase{"InNetworkCountMinus1", 0, 60, -1, 0, nullptr, true, true},
        ThresholdCase{"InNetworkCount0", 0, 60, 0, 0, nullptr, true, true},
        ThresholdCase{"InNetworkCount1", 0, 60, 1, 2, "Total duty cycle at or above 50%", true, true},
        ThresholdCase{"ChannelAlertsOff", 0, 60, 1, 0, nullptr, false},
        ThresholdCase{"RfidSensor", 0, 60, 1, 0, nullptr, true, false, kRfid},
        ThresholdCase{"RfidSensorCount", 7, 5, 1, 0, nullptr, true, false, kRfid},
        ThresholdCase{"SensorTypeNotYetKnown", 0, 60, 1, 0, nullptr, true, false, kUnknown},
        ThresholdCase{"UnknownSensorType", 0, 60, 1, 0, nullptr, true, false, 3}),
    [](const ::testing::TestParamInfo<ThresholdCase>& test) { return std::string(test.param.name); });

// Runs the three shorter forms of the check first with the in-network condition on, then with it
// off, to show which of them passes a count.
TEST(CheckThresholdWrappers, PassTheCountOrNoneAndKeepTheMessageAsAsked)
{
    AlertGroup group;
    group.settings.SetValue(AlertValue::ChannelAlertEnabled, 1);
    group.settings.SetValue(AlertValue::ChannelAlertOnBssEnabled, 1);
    QString message;
    // The count of 1 meets the in-network condition, and 60 is past the default 50, so the level
    // is 2.
    EXPECT_EQ(group.settings.CheckThresholdWithCount(0, 60, 1, message), 2);
    EXPECT_EQ(message, QStringLiteral("Total duty cycle at or above 50%"));
    message.clear();
    // The other two check without a count.
    EXPECT_EQ(group.settings.CheckThresholdNoUpper(0, 60, message), 0);
    // This form has no message parameter and gives back the level alone.
    EXPECT_EQ(group.settings.CheckThresholdLevel(0, 60, 0.0), 0);
    // Without the in-network condition a missing count no longer holds an alert back. Now -85
    // gives level 1, being at or below -80 but not -88, and duty cycle 30 gives level 1, lying
    // between 25 and 50.
    group.settings.SetValue(AlertValue::ChannelAlertOnBssEnabled, 0);
    EXPECT_EQ(group.settings.CheckThresholdNoUpper(1, -85, message), 1);
    EXPECT_EQ(message, QStringLiteral("In-network AP power at or below -80 dBm"));
    EXPECT_EQ(group.settings.CheckThresholdLevel(0, 30, 0.0), 1);
}

// Neither 150 nor -10 is a possible duty cycle in percent, yet both are stored and compared as
// they are. A caller that wants a range has to enforce it before SetValue.
TEST(CheckThreshold, ThresholdsAreTakenAsSetWithoutARangeCheck)
{
    AlertGroup group;
    group.settings.SetValue(AlertValue::ChannelAlertEnabled, 1);
    group.settings.SetValue(AlertValue::TotalDutyCycleHigh, 150);
    group.settings.SetValue(AlertValue::TotalDutyCycleLow, -10);
    QString message;
    // 100 falls short of the high threshold of 150 but is above -10, so the low level applies and
    // the negative threshold appears in the text.
    EXPECT_EQ(group.settings.CheckThresholdWithCount(0, 100, 1, message), 1);
    EXPECT_EQ(message, QStringLiteral("Total duty cycle at or above -10%"));
    // A value equal to the threshold counts as reaching it.
    EXPECT_EQ(group.settings.CheckThresholdWithCount(0, 150, 1, message), 2);
}

// One row for the device check. It has no message, because CheckDeviceAlert gives back only a
// level.
struct DeviceCase {
    const char* name;
    int kind;
    double value;
    // Matters only when onBss is set: the rows without it reach level 2 with a count of 0, while
    // the rows with it need at least 1.
    int count;
    int level;
    bool deviceOn = true;
    bool onBss = false;
    std::int32_t sensorType = kWifi;
};

class CheckDeviceAlertTest : public ::testing::TestWithParam<DeviceCase> {};

// Kind 0 is the one that alerts in these rows; kinds 1 and -1 give 0 even at 90. The thresholds
// are inclusive, so 50 gives 2, 49.9 gives 1, 25 gives 1 and 24.9 gives 0.
TEST_P(CheckDeviceAlertTest, Level)
{
    const DeviceCase& c = GetParam();
    AlertGroup group;
    group.sensorType = c.sensorType;
    group.settings.SetValue(AlertValue::DeviceAlertEnabled, c.deviceOn ? 1 : 0);
    group.settings.SetValue(AlertValue::DeviceAlertOnBssEnabled, c.onBss ? 1 : 0);
    // The channel switches must not matter.
    group.settings.SetValue(AlertValue::ChannelAlertEnabled, 0);
    EXPECT_EQ(group.settings.CheckDeviceAlert(c.kind, c.value, c.count), c.level);
}

// Interferer duty cycle thresholds 50/25.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckDeviceAlertTest,
    ::testing::Values(DeviceCase{"AtHigh", 0, 50, 0, 2}, DeviceCase{"PastHigh", 0, 50.1, 0, 2},
                      DeviceCase{"ShortOfHigh", 0, 49.9, 0, 1}, DeviceCase{"AtLow", 0, 25, 0, 1},
                      DeviceCase{"ShortOfLow", 0, 24.9, 0, 0}, DeviceCase{"ZeroDutyCycle", 0, 0, 0, 0},
                      DeviceCase{"Negative", 0, -1, 0, 0}, DeviceCase{"OtherKind", 1, 90, 0, 0},
                      DeviceCase{"KindMinus1", -1, 90, 0, 0}, DeviceCase{"Off", 0, 90, 0, 0, false},
                      DeviceCase{"InNetworkCountMinus1", 0, 90, -1, 0, true, true},
                      DeviceCase{"InNetworkCount0", 0, 90, 0, 0, true, true},
                      DeviceCase{"InNetworkCount1", 0, 90, 1, 2, true, true},
                      DeviceCase{"Rfid", 0, 90, 1, 0, true, false, kRfid},
                      DeviceCase{"SensorTypeNotYetKnown", 0, 90, 1, 0, true, false, kUnknown}),
    [](const ::testing::TestParamInfo<DeviceCase>& test) { return std::string(test.param.name); });

// Each getter joins the stored switch with the current sensor type, so a stored 1 reads as on only
// while the type is Wi-Fi.
TEST(AlertSwitches, ReadAsStoredOnlyForAWifiSensor)
{
    // The type is not set before the first comparison, which expects all six switches on, so the
    // test relies on the group starting as a Wi-Fi one.
    AlertGroup group;
    for (AlertValue which : {AlertValue::ChannelAlertEnabled, AlertValue::ChannelAlertOnBssEnabled,
                             AlertValue::DeviceAlertEnabled, AlertValue::DeviceAlertOnBssEnabled,
                             AlertValue::SpectrumAlertEnabled, AlertValue::SecurityAlertEnabled})
        group.settings.SetValue(which, 1);
    // Asks all six getters anew on each call, so one comparison covers them after every change of
    // type. The const reference also keeps the getters usable on a group that may not be changed.
    auto switches = [&] {
        const CAlertSettings& s = group.settings;
        return std::vector<bool>{s.IsChannelAlertEnabled(),    s.IsChannelAlertOnBssEnabled(), s.IsDeviceAlertEnabled(),
                                 s.IsDeviceAlertOnBssEnabled(), s.IsSpectrumAlertEnabled(),    s.IsSecurityAlertEnabled()};
    };
    EXPECT_EQ(switches(), std::vector<bool>(6, true));
    // The type changes after the switches were stored, so the getters must look it up when called
    // and not when a value is set.
    for (std::int32_t type : {kRfid, kUnknown, 3}) {
        group.sensorType = type;
        EXPECT_EQ(switches(), std::vector<bool>(6, false)) << type;
    }
    // The stored values stay for the settings page.
    EXPECT_EQ(group.settings.GetValue(AlertValue::SecurityAlertEnabled), 1);

    // Before anything tells the group the sensor type, everything is off.
    CAlertSettings unconnected;
    // Uses a bare CAlertSettings, not an AlertGroup, so nothing supplies a sensor type and the
    // stored 1 has no effect.
    unconnected.SetValue(AlertValue::ChannelAlertEnabled, 1);
    EXPECT_FALSE(unconnected.IsChannelAlertEnabled());
}

// A language's table replaces the English texts; an alert text that would read another argument
// than the threshold is refused when the language loads, and the English text shows instead.
class AlertLanguageTest : public ::testing::Test {
protected:
    // The string table is one shared instance, so a language loaded here would otherwise stay in
    // place for later tests. TearDown also runs when an assertion ended the test early.
    void TearDown() override { StringTable::Instance().Reset(); }
};

TEST_F(AlertLanguageTest, AnAlertTextWithAnotherConversionFallsBackToEnglish)
{
    // Text 723 is the duty cycle alert and asks for a string where the threshold is a number. Text
    // 725 is the BSS power alert and keeps the number conversion.
    const std::map<int, QString> language = {{723, QStringLiteral("Cycle d'occupation %s")},
                                              {725, QStringLiteral("Puissance %d dBm ou moins")}};
    // Load returns how many texts it took: 725 is accepted and 723 refused, which makes 1.
    EXPECT_EQ(StringTable::Instance().Load(language), 1u);

    AlertGroup group;
    group.settings.SetValue(AlertValue::ChannelAlertEnabled, 1);
    QString message;
    // The refused text costs only the translation. The level is still 2, and the message falls
    // back to English.
    EXPECT_EQ(group.settings.CheckThresholdWithCount(0, 60, 1, message), 2);
    EXPECT_EQ(message, QStringLiteral("Total duty cycle at or above 50%"));
    // -90 is at or below the high threshold of -88, and that threshold fills the %d of the loaded
    // text.
    EXPECT_EQ(group.settings.CheckThresholdNoUpper(1, -90, message), 2);
    EXPECT_EQ(message, QStringLiteral("Puissance -88 dBm ou moins"));
}

TEST_F(AlertLanguageTest, FormatResourceStringRefusesArgumentsTheStringDoesNotDeclare)
{
    QString text = QStringLiteral("old");
    // Text 728 declares one number, so a single integer is accepted.
    EXPECT_TRUE(FormatResourceString(text, 728, 3));
    EXPECT_EQ(text, QStringLiteral("Interferers: 3 or more"));
    // A refusal empties the text instead of leaving "Interferers: 3 or more" in it, so a caller
    // that ignores the result cannot show a stale message.
    EXPECT_FALSE(FormatResourceString(text, 728, QStringLiteral("three")));
    EXPECT_TRUE(text.isEmpty());
    // Too few arguments are refused just as one of the wrong kind is.
    EXPECT_FALSE(FormatResourceString(text, 728));
}

}  // namespace
