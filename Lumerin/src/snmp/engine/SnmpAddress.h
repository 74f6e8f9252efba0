#pragma once
// IPv4 addresses for the SNMP engine: dotted text and the local host's own address.

#include "engine/SnmpTypes.h"

#include <cstdint>
#include <string_view>

// Four decimal numbers 0-255 separated by dots, nothing after the fourth; else InvalidArgument.
SnmpIpAddress ParseIPv4Address(std::string_view text);

// The first IPv4 address the local host name resolves to; HostLookupFailed when the name or
// its address cannot be found.
SnmpIpAddress GetLocalHostAddress();

// Between the engine's octets and the socket layer's host-order number.
std::uint32_t HostOrderAddress(const SnmpIpAddress& address);
SnmpIpAddress AddressOctets(std::uint32_t hostOrderAddress);
