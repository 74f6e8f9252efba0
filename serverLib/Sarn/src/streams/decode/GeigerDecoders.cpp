// Geiger counter measurements: the sensor's own counter messages, and the Wi-Fi counter
// made from the records of the station that a Wi-Fi Geiger stream watches.

#include "streams/decode/Decoders.h"
#include "streams/decode/NewMessage.h"
#include "streams/decode/Payload.h"
#include "streams/decode/WifiLayout.h"

#include "wire/MessageTypes.h"

#include <algorithm>

namespace sarn::detail {
namespace {

constexpr std::size_t GEIGER_MIN_LENGTH = 24;
constexpr std::size_t ENTRIES_OFFSET_BYTE = 16;
constexpr std::size_t ENTRY_COUNT_BYTE = 17;
constexpr std::size_t ENTRY_STRIDE_BYTE = 18;
constexpr std::size_t MIN_ENTRIES_OFFSET = 20;
// An entry holds a at 0, b at 2 and its id at 4; a shorter stride would overlap entries.
constexpr std::size_t ENTRY_BYTES = 5;
constexpr std::size_t ENTRY_ID_BYTE = 4;
constexpr float GEIGER_SCALE = 128.0f;

}  // namespace

StreamMsgPtr<GeigerEventData> decodeGeiger(const DecodeInput& input, std::span<const std::uint8_t> message) {
    const Payload payload(message);
    if (payload.size() < GEIGER_MIN_LENGTH)
        return nullptr;
    const std::size_t offset = payload.u8(ENTRIES_OFFSET_BYTE);
    const std::size_t count = payload.u8(ENTRY_COUNT_BYTE);
    const std::size_t stride = payload.u8(ENTRY_STRIDE_BYTE);
    if (count == 0 || offset < MIN_ENTRIES_OFFSET || stride < ENTRY_BYTES || !payload.holds(offset, count * stride))
        return nullptr;

    auto geiger = newMessage<GeigerEventData>(input.request);
    geiger->streamId = input.streamId;
    geiger->count = static_cast<std::uint32_t>(count);
    geiger->entries.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = offset + i * stride;
        geiger->entries[i].id = payload.u8(entry + ENTRY_ID_BYTE);
        geiger->entries[i].a = payload.i16(entry) / GEIGER_SCALE;
        geiger->entries[i].b = payload.i16(entry + 2) / GEIGER_SCALE;
    }
    return geiger;
}

std::optional<StationSighting> findStationSighting(std::span<const std::uint8_t> message, bool periodicStream) {
    const Payload payload(message);
    if (payload.size() < 4)
        return std::nullopt;
    StationSighting sighting;
    const auto copyMac = [&](std::size_t offset) {
        std::copy_n(payload.at(offset), sighting.mac.size(), sighting.mac.begin());
    };
    switch (payload.u16(2)) {
    case msg::BSS_RECORD:
        if (payload.size() < wifi::BSS_MIN_LENGTH)
            return std::nullopt;
        copyMac(wifi::BSS_MAC_OFFSET);
        sighting.rssi = payload.i8(wifi::BSS_RSSI_BYTE);
        sighting.stationLeft = !(payload.u8(wifi::BSS_FLAGS_BYTE) & wifi::BSS_FLAG_UP);
        return sighting;
    case msg::STA_RECORD:
        // The periodic record carries its levels only from 40 bytes on; the RSSI is the third.
        if (periodicStream ? payload.size() < wifi::STATION_LEVELS_MIN_LENGTH : !wifi::isEventStaRecord(payload))
            return std::nullopt;
        copyMac(wifi::STA_ADDRESS_B_OFFSET);
        sighting.rssi = payload.i8(wifi::STA_RSSI_BYTE);
        return sighting;
    default:
        return std::nullopt;
    }
}

StreamMsgPtr<GeigerEventData> makeWifiGeigerEvent(SarnStreamRequest* geigerRequest,
                                                  const StationSighting& sighting) {
    if (sighting.rssi == 0.0f)
        return nullptr;
    auto geiger = newMessage<GeigerEventData>(geigerRequest);
    geiger->streamId = 0;  // the Wi-Fi Geiger stream is the single one of its kind
    std::copy(sighting.mac.begin(), sighting.mac.end(), geiger->mac);
    geiger->count = 1;
    geiger->entries.push_back({0, sighting.rssi, 0.0f});
    return geiger;
}

}  // namespace sarn::detail
