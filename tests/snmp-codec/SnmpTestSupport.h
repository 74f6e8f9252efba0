#pragma once
// Byte builders and exception checks shared by the SNMP engine tests.

#include "engine/SnmpTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace snmp_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// tag, definite length (short, or 0x82 and two octets), content.
inline Bytes item(std::uint8_t tag, const Bytes& content) {
    Bytes out{tag};
    if (content.size() < 0x80) {
        out.push_back(static_cast<std::uint8_t>(content.size()));
    } else {
        out.push_back(0x82);
        out.push_back(static_cast<std::uint8_t>(content.size() >> 8));
        out.push_back(static_cast<std::uint8_t>(content.size()));
    }
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

// A v2c "public" message around one PDU with the given header fields and binding list.
inline Bytes message(std::uint8_t pduType, const Bytes& headerFields, const Bytes& bindingList,
                     const Bytes& version = {0x02, 0x01, 0x01}) {
    const Bytes community = item(0x04, {'p', 'u', 'b', 'l', 'i', 'c'});
    return item(0x30, cat({version, community, item(pduType, cat({headerFields, bindingList}))}));
}

inline constexpr SnmpIpAddress LOOPBACK{127, 0, 0, 1};
inline const Bytes ZERO_HEADER = {0x02, 0x01, 0x07, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00};
inline const Bytes NAME_SYS_UPTIME = {0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x03, 0x00};

// A GetRequest with one binding of the given value under 1.3.6.1.2.1.1.3.0.
inline Bytes oneBinding(const Bytes& value) {
    return message(0xA0, ZERO_HEADER, item(0x30, item(0x30, cat({NAME_SYS_UPTIME, value}))));
}

inline int thrownCode(const std::function<void()>& action) {
    try {
        action();
    } catch (const SnmpException& e) {
        return e.code();
    }
    return 0;
}

inline std::string hex(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : bytes) {
        if (!out.empty())
            out.push_back(' ');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

}  // namespace snmp_test
