// 802.11 messages: events, BSS and station records, NIC status, and the periodic station record.

#include "streams/decode/Decoders.h"
#include "streams/decode/NewMessage.h"
#include "streams/decode/Payload.h"
#include "streams/decode/WifiLayout.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace sarn::detail {
namespace {

constexpr std::size_t EVENT_MIN_LENGTH = 12;
constexpr std::size_t EVENT_FREQUENCY_OFFSET = 4;
constexpr std::size_t EVENT_KIND_BYTE = 8;
constexpr std::size_t EVENT_INFO_OFFSET_BYTE = 9;
constexpr std::size_t EVENT_INFO_COUNT_BYTE = 10;
constexpr std::size_t EVENT_INFO_A_OFFSET = 12;
constexpr std::size_t EVENT_INFO_B_OFFSET = 14;
constexpr std::size_t EVENT_MIN_INFO_OFFSET = 16;
constexpr std::uint32_t KHZ_PER_MHZ = 1000;

constexpr std::size_t BSS_BYTE_A = 5;
constexpr std::size_t BSS_SSID_OFFSET = 6;
constexpr std::size_t BSS_CHANNEL_OFFSET = 44;
constexpr std::size_t BSS_FLAG_C_BYTE = 47;
constexpr std::size_t BSS_BYTE_B = 48;
constexpr std::size_t BSS_RATES_MIN_LENGTH = 60;
constexpr std::size_t BSS_WORD_B_OFFSET = 50;
constexpr std::size_t BSS_RATES_OFFSET = 52;
constexpr std::uint8_t BSS_FLAG_A = 0x02;
constexpr std::uint8_t BSS_FLAG_B = 0x04;

constexpr std::size_t STA_BYTE_B = 43;
constexpr std::uint8_t CAPS_STATION_EXTRAS = 0x01;  // capability bit 0
constexpr std::uint8_t CAPS_NO_COUNTERS = 0x04;     // capability bit 2

constexpr std::size_t NIC_STATUS_MIN_LENGTH = 8;

constexpr std::size_t STATION_VALUE_OFFSET = 4;
constexpr std::size_t STATION_COUNTERS_OFFSET = 20;
constexpr std::size_t STATION_DURATION_OFFSET = 32;
constexpr std::size_t STATION_LEVELS_OFFSET = 36;
constexpr std::size_t STATION_LEVEL4_BYTE = 39;
constexpr std::size_t STATION_LEVEL5_BYTE = 40;
constexpr std::size_t STATION_EXTRA_OFFSET = 41;
constexpr std::size_t STATION_EXTRAS_MIN_LENGTH = 44;
constexpr float BITS_PER_BYTE = 8.0f;

// Gives 0 both when there is no channel map and when no entry has exactly this centre, so callers
// cannot tell the two apart. With duplicate centres the first entry wins.
std::uint32_t channelIdOfCentre(const ChannelMap* channels, std::uint32_t centerKHz) {
    if (!channels)
        return 0;
    const auto found = std::find_if(channels->entries.begin(), channels->entries.end(),
                                    [centerKHz](const ChannelEntry& entry) { return entry.centerKHz == centerKHz; });
    return found != channels->entries.end() ? found->id : 0;
}

void setChannel(const DecodeInput& input, std::uint32_t channelMHz, Wifi802EventData& out) {
    out.channelMHz = channelMHz;
    // The map is keyed in kHz, so 2437 MHz is looked up as 2437000.
    out.channelId = channelIdOfCentre(input.channels, channelMHz * KHZ_PER_MHZ);
}

}  // namespace

StreamMsgPtr<Wifi802EventData> decodeWifiEvent(const DecodeInput& input, std::span<const std::uint8_t> message) {
    const Payload payload(message);
    if (payload.size() < EVENT_MIN_LENGTH)
        return nullptr;
    std::uint32_t kind = 0;
    // The wire codes are not in the order of the kinds: 0, 2 and 1 become 1, 2 and 3. A code
    // outside these refuses the whole message before a record is made.
    switch (payload.u8(EVENT_KIND_BYTE)) {
    case 0:
        kind = 1;
        break;
    case 2:
        kind = 2;
        break;
    case 1:
        kind = 3;
        break;
    default:
        return nullptr;
    }
    auto event = newMessage<Wifi802EventData>(input.request);
    event->kind = kind;
    // The message carries kHz and the division drops the fraction: 2412500 becomes 2412 MHz, and
    // the lookup then uses 2412000.
    setChannel(input, payload.u32(EVENT_FREQUENCY_OFFSET) / KHZ_PER_MHZ, *event);

    const std::size_t infoCount = payload.u8(EVENT_INFO_COUNT_BYTE);
    const std::size_t infoOffset = payload.u8(EVENT_INFO_OFFSET_BYTE);
    // The info words at 12 and 14 lie beyond the 12-byte minimum. They may be read only because
    // this test demands at least one info byte at offset 16 or later, which means 17 bytes or
    // more. When it fails, the event is still delivered, without its info.
    if (infoCount != 0 && infoOffset >= EVENT_MIN_INFO_OFFSET && payload.holds(infoOffset, infoCount)) {
        // Clamped to the size of the info array, so infoCount tells how many bytes were copied,
        // which can be fewer than the message announced.
        event->infoCount = static_cast<std::uint32_t>(std::min(infoCount, sizeof event->info));
        event->infoA = payload.u16(EVENT_INFO_A_OFFSET);
        event->infoB = payload.u16(EVENT_INFO_B_OFFSET);
        std::memcpy(event->info, payload.at(infoOffset), event->infoCount);
    }
    return event;
}

StreamMsgPtr<Wifi802EventData> decodeBssRecord(const DecodeInput& input, std::span<const std::uint8_t> message) {
    const Payload payload(message);
    if (payload.size() < wifi::BSS_MIN_LENGTH)
        return nullptr;
    auto bss = newMessage<Wifi802EventData>(input.request);
    const std::uint8_t flags = payload.u8(wifi::BSS_FLAGS_BYTE);
    // The up bit selects kind 1, its absence kind 2, the same numbers decodeWifiEvent gives for
    // wire codes 0 and 2.
    bss->kind = (flags & wifi::BSS_FLAG_UP) ? 1 : 2;
    bss->flagA = (flags & BSS_FLAG_A) ? 1 : 0;
    bss->flagB = (flags & BSS_FLAG_B) ? 1 : 0;
    bss->byteA = payload.u8(BSS_BYTE_A);
    // The copy lengths here and below come from the destination arrays, not from the message.
    // Enlarging an array makes the copy read further, so the minimum length has to be checked
    // along with it.
    std::memcpy(bss->ssid, payload.at(BSS_SSID_OFFSET), sizeof bss->ssid);
    std::memcpy(bss->mac, payload.at(wifi::BSS_MAC_OFFSET), sizeof bss->mac);
    bss->macValid = 1;
    // This record holds its channel directly in MHz, so there is no division as in
    // decodeWifiEvent.
    setChannel(input, payload.u16(BSS_CHANNEL_OFFSET), *bss);
    bss->rssi = payload.i8(wifi::BSS_RSSI_BYTE);
    bss->flagC = payload.u8(BSS_FLAG_C_BYTE) != 0 ? 1 : 0;
    bss->byteB = payload.u8(BSS_BYTE_B);
    // Records of 49 to 59 bytes are still accepted; they just leave wordB, the rates and the rate
    // count untouched.
    if (payload.size() >= BSS_RATES_MIN_LENGTH) {
        bss->wordB = payload.u16(BSS_WORD_B_OFFSET);
        std::memcpy(bss->rates, payload.at(BSS_RATES_OFFSET), sizeof bss->rates);
        // The list ends at its first zero, so 2, 4, 11, 0 counts as 3 rates. Without a zero the
        // count is the full array size.
        const auto firstZero = std::find(std::begin(bss->rates), std::end(bss->rates), 0);
        bss->rateCount = static_cast<std::uint32_t>(firstZero - std::begin(bss->rates));
    }
    bss->stationCode = -1;
    return bss;
}

StreamMsgPtr<Wifi802EventData> decodeStaRecord(const DecodeInput& input, std::span<const std::uint8_t> message) {
    const Payload payload(message);
    // Besides the length, this demands that both addresses are equal, so copying address A below
    // gives the same bytes as address B. It also covers the RSSI byte at 38.
    if (!wifi::isEventStaRecord(payload))
        return nullptr;
    auto station = newMessage<Wifi802EventData>(input.request);
    station->kind = 3;
    std::memcpy(station->mac, payload.at(wifi::STA_ADDRESS_A_OFFSET), sizeof station->mac);
    station->macValid = 1;
    station->rssi = payload.i8(wifi::STA_RSSI_BYTE);
    // Needs 44 bytes as well as the capability bit, as the accepted minimum of 39 does not reach
    // byte 43.
    if (payload.size() > STA_BYTE_B && (input.wifiCaps & CAPS_STATION_EXTRAS))
        station->byteB = payload.u8(STA_BYTE_B);
    return station;
}

StreamMsgPtr<Wifi802EventData> decodeNicStatus(const DecodeInput& input, std::span<const std::uint8_t> message) {
    // Only the length is tested; the content is not read, and the record says no more than kind 0.
    if (message.size() < NIC_STATUS_MIN_LENGTH)
        return nullptr;
    auto status = newMessage<Wifi802EventData>(input.request);
    status->kind = 0;
    return status;
}

// The record is read in tiers. From 36 bytes it has the value, addresses and counters, from 40 the
// levels, from 44 level 5 and the extras. A shorter record is still delivered with the later
// fields left as created.
StreamMsgPtr<Station802Data> decodeStationRecord(const DecodeInput& input, std::span<const std::uint8_t> message) {
    const Payload payload(message);
    if (payload.size() < wifi::STA_MIN_LENGTH)
        return nullptr;
    auto station = newMessage<Station802Data>(input.request);
    const std::int32_t value = payload.i32(STATION_VALUE_OFFSET);
    // Sign and size are stored apart: -5 becomes negative = 1 and magnitude = 5.
    station->negative = value < 0 ? 1 : 0;
    // Negating in unsigned arithmetic keeps the most negative value representable.
    const auto bits = static_cast<std::uint32_t>(value);
    station->magnitude = value < 0 ? 0u - bits : bits;
    std::memcpy(station->addrA, payload.at(wifi::STA_ADDRESS_A_OFFSET), sizeof station->addrA);
    std::memcpy(station->addrB, payload.at(wifi::STA_ADDRESS_B_OFFSET), sizeof station->addrB);

    // The capability bit is inverted: set means the counters are absent. The result also decides
    // whether level 4 is read and whether level 5 is marked present.
    station->hasCounters = (input.wifiCaps & CAPS_NO_COUNTERS) ? 0 : 1;
    if (station->hasCounters) {
        for (std::size_t i = 0; i < 3; ++i)
            station->counters[i] = payload.u32(STATION_COUNTERS_OFFSET + 4 * i);
        const std::uint32_t duration = payload.u32(STATION_DURATION_OFFSET);
        // The product is formed in double, because eight times a 32-bit counter can exceed 32
        // bits. A counter of 1000 over a duration of 4 gives 2000. The zero test on the duration
        // prevents a division by zero and leaves the rate as created.
        if (station->counters[2] != 0 && duration != 0)
            station->rate = static_cast<float>(station->counters[2] * double{BITS_PER_BYTE} / duration);
    }
    if (payload.size() >= wifi::STATION_LEVELS_MIN_LENGTH) {
        for (std::size_t i = 0; i < 3; ++i)
            station->levels[i] = payload.i8(STATION_LEVELS_OFFSET + i);
        if (station->hasCounters)
            station->level4 = payload.u8(STATION_LEVEL4_BYTE);
    }
    if (payload.size() >= STATION_EXTRAS_MIN_LENGTH) {
        // level5 is filled whether or not the flag is set, so readers have to look at hasLevel5
        // before using it.
        station->hasLevel5 = station->hasCounters;
        station->level5 = payload.u8(STATION_LEVEL5_BYTE);
        station->hasExtra = (input.wifiCaps & CAPS_STATION_EXTRAS) ? 1 : 0;
        if (station->hasExtra) {
            for (std::size_t i = 0; i < 3; ++i)
                station->extra[i] = payload.u8(STATION_EXTRA_OFFSET + i);
        }
    }
    return station;
}

}  // namespace sarn::detail
