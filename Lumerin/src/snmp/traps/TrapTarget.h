#pragma once
// The trap target: the settings' text checked as a unicast IPv4 address, and the local address
// a trap to it leaves from.

#include "engine/SnmpTypes.h"

#include <optional>
#include <string_view>

// Nothing for an empty, over-long (more than 15 characters) or malformed text, and for
// 0.0.0.0, 255.255.255.255 and multicast addresses, which would not reach a manager.
std::optional<SnmpIpAddress> ParseTrapTarget(std::string_view text);

// The address the kernel would send from toward the target; the local host name's first
// address when no route can be found. Throws SnmpException(HostLookupFailed) when neither is.
SnmpIpAddress TrapSourceAddress(const SnmpIpAddress& target);
