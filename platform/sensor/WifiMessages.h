#pragma once
// The 802.11 records and events of the sensor's Wi-Fi monitor, on the single 802.11 streams:
// BSS records (also the entries of the APList reply), station records (an access point's
// own record names its BSSID twice), NIC status and per-channel 802.11 events.

#include "Message.h"
#include "RadioScene.h"

#include <cstdint>

namespace brevind {

constexpr std::size_t BSS_RECORD_SIZE = 60;
// Capability byte of the ProtoMonitor reply: extra record fields present (bit 0); bit 2,
// traffic counters absent, stays clear.
constexpr std::uint8_t WIFI_CAPABILITIES = 0x01;

std::uint8_t wifiChannelNumber(std::uint16_t channelMHz);

// up: the BSS is heard (flag bit 0); a record without it says the BSS went away.
Message bssRecord(const AccessPoint& ap, bool up, float rssiDbm, std::uint8_t stations);

struct StationRecordFacts {
    std::int32_t channelWord = 0;  // channel MHz; negative while the station is not associated
    MacAddress bssid{};
    MacAddress station{};  // the BSSID again in an access point's own record
    std::uint32_t frames = 0;      // traffic over the last interval
    std::uint32_t retries = 0;
    std::uint32_t bytes = 0;
    std::uint32_t intervalMs = 0;
    float rssiMin = 0;
    float rssiMax = 0;
    float rssi = 0;
    std::uint8_t snrDb = 0;
    std::uint8_t rateMbps = 0;
    std::uint8_t channelNumber = 0;
    std::uint8_t retryPercent = 0;
    std::uint8_t stations = 0;  // stations of the BSS
};

Message stationRecord(const StationRecordFacts& facts);

Message nicStatusMessage(std::uint8_t nics);

enum class WifiChannelEvent : std::uint8_t { Seen = 0, Update = 1, Gone = 2 };

// 802.11 activity on one detection channel: BSSs and stations heard, the busy share and the
// strongest level.
Message wifiChannelMessage(std::uint32_t channelKHz, WifiChannelEvent event, std::uint16_t bsss,
                           std::uint16_t stations, std::uint8_t busyPercent, float strongestDbm);

}  // namespace brevind
