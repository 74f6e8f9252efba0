#pragma once
// The texts of recordings the console shows: durations and sizes (the patterns the recording
// page shares), times in the display time zone with the console's date format, and the rules
// of the recording stop criterion with their messages.
#include <QString>

#include <cstdint>
#include <optional>

namespace recording {

// Stop criteria and the limits of their parameter.
constexpr int kNoStopCriterion = 0;
constexpr int kStopAfterMinutes = 1;
constexpr int kStopAtMegabytes = 2;
constexpr int kMaxMinutes = 1000;
constexpr int kMaxMegabytes = 500;
constexpr int kMinParameter = 1;
// The parameter without a criterion: the recorder's own size limit.
constexpr int kNoCriterionParameter = 500;

// A parameter outside its criterion's limits: the message and the limit OK sets.
struct StopLimitProblem {
    int stringId = 0;
    int limit = 0;
    QString message;
};
std::optional<StopLimitProblem> CheckStopParameter(int criterion, int parameter);
// The limits' text beside the parameter (300 or 301).
QString StopLimitText(int criterion);

// The room the session library needs free to begin a recording or an instant replay (its
// recorder refuses to begin with less).
constexpr std::int32_t kMinFreeKiB = 10240;

// The duration as the recording information shows it (529, 553-555).
QString DurationText(std::int64_t seconds);
// The size in KB, MB or GB (556-558).
QString SizeText(std::int32_t kib);
// The time in the display time zone with the console's date format, at most 128 characters;
// empty without a format.
QString DateText(std::int64_t utcSeconds);
// The name of the zone in force at that time ("%Z").
QString ZoneNameAt(std::int64_t utcSeconds);
// The local time with a strftime pattern of the string table (530: proposed names).
QString TimeStampText(int patternId, std::int64_t utcSeconds);

}  // namespace recording
