#pragma once
// What the trap manager keeps per tracked interferer, and the strongest BSSes it reports.

#include <array>
#include <cstdint>
#include <vector>

struct TopBssEntry {
    float power = 0.0f;  // dBm
    std::array<std::uint8_t, 6> bssid{};
    std::uint64_t uniqueId = 0;
};

inline constexpr std::size_t kMaxTopBss = 5;

struct interferAlarmTrackingInfo_tag {
    std::uint64_t interfererId = 0;
    std::uint32_t updateCount = 0;
    bool alarmSent = false;
    bool apFilterApplied = false;
    int channelNumber = 0;  // -1 when the matched channel could not be named
    bool powerFilterApplied = false;
    int power = 0;  // dBm
    bool utilizationFilterApplied = false;
    int utilization = 0;  // per cent
    std::int32_t sessionStartTime = 0;  // seconds since 1970
    std::vector<TopBssEntry> topBss;
};
