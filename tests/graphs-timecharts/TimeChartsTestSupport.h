#pragma once
// Shared pieces of the time chart tests: the program's band/channel manager on the fake session
// (the Wi-Fi plans on 2.4 and 5 GHz monitored), clock times shown in UTC, and records of the
// session's duty-cycle and device-statistics buffers.
#include "graphs-settings/GraphSettingsTestSupport.h"  // also QString's printer

#include "common/FakeDeviceBuffers.h"

#include "format/DisplayTimeZone.h"

#include <Kestor/KestorDataSets.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace timetest {

// 2026-12-15 12:00:00 UTC: a whole hour, so clock texts are easy to read.
inline constexpr int kNoon = 1797336000;

// Clock times in UTC while it lives.
class UtcClock {
public:
    UtcClock() { format::DisplayTimeZone::GetInstance().UseRecordingZone(format::TimeZoneValues{}); }
    ~UtcClock() { format::DisplayTimeZone::GetInstance().UseSystemZone(); }
    UtcClock(const UtcClock&) = delete;
    UtcClock& operator=(const UtcClock&) = delete;
};

// Duty-cycle points (time, percent), oldest first.
inline std::vector<SmcAqStats> DutyPoints(std::initializer_list<std::pair<int, float>> points)
{
    std::vector<SmcAqStats> records;
    for (const auto& [time, value] : points) {
        SmcAqStats record;
        record.time = time;
        record.floatValue = value;
        records.push_back(record);
    }
    return records;
}

// Device-statistics buckets (end time, count), oldest first.
inline std::vector<DeviceStats> CountPoints(std::initializer_list<std::pair<int, int>> points)
{
    std::vector<DeviceStats> records;
    for (const auto& [time, value] : points) {
        DeviceStats record;
        record.time = time;
        record.value = value;
        records.push_back(record);
    }
    return records;
}

class TimeChartTest : public graphtest::GraphSettingsTest {
protected:
    UtcClock clock;
};

}  // namespace timetest
