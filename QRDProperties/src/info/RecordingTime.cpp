/*
 * Turns UTC seconds into broken-down local time in two ways: by arithmetic on the zone a recording
 * stores, or through the C library for the system's own zone. The first way shifts to standard
 * time, uses the year found there to decide on daylight time, and breaks the time down again when
 * an hour is added. Both ways give an empty result when a breakdown fails.
 */
#include "info/RecordingTime.h"

#include <chrono>

namespace qrd {
namespace {

constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kTransitionSeconds = 2 * kSecondsPerHour;

std::int64_t daysSinceEpoch(const std::chrono::year_month_weekday& date) {
    return std::chrono::sys_days(date).time_since_epoch().count();
}

// Daylight time holds from the start, given in standard time, to the end, given in daylight
// time; both are compared here on the standard-time clock.
bool inDaylightTime(std::int64_t standardLocalSeconds, int year) {
    using namespace std::chrono;
    const std::int64_t start =
        daysSinceEpoch(std::chrono::year(year) / March / Sunday[2]) * 86400 + kTransitionSeconds;
    // The end is 02:00 on the daylight clock, so 7200 - 3600 = 3600 seconds into the day on the
    // standard one: in 2024, 3 November 01:00. That second itself already counts as standard time.
    const std::int64_t end =
        daysSinceEpoch(std::chrono::year(year) / November / Sunday[1]) * 86400 + kTransitionSeconds - kSecondsPerHour;
    return standardLocalSeconds >= start && standardLocalSeconds < end;
}

// gmtime_r applies no zone, so seconds already shifted to local time come back as local fields.
std::optional<std::tm> brokenDown(std::int64_t seconds) {
    const auto value = static_cast<std::time_t>(seconds);
    std::tm fields{};
    if (gmtime_r(&value, &fields) == nullptr)
        return std::nullopt;
    return fields;
}

}  // namespace

std::optional<RecordingLocalTime> toRecordingLocalTime(std::int64_t utcSeconds, const RecordingZone& zone) {
    // West is positive: with secondsWest 18000, 12:00 UTC becomes 07:00.
    const std::int64_t standardLocal = utcSeconds - zone.secondsWest;
    const auto standardFields = brokenDown(standardLocal);
    if (!standardFields)
        return std::nullopt;
    const bool daylight = zone.daylight && inDaylightTime(standardLocal, standardFields->tm_year + 1900);
    const std::int64_t local = standardLocal + (daylight ? kSecondsPerHour : 0);
    const auto fields = daylight ? brokenDown(local) : standardFields;
    if (!fields)
        return std::nullopt;
    RecordingLocalTime result;
    result.fields = *fields;
    result.fields.tm_isdst = daylight ? 1 : 0;
    // tm_gmtoff counts east of UTC, the opposite sign to secondsWest: 18000 west gives -18000, or
    // -14400 in daylight time.
    result.fields.tm_gmtoff = static_cast<long>(local - utcSeconds);
    result.fields.tm_zone = nullptr;
    result.inDaylight = daylight;
    return result;
}

std::optional<SystemLocalTime> toSystemLocalTime(std::int64_t utcSeconds) {
    const auto value = static_cast<std::time_t>(utcSeconds);
    SystemLocalTime result;
    if (localtime_r(&value, &result.fields) == nullptr)
        return std::nullopt;
    // The name is copied before the pointer is cleared, because its characters belong to the C
    // library and not to the result.
    if (result.fields.tm_zone != nullptr)
        result.zoneName = result.fields.tm_zone;
    result.fields.tm_zone = nullptr;
    return result;
}

}  // namespace qrd
