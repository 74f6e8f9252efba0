#pragma once
// Client commands for the stand-in tests, laid out byte by byte as the client sends them.

#include "RawClient.h"

#include <utility>
#include <vector>

namespace standin_test {

// The status of a response, or 0xFFFF when none came.
inline std::uint16_t statusOf(const std::optional<Bytes>& reply) {
    return reply && reply->size() >= 6 ? get16(*reply, 4) : 0xFFFF;
}

inline Bytes simpleCommand(std::uint16_t type, std::size_t length = 4) { return message(type, length); }

inline Bytes monitorBand(std::uint32_t id, std::uint32_t centreKHz, std::uint32_t spanKHz, std::uint8_t antenna = 0) {
    Bytes m = message(0x2011, 36);
    put32(m, 4, id);
    put32(m, 8, centreKHz);
    put32(m, 12, spanKHz);
    put32(m, 16, 312);
    put32(m, 20, 2000);
    put32(m, 24, 1000 * 1000);
    put32(m, 28, 35 * 1000);
    m[32] = 20;
    m[33] = 0x80;
    m[34] = antenna;
    return m;
}

inline Bytes hwFft(std::uint32_t bandId, std::uint32_t streamId) {
    Bytes m = message(0x2013, 24);
    put32(m, 4, bandId);
    put32(m, 8, streamId);
    return m;
}

inline Bytes pvf(std::uint32_t streamId, std::uint32_t centreKHz, std::uint32_t spanKHz, std::uint16_t points) {
    Bytes m = message(0x2020, 40);
    put32(m, 4, streamId);
    put32(m, 8, centreKHz);
    put32(m, 12, spanKHz);
    put32(m, 16, 1000 * 1000);
    put16(m, 20, points);
    return m;
}

inline Bytes idCommand(std::uint16_t type, std::uint32_t id) {
    Bytes m = message(type, 8);
    put32(m, 4, id);
    return m;
}

// A whole classifier template: the 24-byte header, a body, then the channel ranges.
inline Bytes classLoad(std::uint32_t templateId, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges) {
    const std::size_t rangesOffset = 32;
    Bytes m = message(0x2019, rangesOffset + 8 * ranges.size());
    put16(m, 4, ranges.empty() ? 0 : static_cast<std::uint16_t>(rangesOffset));
    m[6] = static_cast<std::uint8_t>(ranges.size());
    put32(m, 8, templateId);
    put16(m, 12, 24);
    put32(m, 16, 60 * 1000000);
    put32(m, 20, 1);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        put32(m, rangesOffset + 8 * i, ranges[i].first);
        put32(m, rangesOffset + 8 * i + 4, ranges[i].second);
    }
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
    Bytes m = message(0x1019, 4 + archive.size());
    std::copy(archive.begin(), archive.end(), m.begin() + 4);
    return m;
}

}  // namespace standin_test
