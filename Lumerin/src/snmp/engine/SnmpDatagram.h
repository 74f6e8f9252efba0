#pragma once
// One received datagram, as the transport queues it.

#include "engine/SnmpTypes.h"

#include <cstdint>
#include <vector>

struct SnmpDatagram {
    SnmpIpAddress sourceAddress{};
    std::uint16_t sourcePort = 0;  // host order
    std::uint16_t localPort = 0;   // the port of the socket that received it
    SnmpIpAddress localAddress{};  // the address it was sent to; 0.0.0.0 when unknown
    std::vector<std::uint8_t> bytes;
};
