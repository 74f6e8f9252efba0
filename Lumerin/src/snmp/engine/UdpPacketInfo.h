#pragma once
// Datagrams with the local address they reached: a socket bound to every address learns which
// one a request was sent to, and answers from it, as a manager on a connected socket (or behind
// a stateful firewall) accepts answers only from the address it asked.

#include "platform/net/Socket.h"

#include <cstddef>
#include <cstdint>

namespace snmp_udp {

// Asks the socket to report each datagram's local address; false when it refuses.
bool EnableLocalAddress(const platform::net::Socket& socket);

// One datagram without waiting: -1 (errno EAGAIN) when none waits. *local is the address the
// datagram reached in host order, 0 when the socket did not report it.
long ReceiveNow(const platform::net::Socket& socket, void* buffer, std::size_t capacity, platform::net::Endpoint* from,
                std::uint32_t* local);

// Sends the datagram from local (host order; 0 lets the routing choose); true when all of it left.
bool SendFrom(const platform::net::Socket& socket, std::uint32_t local, platform::net::Endpoint to, const void* data,
              std::size_t length);

}  // namespace snmp_udp
