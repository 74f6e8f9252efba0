#pragma once
// Fixed offsets of the Wi-Fi record messages that both their decoders and the Wi-Fi Geiger
// sighting read, so the two always agree on what a well-formed record is.

#include "streams/decode/Payload.h"

#include <algorithm>

namespace sarn::detail::wifi {

// BSSRecord (0x4202). Its last fixed field is byte 48, so 49 bytes is the shortest record.
constexpr std::size_t BSS_FLAGS_BYTE = 4;
constexpr std::uint8_t BSS_FLAG_UP = 0x01;
constexpr std::size_t BSS_MAC_OFFSET = 38;
constexpr std::size_t BSS_RSSI_BYTE = 46;
constexpr std::size_t BSS_MIN_LENGTH = 49;

// STARecord (0x4203): the station's address at 8 and the access point's at 14.
constexpr std::size_t STA_ADDRESS_B_OFFSET = 8;
constexpr std::size_t STA_ADDRESS_A_OFFSET = 14;
constexpr std::size_t MAC_BYTES = 6;
constexpr std::size_t STA_RSSI_BYTE = 38;
constexpr std::size_t STA_MIN_LENGTH = 36;             // periodic record
constexpr std::size_t STA_EVENT_MIN_LENGTH = 39;       // event record: up to its RSSI byte
constexpr std::size_t STATION_LEVELS_MIN_LENGTH = 40;  // periodic record with its levels

// A STARecord the 802.11 event stream accepts: both addresses equal.
inline bool isEventStaRecord(const Payload& payload) {
    return payload.size() >= STA_EVENT_MIN_LENGTH &&
           std::equal(payload.at(STA_ADDRESS_B_OFFSET), payload.at(STA_ADDRESS_B_OFFSET) + MAC_BYTES,
                      payload.at(STA_ADDRESS_A_OFFSET));
}

}  // namespace sarn::detail::wifi
