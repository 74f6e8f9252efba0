/*
 * Turns UTC seconds into local fields and a zone name, either through localtime_r or through a
 * recording's stored offsets. LocalTime picks the way from m_recording, the state the instance
 * guards with its mutex, and Format passes the result on to strftime. Stored zones use calendar
 * arithmetic on UTC seconds, so the process's zone stays untouched. A conversion that fails
 * travels up as nullopt and ends as an empty text.
 */
#include "format/DisplayTimeZone.h"

#include "format/CFormat.h"

namespace format {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kTransitionHour = 2 * 3600;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day)
{
    // The year is counted from March, so the leap day falls at its end: January and February
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const int shiftedMonth = month > 2 ? month - 3 : month + 9;
    const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01, so the latter gives 0.
    return era * 146097 + dayOfEra - 719468;
}

// Day of month of the n-th Sunday (1-based) of a month.
int NthSunday(std::int64_t year, int month, int n)
{
    const std::int64_t first = DaysFromCivil(year, month, 1);
    // 1970-01-01 was a Thursday (weekday 4 with Sunday 0).
    const int weekday = static_cast<int>(((first + 4) % 7 + 7) % 7);
    // March 2024 starts on a Friday (5), so its first Sunday is the 3rd and its second the 10th; a
    // month that starts on a Sunday gives 1 through the outer modulo.
    const int firstSunday = 1 + (7 - weekday) % 7;
    return firstSunday + 7 * (n - 1);
}

std::optional<std::tm> UtcFields(std::int64_t seconds)
{
    const std::time_t value = static_cast<std::time_t>(seconds);
    std::tm fields{};
    if (gmtime_r(&value, &fields) == nullptr)
        return std::nullopt;
    return fields;
}

// Whether daylight time holds at utcSeconds under the default POSIX rule.
bool DefaultRuleDaylight(const TimeZoneValues& zone, std::int64_t utcSeconds)
{
    // The year is taken in standard time, as around New Year the UTC year can differ.
    const auto standard = UtcFields(utcSeconds - zone.secondsWest);
    if (!standard)
        return false;
    const std::int64_t year = std::int64_t{standard->tm_year} + 1900;
    const std::int64_t startLocal = DaysFromCivil(year, 3, NthSunday(year, 3, 2)) * kSecondsPerDay + kTransitionHour;
    const std::int64_t endLocal = DaysFromCivil(year, 11, NthSunday(year, 11, 1)) * kSecondsPerDay + kTransitionHour;
    // The start is given in standard time, the end in daylight time.
    const std::int64_t startUtc = startLocal + zone.secondsWest;
    // With secondsWest 18000 and a bias of -3600, 02:00 daylight time is 7200 + 18000 - 3600 =
    // 21600, or 06:00 UTC; the start falls at 07:00 UTC.
    const std::int64_t endUtc = endLocal + zone.secondsWest + zone.daylightBias;
    return utcSeconds >= startUtc && utcSeconds < endUtc;
}

}  // namespace

DisplayTimeZone& DisplayTimeZone::GetInstance()
{
    static DisplayTimeZone instance;
    return instance;
}

void DisplayTimeZone::UseRecordingZone(const TimeZoneValues& zone)
{
    // Copied before the lock is taken and constant from then on, so readers may keep the old
    // record while a new one is set.
    auto copy = std::make_shared<const TimeZoneValues>(zone);
    std::lock_guard guard(m_lock);
    m_recording = std::move(copy);
}

void DisplayTimeZone::UseSystemZone()
{
    std::lock_guard guard(m_lock);
    m_recording.reset();
}

std::optional<TimeZoneValues> DisplayTimeZone::RecordingZone() const
{
    std::lock_guard guard(m_lock);
    if (!m_recording)
        return std::nullopt;
    return *m_recording;
}

std::optional<ZonedTime> DisplayTimeZone::LocalTime(std::int64_t utcSeconds) const
{
    // Only the pointer is taken under the lock; the conversion runs outside it, and shared
    // ownership keeps the record alive if the zone changes meanwhile.
    std::shared_ptr<const TimeZoneValues> zone;
    {
        std::lock_guard guard(m_lock);
        zone = m_recording;
    }
    return zone ? ConvertInZone(*zone, utcSeconds) : ConvertInSystemZone(utcSeconds);
}

QString DisplayTimeZone::Format(const char* pattern, std::int64_t utcSeconds, std::size_t maxBytes) const
{
    auto local = LocalTime(utcSeconds);
    if (!local)
        return {};
    // Set here, where local outlives the call: strftime's %Z reads the name through this pointer.
    local->fields.tm_zone = local->zoneName.c_str();
    return FormatCTime(pattern, local->fields, maxBytes);
}

std::optional<ZonedTime> DisplayTimeZone::ConvertInSystemZone(std::int64_t utcSeconds)
{
    const std::time_t value = static_cast<std::time_t>(utcSeconds);
    ZonedTime result;
    if (localtime_r(&value, &result.fields) == nullptr)
        return std::nullopt;
    if (result.fields.tm_zone != nullptr)
        result.zoneName = result.fields.tm_zone;
    result.fields.tm_zone = nullptr;
    return result;
}

TimeZoneValues DisplayTimeZone::SystemZoneValues(int year)
{
    TimeZoneValues values;
    const std::int64_t january = DaysFromCivil(year, 1, 15) * kSecondsPerDay;
    const std::int64_t july = DaysFromCivil(year, 7, 15) * kSecondsPerDay;
    const auto winter = ConvertInSystemZone(january);
    const auto summer = ConvertInSystemZone(july);
    if (!winter || !summer)
        return values;
    // The standard offset is the smaller of the two (daylight time moves clocks forward).
    const bool summerIsDaylight = summer->fields.tm_gmtoff > winter->fields.tm_gmtoff;
    // In a southern zone with 39600 in January and 36000 in July, July is standard: secondsWest
    // becomes -36000 and the bias -3600.
    const ZonedTime& standard = summerIsDaylight ? *winter : *summer;
    const ZonedTime& daylight = summerIsDaylight ? *summer : *winter;
    values.secondsWest = static_cast<std::int32_t>(-standard.fields.tm_gmtoff);
    values.standardName = standard.zoneName;
    if (daylight.fields.tm_gmtoff != standard.fields.tm_gmtoff) {
        values.daylight = true;
        values.daylightBias = static_cast<std::int32_t>(standard.fields.tm_gmtoff - daylight.fields.tm_gmtoff);
        values.daylightName = daylight.zoneName;
    }
    return values;
}

std::optional<ZonedTime> DisplayTimeZone::ConvertInZone(const TimeZoneValues& zone, std::int64_t utcSeconds)
{
    const auto utcYear = UtcFields(utcSeconds);
    if (!utcYear)
        return std::nullopt;
    // Compared for the year of the time itself, since a system zone's rules can change over the
    // years.
    if (zone.SameRules(SystemZoneValues(utcYear->tm_year + 1900))) {
        auto local = ConvertInSystemZone(utcSeconds);
        if (local) {
            const std::string& recorded = local->fields.tm_isdst > 0 ? zone.daylightName : zone.standardName;
            if (!recorded.empty())
                local->zoneName = recorded;
        }
        return local;
    }
    const bool inDaylight = zone.daylight && DefaultRuleDaylight(zone, utcSeconds);
    // 18000 west with a bias of -3600 gives 14400 in daylight time; it is subtracted from UTC, so
    // UtcFields returns local fields.
    const std::int64_t offsetWest = std::int64_t{zone.secondsWest} + (inDaylight ? zone.daylightBias : 0);
    const auto fields = UtcFields(utcSeconds - offsetWest);
    if (!fields)
        return std::nullopt;
    ZonedTime result;
    result.fields = *fields;
    result.fields.tm_isdst = inDaylight ? 1 : 0;
    result.fields.tm_gmtoff = static_cast<long>(-offsetWest);
    result.fields.tm_zone = nullptr;
    result.zoneName = inDaylight ? zone.daylightName : zone.standardName;
    return result;
}

}  // namespace format
