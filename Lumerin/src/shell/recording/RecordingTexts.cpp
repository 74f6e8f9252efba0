/*
 * Turns plain numbers into text for display and judges the parameter of a stop criterion.
 * Durations and sizes share one set of patterns from the string table, while dates, zone names and
 * time stamps go through the shared display time zone. Nothing is kept here between calls, so the
 * functions can be called in any order.
 */
#include "recording/RecordingTexts.h"

#include "format/DisplayTimeZone.h"
#include "format/SpanSizeText.h"
#include "settings/BLocalSettings.h"
#include "support/StringTable.h"

namespace recording {
namespace {

constexpr int kLimitMinutesText = 300;
constexpr int kLimitMegabytesText = 301;
constexpr int kTooManyMegabytes = 560;
constexpr int kTooFewMegabytes = 696;
constexpr int kTooManyMinutes = 680;
constexpr int kTooFewMinutes = 689;
constexpr std::size_t kMaxTimeText = 128;
constexpr std::size_t kMaxNameText = 260;

// The list fills format::SpanSizePatterns by position, so the order of the seven strings has to
// match its fields.
format::SpanSizePatterns Patterns()
{
    const StringTable& table = StringTable::Instance();
    return {table.TextUtf8(529), table.TextUtf8(553), table.TextUtf8(554), table.TextUtf8(555),
            table.TextUtf8(556), table.TextUtf8(557), table.TextUtf8(558)};
}

}  // namespace

std::optional<StopLimitProblem> CheckStopParameter(int criterion, int parameter)
{
    const StringTable& table = StringTable::Instance();
    // Both limits are themselves allowed: 500 megabytes passes, 501 comes back with limit 500 and
    // 0 with limit 1. A criterion that is neither minutes nor megabytes falls through all four
    // tests, so its parameter is accepted unchecked.
    if (criterion == kStopAtMegabytes && parameter > kMaxMegabytes)
        return StopLimitProblem{kTooManyMegabytes, kMaxMegabytes, table.Format(kTooManyMegabytes, kMaxMegabytes)};
    if (criterion == kStopAtMegabytes && parameter < kMinParameter)
        return StopLimitProblem{kTooFewMegabytes, kMinParameter,
                                table.Format(kTooFewMegabytes, kMinParameter, kMinParameter)};
    if (criterion == kStopAfterMinutes && parameter > kMaxMinutes)
        return StopLimitProblem{kTooManyMinutes, kMaxMinutes, table.Format(kTooManyMinutes, kMaxMinutes)};
    if (criterion == kStopAfterMinutes && parameter < kMinParameter)
        return StopLimitProblem{kTooFewMinutes, kMinParameter,
                                table.Format(kTooFewMinutes, kMinParameter, kMinParameter)};
    return std::nullopt;
}

QString StopLimitText(int criterion)
{
    // With kNoStopCriterion the megabytes text is given too.
    return criterion == kStopAfterMinutes ? StringTable::Instance().Format(kLimitMinutesText, kMaxMinutes)
                                          : StringTable::Instance().Format(kLimitMegabytesText, kMaxMegabytes);
}

QString DurationText(std::int64_t seconds)
{
    return QString::fromStdString(format::formatDuration(seconds, Patterns()));
}

QString SizeText(std::int32_t kib)
{
    return QString::fromStdString(format::formatSize(kib, Patterns()));
}

QString DateText(std::int64_t utcSeconds)
{
    // Held in a local because constData points into it until Format has returned.
    const QByteArray pattern = BLocalSettings::GetInstance().GetDateFormats().toUtf8();
    if (pattern.isEmpty())
        return {};
    return format::DisplayTimeZone::GetInstance().Format(pattern.constData(), utcSeconds, kMaxTimeText);
}

QString ZoneNameAt(std::int64_t utcSeconds)
{
    const std::optional<format::ZonedTime> local = format::DisplayTimeZone::GetInstance().LocalTime(utcSeconds);
    return local ? QString::fromStdString(local->zoneName) : QString();
}

QString TimeStampText(int patternId, std::int64_t utcSeconds)
{
    const std::optional<std::string> pattern = StringTable::Instance().Pattern(patternId, "t");
    // Without a usable pattern the caller gets an empty text, as DateText gives without a format.
    if (!pattern)
        return {};
    return format::DisplayTimeZone::GetInstance().Format(pattern->c_str(), utcSeconds, kMaxNameText);
}

}  // namespace recording
