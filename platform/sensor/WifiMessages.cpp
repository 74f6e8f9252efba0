/*
 * Builds the monitor's outgoing messages by writing each field at its fixed byte offset. The
 * functions keep no state: callers pass in the facts and get back a finished Message. Levels go
 * through one shared conversion to a signed byte, and the 5000 MHz boundary selects both the
 * channel numbering and the rate set.
 */
#include "WifiMessages.h"

#include "Protocol.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brevind {

namespace {

constexpr std::size_t SSID_SIZE = 32;
constexpr std::size_t STATION_RECORD_SIZE = 44;
constexpr std::size_t NIC_STATUS_SIZE = 8;
constexpr std::size_t CHANNEL_INFO_OFFSET = 16;
constexpr std::uint8_t BSS_UP = 0x01;
constexpr std::uint8_t BSS_PRIVACY = 0x04;
constexpr std::uint16_t BEACON_INTERVAL_TU = 100;
// Supported rates in 500 kb/s units, basic rates marked by the top bit.
constexpr std::array<std::uint8_t, 8> RATES_24 = {0x82, 0x84, 0x8B, 0x96, 0x24, 0x30, 0x48, 0x6C};
constexpr std::array<std::uint8_t, 8> RATES_5 = {0x8C, 0x12, 0x98, 0x24, 0xB0, 0x48, 0x60, 0x6C};
constexpr std::uint16_t FIRST_5GHZ_MHZ = 5000;

// Rounds to whole dBm and keeps the two's complement bits: -60.4 becomes -60, sent as 0xC4.
// Clamping comes before the narrowing, so -130 is sent as -128 instead of wrapping to a positive
// level.
std::uint8_t signedByte(float dbm) {
    return static_cast<std::uint8_t>(static_cast<std::int8_t>(std::clamp(std::lround(dbm), -128L, 127L)));
}

}  // namespace

// Channels are 5 MHz apart, counted from the band's base: 2437 gives 30 / 5 = 6 and 5180 gives 180
// / 5 = 36. Channel 14 lies off that grid and would come out as 15, hence its own case.
// Frequencies below the base give 0.
std::uint8_t wifiChannelNumber(std::uint16_t channelMHz) {
    if (channelMHz == 2484)
        return 14;
    const int base = channelMHz >= FIRST_5GHZ_MHZ ? 5000 : 2407;
    return static_cast<std::uint8_t>(std::clamp((channelMHz - base) / 5, 0, 255));
}

Message bssRecord(const AccessPoint& ap, bool up, float rssiDbm, std::uint8_t stations) {
    Message m(proto::BSS_RECORD, BSS_RECORD_SIZE);
    m.u8(4, static_cast<std::uint8_t>((up ? BSS_UP : 0) | (ap.privacy ? BSS_PRIVACY : 0)));
    // The name field spans bytes 6 to 37, right up to the BSSID; a longer name is cut and the
    // length byte states the cut length.
    const std::size_t ssidLength = std::min(ap.ssid.size(), SSID_SIZE);
    m.u8(5, static_cast<std::uint8_t>(ssidLength));
    m.bytes(6, {reinterpret_cast<const std::uint8_t*>(ap.ssid.data()), ssidLength});
    m.bytes(38, ap.bssid);
    m.u16(44, ap.channelMHz);
    m.u8(46, signedByte(rssiDbm));
    m.u8(47, 1);  // carries 802.11n capabilities
    m.u8(48, stations);
    m.u16(50, BEACON_INTERVAL_TU);
    m.bytes(52, ap.channelMHz >= FIRST_5GHZ_MHZ ? RATES_5 : RATES_24);
    return m;
}

Message stationRecord(const StationRecordFacts& f) {
    Message m(proto::STA_RECORD, STATION_RECORD_SIZE);
    // The cast keeps the bit pattern, so a negative channel word can be read back as signed.
    m.u32(4, static_cast<std::uint32_t>(f.channelWord));
    m.bytes(8, f.bssid);
    m.bytes(14, f.station);
    m.u32(20, f.frames);
    m.u32(24, f.retries);
    m.u32(28, f.bytes);
    m.u32(32, f.intervalMs);
    m.u8(36, signedByte(f.rssiMin));
    m.u8(37, signedByte(f.rssiMax));
    m.u8(38, signedByte(f.rssi));
    m.u8(39, f.snrDb);
    m.u8(40, f.rateMbps);
    m.u8(41, f.channelNumber);
    m.u8(42, f.retryPercent);
    m.u8(43, f.stations);
    return m;
}

Message nicStatusMessage(std::uint8_t nics) {
    Message m(proto::NIC_STATUS, NIC_STATUS_SIZE);
    m.u8(4, nics);
    m.u8(5, nics > 0 ? 1 : 0);  // the NICs are up
    return m;
}

Message wifiChannelMessage(std::uint32_t channelKHz, WifiChannelEvent event, std::uint16_t bsss,
                           std::uint16_t stations, std::uint8_t busyPercent, float strongestDbm) {
    // The info block has one byte per count, so counts stop at 255 there: 300 stations show as 255
    // here and as 300 in the 16-bit field at offset 14.
    const std::array<std::uint8_t, 4> info = {busyPercent, signedByte(strongestDbm),
                                              static_cast<std::uint8_t>(std::min<unsigned>(bsss, 255)),
                                              static_cast<std::uint8_t>(std::min<unsigned>(stations, 255))};
    Message m(proto::WIFI_EVENT, CHANNEL_INFO_OFFSET + info.size());
    m.u32(4, channelKHz);
    m.u8(8, static_cast<std::uint8_t>(event));
    m.u8(9, static_cast<std::uint8_t>(CHANNEL_INFO_OFFSET));
    m.u8(10, static_cast<std::uint8_t>(info.size()));
    m.u16(12, bsss);
    m.u16(14, stations);
    m.bytes(CHANNEL_INFO_OFFSET, info);
    return m;
}

}  // namespace brevind
