// The alert checks of CAlertSettings: one channel value against its kind's thresholds, one
// channel's summary as a numbered alert text, and a device's duty cycle.

#include "alerts/CAlertSettings.h"

#include "alerts/FormatResourceString.h"

#include <Kestor/KestorDataSets.h>

#include <iterator>
#include <optional>

namespace {

// What a kind's value must satisfy before it is compared at all.
enum class Guard { None, NotNegative, NotZero, CountedAndMeasured };

// How one kind is judged: the guard decides whether the value counts at all, then high is tried
// before low, both in the direction atOrBelow gives. The message takes the crossed threshold, not
// the measured value.
struct KindRule {
    std::optional<AlertValue> high;  // level 2; none for the counts
    AlertValue low;                  // level 1
    bool atOrBelow;                  // power and margin alert when they fall
    Guard guard;
    int messageId;
};

// Indexed by kind.
constexpr KindRule kKindRules[] = {
    {AlertValue::TotalDutyCycleHigh, AlertValue::TotalDutyCycleLow, false, Guard::NotNegative, 723},
    {AlertValue::BssMaxPowerHigh, AlertValue::BssMaxPowerLow, true, Guard::NotZero, 725},
    {AlertValue::InterfererMaxPowerHigh, AlertValue::InterfererMaxPowerLow, false, Guard::NotZero, 869},
    {AlertValue::SnrHigh, AlertValue::SnrLow, true, Guard::CountedAndMeasured, 726},
    {std::nullopt, AlertValue::TrustedApCount, false, Guard::None, 727},
    {std::nullopt, AlertValue::KnownApCount, false, Guard::None, 132},
    {std::nullopt, AlertValue::UnknownApCount, false, Guard::None, 133},
    {std::nullopt, AlertValue::InterfererCount, false, Guard::None, 728},
    {std::nullopt, AlertValue::AdHocCount, false, Guard::None, 873},
};
// Follows the table, so a new row extends the accepted kinds by itself; rows must not be
// reordered, because callers pass the index as a plain number.
constexpr int kKindCount = static_cast<int>(std::size(kKindRules));

// The signal margin of a channel where none was measured.
constexpr double kNoSignalMargin = -1000.0;
// Second value of the wrappers; the check does not look at it.
constexpr double kUnusedSecondValue = 1000.0;
// The count of a check made without one.
constexpr int kNoCount = -1;

// Keeps "no reading" values from looking like alerts. With a threshold of -65, an interferer power
// of 0 would cross it from above, and a margin of -1000 would lie below any ordinary limit.
bool guardPasses(Guard guard, double value, int count)
{
    switch (guard) {
    case Guard::None:
        return true;
    case Guard::NotNegative:
        return value >= 0.0;
    case Guard::NotZero:
        return value != 0.0;
    case Guard::CountedAndMeasured:
        return count > 0 && value != kNoSignalMargin;
    }
    return false;
}

bool crosses(const KindRule& rule, double value, std::int32_t threshold)
{
    // Meeting the threshold exactly counts as crossing it, in both directions.
    return rule.atOrBelow ? value <= threshold : value >= threshold;
}

}  // namespace

// Returns the level and writes message only when that level is above none; otherwise message keeps
// what it held, so a caller reusing one string must clear it between checks.
int CAlertSettings::CheckThreshold(int kind, double value, double /*unused*/, int count, QString& message)
{
    if (!IsChannelAlertEnabled())
        return kLevelNone;
    // Checks without a count (-1) never alert while this switch is on.
    if (IsChannelAlertOnBssEnabled() && count <= 0)
        return kLevelNone;
    if (kind < 0 || kind >= kKindCount)
        return kLevelNone;
    const KindRule& rule = kKindRules[kind];
    if (!guardPasses(rule.guard, value, count))
        return kLevelNone;

    int level = kLevelNone;
    std::int32_t crossed = 0;
    // High goes first because a value past it is normally past low too. For a rising kind with 50
    // and 25, 60 gives high and 30 gives low; for a falling kind with -88 and -80, -90 gives high
    // and -85 gives low.
    if (rule.high && crosses(rule, value, GetValue(*rule.high))) {
        level = kLevelHigh;
        crossed = GetValue(*rule.high);
    } else if (crosses(rule, value, GetValue(rule.low))) {
        level = kLevelLow;
        crossed = GetValue(rule.low);
    }
    if (level > kLevelNone)
        FormatResourceString(message, rule.messageId, crossed);
    return level;
}

int CAlertSettings::CheckThresholdWithCount(int kind, double value, int count, QString& message)
{
    return CheckThreshold(kind, value, kUnusedSecondValue, count, message);
}

// The high threshold is still tried where the kind has one; what is left out is the count. Kind 3
// therefore never alerts through here, since its guard needs a count above 0.
int CAlertSettings::CheckThresholdNoUpper(int kind, double value, QString& message)
{
    return CheckThreshold(kind, value, kUnusedSecondValue, kNoCount, message);
}

// For callers that want the level alone; the text is still formatted, then dropped.
int CAlertSettings::CheckThresholdLevel(int kind, double value, double unused)
{
    QString discarded;
    return CheckThreshold(kind, value, unused, kNoCount, discarded);
}

// Moves message into text as one numbered line. Emptying it matters: the next check may leave it
// untouched, and the old alert would then be added again. The number advances only when a line is
// written.
void CAlertSettings::appendLine(QString& text, QString& message)
{
    if (message.isEmpty())
        return;
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += QString::number(m_alertLineNumber++) + QLatin1String(". ") + message;
    message.clear();
}

int CAlertSettings::EvaluateChannelSummary(const ChannelSummary& summary, QString& text)
{
    // The reset at the end leaves the counter at 0, so this makes the first line of the next
    // summary number 1.
    ++m_alertLineNumber;
    const int count = summary.inNetworkApCount;
    struct Check {
        int kind;
        double value;
        bool withCount;
    };
    // The order here is the order of the lines in the text, which is why kind 7 stands before 5.
    // Rows marked false run without a count and so stay silent while alerts depend on in-network
    // access points.
    const Check checks[] = {
        {0, static_cast<double>(summary.measuredDutyCycle), true},
        {1, static_cast<double>(summary.inNetworkApPower), false},
        {2, static_cast<double>(summary.maxInterferencePower), true},
        {3, static_cast<double>(summary.signalMargin), true},
        {4, static_cast<double>(summary.inNetworkApCount), false},
        {7, static_cast<double>(summary.interfererCount), true},
        {5, static_cast<double>(summary.knownApCount), false},
        {6, static_cast<double>(summary.otherApCount), false},
        {8, static_cast<double>(summary.adHocBssCount), false},
    };
    int highest = kLevelNone;
    QString message;
    for (const Check& check : checks) {
        const int level = check.withCount ? CheckThresholdWithCount(check.kind, check.value, count, message)
                                          : CheckThresholdNoUpper(check.kind, check.value, message);
        if (level > highest)
            highest = level;
        appendLine(text, message);
    }
    m_alertLineNumber = 0;
    return highest;
}

int CAlertSettings::CheckDeviceAlert(int kind, double value, int count) const
{
    if (!IsDeviceAlertEnabled())
        return kLevelNone;
    if (IsDeviceAlertOnBssEnabled() && count < 1)
        return kLevelNone;
    // Written as a negated comparison so that NaN is turned away along with negative values.
    if (kind != 0 || !(value >= 0.0))
        return kLevelNone;
    if (value >= GetValue(AlertValue::InterfererDutyCycleHigh))
        return kLevelHigh;
    if (value >= GetValue(AlertValue::InterfererDutyCycleLow))
        return kLevelLow;
    return kLevelNone;
}
