#pragma once
// Client commands for the stand-in tests, laid out byte by byte as the client sends them.

#include "RawClient.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace standin_test {

// The status of a response, or 0xFFFF when none came.
inline std::uint16_t statusOf(const std::optional<Bytes>& reply) {
    // The status takes bytes 4 and 5, so a reply shorter than 6 bytes counts as none.
    return reply && reply->size() >= 6 ? get16(*reply, 4) : 0xFFFF;
}

// The length is the whole message's; the default of 4 is the bare header. Tests also pass a length
// too short for the type to provoke a refusal.
inline Bytes simpleCommand(std::uint16_t type, std::size_t length = 4) { return message(type, length); }

inline Bytes monitorBand(std::uint32_t id, std::uint32_t centreKHz, std::uint32_t spanKHz, std::uint8_t antenna = 0,
                         std::uint32_t updateUs = 1000 * 1000) {
    Bytes m = message(0x2011, 36);
    put32(m, 4, id);
    put32(m, 8, centreKHz);
    put32(m, 12, spanKHz);
    put32(m, 16, 312);
    put32(m, 20, 2000);
    put32(m, 24, updateUs);
    put32(m, 28, 35 * 1000);
    m[32] = 20;
    m[33] = 0x80;
    // An antenna the radio band does not have, such as 2 at 915000 kHz, is refused with 0x2F14.
    m[34] = antenna;
    return m;
}

inline Bytes hwFft(std::uint32_t bandId, std::uint32_t streamId, std::uint8_t subType = 0) {
    Bytes m = message(0x2013, 24);
    put32(m, 4, bandId);
    put32(m, 8, streamId);
    m[20] = subType;
    return m;
}

// A trigger level in dBm travels in 1/128 dB.
inline std::uint32_t triggerWord(float dbm) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(dbm * 128)); }

// The mode byte of a sweep's open command: 0x80 one triggered sweep per arming, 0x20 continuous.
constexpr std::uint8_t SINGLE_SHOT = 0x80;
constexpr std::uint8_t CONTINUOUS = 0x20;

// The level is kept in dBm and turned into wire units by the builders; mode takes SINGLE_SHOT or
// CONTINUOUS.
struct SweepTrigger {
    float dbm;
    std::uint8_t mode;
};

inline Bytes pvf(std::uint32_t streamId, std::uint32_t centreKHz, std::uint32_t spanKHz, std::uint16_t points,
                 std::uint32_t updateUs = 1000 * 1000, std::optional<SweepTrigger> trigger = std::nullopt) {
    Bytes m = message(0x2020, 40);
    put32(m, 4, streamId);
    put32(m, 8, centreKHz);
    put32(m, 12, spanKHz);
    put32(m, 16, updateUs);
    put16(m, 20, points);
    // Without a trigger these bytes stay as message() made them. With one, -50 dBm becomes -6400,
    // or 0xFFFFE700, and is cut to 0xE700.
    if (trigger) {
        m[26] = trigger->mode;
        m[27] = 1;
        // The PVF level is a 16-bit word in the low half.
        put32(m, 28, triggerWord(trigger->dbm) & 0xFFFF);
    }
    return m;
}

// delayUs: where a triggered sweep starts relative to the trigger instant.
inline Bytes pvt(std::uint32_t streamId, std::uint32_t centreKHz, std::uint32_t sweepUsecs, std::uint16_t points,
                 std::uint32_t updateUs, std::optional<SweepTrigger> trigger = std::nullopt, std::int32_t delayUs = 0) {
    Bytes m = message(0x2021, 44);
    put32(m, 4, streamId);
    put32(m, 8, centreKHz);
    put32(m, 12, sweepUsecs);
    put32(m, 16, updateUs);
    // The points stand at 24 here, not at 20 as in pvf.
    put16(m, 24, points);
    if (trigger) {
        m[30] = trigger->mode;
        m[31] = 1;
        // Unlike pvf, this sends all 32 bits, so a negative level keeps its sign: -50 dBm is
        // 0xFFFFE700.
        put32(m, 32, triggerWord(trigger->dbm));
        // A negative delay, for a start before the trigger, travels in two's complement: -100 is
        // sent as 0xFFFFFF9C.
        put32(m, 36, static_cast<std::uint32_t>(delayUs));
    }
    return m;
}

// Ranges of 8 bytes from offset 28: the overall range, then one per channel.
inline Bytes aq(std::uint32_t bandId, std::uint32_t streamId, std::uint32_t mask, std::uint8_t bandByte,
                const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges) {
    Bytes m = message(0x2015, 28 + 8 * ranges.size());
    put32(m, 4, bandId);
    put32(m, 8, streamId);
    put32(m, 12, mask);
    m[16] = bandByte;
    put16(m, 22, 28);
    // The count includes the overall range, so two channels give 3 here and a message of 28 + 24 =
    // 52 bytes. One byte limits it to 255.
    m[24] = static_cast<std::uint8_t>(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        put32(m, 28 + 8 * i, ranges[i].first);
        put32(m, 32 + 8 * i, ranges[i].second);
    }
    return m;
}

inline Bytes geiger(std::uint32_t streamId, std::uint32_t targetId) {
    Bytes m = message(0x201C, 12);
    put32(m, 4, streamId);
    put32(m, 8, targetId);
    return m;
}

inline Bytes snapshot(std::uint32_t streamId, std::uint32_t centreKHz, std::uint32_t sweepUsecs,
                      std::uint8_t triggerMode = 0, float triggerDbm = 0) {
    Bytes m = message(0x201F, 28);
    put32(m, 4, streamId);
    put32(m, 8, centreKHz);
    put32(m, 12, sweepUsecs);
    // A signed level in a single byte: -30 is sent as 0xE2.
    m[16] = static_cast<std::uint8_t>(-30);
    m[17] = triggerMode;
    put32(m, 20, triggerWord(triggerDbm));
    return m;
}

inline Bytes protoMonitor(std::uint16_t recordPeriod, const std::vector<std::uint16_t>& channelsMHz) {
    Bytes m = message(0x4001, 18 + 2 * channelsMHz.size());
    // With no channels the message keeps its 18 bytes, but neither the period nor the list offset
    // is filled in.
    if (channelsMHz.empty())
        return m;
    put16(m, 4, recordPeriod);
    m[6] = 0xE0;
    m[15] = static_cast<std::uint8_t>(channelsMHz.size());
    put16(m, 16, 18);
    for (std::size_t i = 0; i < channelsMHz.size(); ++i)
        put16(m, 18 + 2 * i, channelsMHz[i]);
    return m;
}

inline Bytes wifiDetect(const std::vector<std::uint32_t>& channelsKHz) {
    Bytes m = message(0x201B, 8 + 4 * channelsKHz.size());
    // The list's offset is 0 when there are no channels, and otherwise 8, right after the fixed
    // part.
    put16(m, 4, channelsKHz.empty() ? 0 : 8);
    m[6] = static_cast<std::uint8_t>(channelsKHz.size());
    for (std::size_t i = 0; i < channelsKHz.size(); ++i)
        put32(m, 8 + 4 * i, channelsKHz[i]);
    return m;
}

inline Bytes idCommand(std::uint16_t type, std::uint32_t id) {
    Bytes m = message(type, 8);
    put32(m, 4, id);
    return m;
}

// A whole classifier template: the 24-byte header, a body, then the channel ranges from the
// next 4-byte boundary.
inline Bytes classLoad(std::uint32_t templateId, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges,
                       const std::string& body = std::string(8, '\0'), std::uint32_t periodUs = 60 * 1000000) {
    // Adding 3 and clearing the two low bits rounds up: a 5-byte body ends at 29 and its ranges
    // start at 32, while the default 8 bytes end at 32 and need no gap.
    const std::size_t rangesOffset = (24 + body.size() + 3) & ~std::size_t{3};
    Bytes m = message(0x2019, rangesOffset + 8 * ranges.size());
    put16(m, 4, ranges.empty() ? 0 : static_cast<std::uint16_t>(rangesOffset));
    m[6] = static_cast<std::uint8_t>(ranges.size());
    put32(m, 8, templateId);
    put16(m, 12, 24);
    put32(m, 16, periodUs);
    // Must not be 0, because a 0 in this word asks for an unload, as classHeader uses it.
    put32(m, 20, 1);
    std::copy(body.begin(), body.end(), m.begin() + 24);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        put32(m, rangesOffset + 8 * i, ranges[i].first);
        put32(m, rangesOffset + 8 * i + 4, ranges[i].second);
    }
    return m;
}

// The bare header: an update of the period, or with classifierWord 0 an unload.
inline Bytes classHeader(std::uint32_t templateId, std::uint32_t periodUs, std::uint32_t classifierWord) {
    // The same type as classLoad with the fields at the same offsets, but no body and no ranges.
    Bytes m = message(0x2019, 24);
    put32(m, 8, templateId);
    put32(m, 16, periodUs);
    put32(m, 20, classifierWord);
    return m;
}

inline Bytes kick(std::uint32_t address, std::uint16_t port, std::uint8_t flag) {
    Bytes m = message(0x0006, 12);
    put32(m, 4, address);
    put16(m, 8, port);
    m[10] = flag;
    return m;
}

inline Bytes putZip(const Bytes& archive) {
    // The archive follows the header directly and has no length field of its own; its size follows
    // from the message length.
    Bytes m = message(0x1019, 4 + archive.size());
    std::copy(archive.begin(), archive.end(), m.begin() + 4);
    return m;
}

}  // namespace standin_test
