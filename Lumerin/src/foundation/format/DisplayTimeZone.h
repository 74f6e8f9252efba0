#pragma once
// The console's time-zone service. Every date and time the console shows is converted here:
// in the system's local time, or in a recording's zone while the state machine keeps one in
// force. The process's TZ and the C library's zone variables are never written: setenv would
// race with localtime_r on the libraries' threads.

#include <QString>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace format {

// A zone as a recording stores it: the C run time's view of the recording PC's zone.
struct TimeZoneValues
{
    std::int32_t secondsWest = 0;   // standard offset, positive west of UTC
    bool daylight = false;          // the zone has a daylight time
    std::int32_t daylightBias = 0;  // seconds added to the offset in daylight time (-3600)
    std::string standardName;       // 8-bit names as recorded; may be empty
    std::string daylightName;

    bool SameRules(const TimeZoneValues& other) const
    {
        return secondsWest == other.secondsWest && daylight == other.daylight
            && (!daylight || daylightBias == other.daylightBias);
    }
};

// A converted time: the broken-down fields (tm_zone left null: it would point into this
// record) and the name of the zone in force at that time.
struct ZonedTime
{
    std::tm fields{};
    std::string zoneName;
};

class DisplayTimeZone
{
public:
    static DisplayTimeZone& GetInstance();

    DisplayTimeZone() = default;
    DisplayTimeZone(const DisplayTimeZone&) = delete;
    DisplayTimeZone& operator=(const DisplayTimeZone&) = delete;

    // Shows every time in the recording's zone until UseSystemZone.
    void UseRecordingZone(const TimeZoneValues& zone);
    void UseSystemZone();
    std::optional<TimeZoneValues> RecordingZone() const;

    // utcSeconds converted in the zone in force; nullopt when the time cannot be represented.
    std::optional<ZonedTime> LocalTime(std::int64_t utcSeconds) const;
    // strftime of the converted time in the C locale; empty when longer than maxBytes.
    QString Format(const char* pattern, std::int64_t utcSeconds, std::size_t maxBytes) const;

    // The system zone's values as a recording would store them, from its January and July
    // offsets of the given year (so southern zones are right too).
    static TimeZoneValues SystemZoneValues(int year);
    // Conversion in a zone's values: by the system's rules when they equal the system zone's,
    // else by the rule of a POSIX zone without rules (second Sunday of March 02:00 to first
    // Sunday of November 02:00, local time).
    static std::optional<ZonedTime> ConvertInZone(const TimeZoneValues& zone, std::int64_t utcSeconds);
    static std::optional<ZonedTime> ConvertInSystemZone(std::int64_t utcSeconds);

private:
    mutable std::mutex m_lock;
    std::shared_ptr<const TimeZoneValues> m_recording;
};

}  // namespace format
