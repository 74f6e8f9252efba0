#pragma once
// Local time of a recording PC from the zone its recording stores, without touching the
// process's TZ: setenv and tzset would race with localtime_r on every other thread.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace qrd {

// The zone block of a recording: the standard offset west of UTC as the C run time keeps it,
// and whether the zone has a daylight time at all.
struct RecordingZone {
    std::int32_t secondsWest = 0;
    bool daylight = false;
};

struct RecordingLocalTime {
    std::tm fields{};  // tm_zone left null: the caller names the zone
    bool inDaylight = false;
};

// The time as a POSIX zone "STD<offset>DST" without rules shows it: daylight time is one hour
// ahead and runs from the second Sunday of March, 02:00 standard time, to the first Sunday of
// November, 02:00 daylight time. Empty when the time cannot be broken down.
std::optional<RecordingLocalTime> toRecordingLocalTime(std::int64_t utcSeconds, const RecordingZone& zone);

// The time in the system's own zone with the zone name the C library gives for it.
struct SystemLocalTime {
    std::tm fields{};
    std::string zoneName;
};
std::optional<SystemLocalTime> toSystemLocalTime(std::int64_t utcSeconds);

}  // namespace qrd
