// The numbers behind the numeric rows, without a window: typed text with unit letters, the
// range, the spin steps and the acceleration of a held spin button.
#include "format/ValueText.h"
#include "propgrid/NumericItemValue.h"
#include "propgrid/SpinAcceleration.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace {

using unitkind::kDurationUs;
using unitkind::kFrequencyHz;
using unitkind::kLevel;

struct TypedCase {
    int kind;
    double minimum;
    double maximum;
    double value;
    const char* typed;
    double expected;
};

TEST(NumericItemValue, TypedTextReadsNumberAndUnitAndIsHeldInRange)
{
    constexpr double kWide = 6e9;
    const TypedCase cases[] = {
        // The multiplier of the current magnitude, a unit letter in either case, or neither.
        {kFrequencyHz, 0, kWide, 2437e6, "2.45", 2450e6},
        {kFrequencyHz, 0, kWide, 2437e6, "2450 m", 2450e6},
        {kFrequencyHz, 0, kWide, 2437e6, "2450 MHz", 2450e6},
        {kFrequencyHz, 0, kWide, 2437e6, "2450 k", 2450e3},
        {kFrequencyHz, 0, kWide, 2437e6, "  2.45 GHz  ", 2450e6},
        {kFrequencyHz, 0, kWide, 2437e6, "2450000000 h", 2450e6},
        {kFrequencyHz, 0, kWide, 5e6, "3", 3e6},
        {kFrequencyHz, 0, kWide, 5e3, "3", 3e3},
        {kFrequencyHz, 0, kWide, 500, "3", 3},
        {kDurationUs, 0, 1e9, 2e6, "3", 3e6},
        {kDurationUs, 0, 1e9, 2e6, "3 ms", 3e3},
        {kDurationUs, 0, 1e9, 2e6, "3 u", 3},
        {kDurationUs, 0, 1e9, 10, "3 s", 3e6},
        {kDurationUs, 0, 1e9, 5000, "3", 3e3},
        // A decimal comma reads as the point does, whatever the locale.
        {kFrequencyHz, 0, kWide, 2437e6, "2,45", 2450e6},
        {kFrequencyHz, 0, kWide, 2437e6, "2,45 GHz", 2450e6},
        {kFrequencyHz, 0, kWide, 2437e6, "905,5 MHz", 905.5e6},
        {kLevel, -130, 6, -50, "-30,5 dBm", -30.5},
        // Beyond the range: clamped, never refused.
        {kFrequencyHz, 1e8, kWide, 2437e6, "2450 k", 1e8},
        {kFrequencyHz, 1e8, kWide, 2437e6, "7", kWide},
        {kFrequencyHz, 1e8, kWide, 2437e6, "1e400", kWide},
        {kFrequencyHz, 1e8, kWide, 2437e6, "-1e400", 1e8},
        {kFrequencyHz, 1e8, kWide, 2437e6, "inf", kWide},
    };
    for (const TypedCase& c : cases) {
        const NumericItemValue number(c.kind, c.minimum, c.maximum, c.value);
        const std::optional<double> read = number.ReadTyped(QString::fromUtf8(c.typed));
        ASSERT_TRUE(read.has_value()) << c.typed;
        EXPECT_DOUBLE_EQ(*read, c.expected) << c.typed << " at " << c.value;
    }
}

TEST(NumericItemValue, NotANumberIsRefused)
{
    const NumericItemValue number(kFrequencyHz, 0, 6e9, 2437e6);
    // Neither is text without a number, nor a number followed by something that is no unit.
    for (const char* typed : {"nan", "NaN", "-nan k", " nan(1) ", "", "-", "dBm", "abc", "2,,45", "2;45", "2/3"}) {
        EXPECT_FALSE(number.ReadTyped(QString::fromLatin1(typed)).has_value()) << typed;
    }
}

// A unit the row does not read is refused, not taken as a number: "2.4 GHz" in a row of dBm
// would otherwise become 2 dBm. The note names the row's units.
TEST(NumericItemValue, AUnitTheRowDoesNotReadIsRefused)
{
    struct Case {
        int kind;
        const char* typed;
        const char* foreign;
        const char* rowUnits;
    };
    const Case cases[] = {
        {kLevel, "2.4 GHz", "GHz", "dBm"},
        {kLevel, "-80 k", "k", "dBm"},
        {kFrequencyHz, "-30 dBm", "dBm", "Hz, kHz, MHz or GHz"},
        {kFrequencyHz, "2.45x", "x", "Hz, kHz, MHz or GHz"},
        {kDurationUs, "3 GHz", "GHz", "s, ms or us"},
        {unitkind::kLevel226, "5 dBm", "dBm", "dB/div"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const NumericItemValue number(c.kind, -1e12, 1e12, 0);
        EXPECT_FALSE(number.ReadTyped(QString::fromUtf8(c.typed)).has_value());
        EXPECT_EQ(number.ForeignUnit(QString::fromUtf8(c.typed)), QString::fromUtf8(c.foreign));
        EXPECT_EQ(number.UnitNames(), QString::fromUtf8(c.rowUnits));
    }
    // The row's own unit, in any case and spacing, is read; text that is no number has no unit.
    for (const auto& [kind, typed] : std::vector<std::pair<int, const char*>>{
             {kLevel, "-30 DBM"}, {unitkind::kLevel226, "5 dB / div"}, {unitkind::kLevel238, "50%"}, {kFrequencyHz, "2.4 ghz"}}) {
        const NumericItemValue number(kind, -1e12, 1e12, 0);
        EXPECT_TRUE(number.ReadTyped(QString::fromUtf8(typed)).has_value()) << typed;
        EXPECT_TRUE(number.ForeignUnit(QString::fromUtf8(typed)).isEmpty()) << typed;
    }
    EXPECT_TRUE(NumericItemValue(kLevel, -130, 6, 0).ForeignUnit(QStringLiteral("abc")).isEmpty());
}

TEST(NumericItemValue, TextIsTheUnitKindsFormat)
{
    NumericItemValue number(kFrequencyHz, 0, 6e9, 2450e6);
    EXPECT_EQ(number.Text(), QStringLiteral("2.45 GHz"));
    number.SetRange(-130, 6, -72);
    EXPECT_EQ(number.Text(), FormatValueByKind(kFrequencyHz, -72));
}

struct StepCase {
    int kind;
    double minimum;
    double maximum;
    double minimumStep;
    double expected;
};

TEST(NumericItemValue, SpinStepFollowsTheRangeAndNeverFallsBelowTheMinimumStep)
{
    const StepCase cases[] = {
        // Frequencies: by the middle of the range.
        {kFrequencyHz, 2400e6, 2500e6, 1, 1e6},
        {kFrequencyHz, 100e6, 500e6, 1, 1e5},
        {kFrequencyHz, 10e6, 50e6, 1, 1e4},
        {kFrequencyHz, 0, 20e6, 1, 1e3},
        {kFrequencyHz, 2400e6, 2500e6, 2.5e6, 2.5e6},
        // Times: a 200th of the range, at least 5.
        {kDurationUs, 0, 100, 1, 5},
        {kDurationUs, 0, 1e6, 1, 5000},
        {kDurationUs, 0, 1e6, 8000, 8000},
        // Others: 1.
        {kLevel, -130, 6, 1, 1},
        {kLevel, -130, 6, 0.5, 1},
        {kLevel, -130, 6, 3, 3},
    };
    for (const StepCase& c : cases) {
        const NumericItemValue number(c.kind, c.minimum, c.maximum, c.minimum);
        EXPECT_DOUBLE_EQ(number.SpinStep(c.minimumStep), c.expected) << c.kind << " " << c.minimum << "-" << c.maximum;
    }
}

TEST(NumericItemValue, StepsStopAtTheLimitTheyMoveTowards)
{
    NumericItemValue number(kDurationUs, 0, 100, 95);
    EXPECT_DOUBLE_EQ(number.SpinTarget(2, 5), 100);
    EXPECT_DOUBLE_EQ(number.SpinTarget(-1, 5), 90);
    number.SetValue(3);
    EXPECT_DOUBLE_EQ(number.SpinTarget(-1, 5), 0);
    EXPECT_DOUBLE_EQ(number.SpinTarget(1, 5), 8);
    // Step 0 re-applies the value, raised into the range.
    number.SetValue(-5);
    EXPECT_DOUBLE_EQ(number.SpinTarget(0, 5), 0);
    EXPECT_TRUE(number.Contains(0));
    EXPECT_TRUE(number.Contains(100));
    EXPECT_FALSE(number.Contains(100.5));
    EXPECT_FALSE(number.Contains(-1));
    EXPECT_FALSE(number.Contains(std::numeric_limits<double>::quiet_NaN()));
}

TEST(SpinAcceleration, StepsPerTickGrowWithTheTimeHeld)
{
    const std::pair<std::int64_t, int> cases[] = {
        {0, 1}, {999, 1}, {1000, 2}, {1999, 2}, {2000, 5}, {3999, 5}, {4000, 10},
        {6000, 20}, {8000, 100}, {10000, 200}, {12000, 400}, {600000, 400},
    };
    for (const auto& [heldMs, steps] : cases) {
        EXPECT_EQ(SpinStepsPerTick(heldMs), steps) << heldMs;
    }
}

}  // namespace
