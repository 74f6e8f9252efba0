/*
 * Converts IPv4 addresses between four octets, dotted text and a host-order number, and looks up
 * the local host's own. Text and lookup results both pass through the host-order number, whose top
 * byte is the first octet: octets 1, 2, 3, 4 correspond to 0x01020304.
 */
#include "engine/SnmpAddress.h"

#include "platform/net/Socket.h"

#include <arpa/inet.h>
#include <climits>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

std::uint32_t HostOrderAddress(const SnmpIpAddress& a) {
    return (std::uint32_t{a[0]} << 24) | (std::uint32_t{a[1]} << 16) | (std::uint32_t{a[2]} << 8) | a[3];
}

SnmpIpAddress AddressOctets(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

SnmpIpAddress ParseIPv4Address(std::string_view text) {
    std::uint32_t address = 0;
    if (!platform::net::parseIpv4(text, &address))
        ThrowSnmp(SnmpExceptions::InvalidArgument);
    return AddressOctets(address);
}

SnmpIpAddress GetLocalHostAddress() {
    char name[HOST_NAME_MAX + 1] = {};
    // The last byte of the zeroed array is held back, so the name stays terminated even if it is
    // cut short.
    if (::gethostname(name, sizeof name - 1) != 0)
        ThrowSnmp(SnmpExceptions::HostLookupFailed);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr)
        ThrowSnmp(SnmpExceptions::HostLookupFailed);
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    // The address is copied out before freeaddrinfo releases the list that ipv4 points into.
    const std::uint32_t address = ntohl(ipv4->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return AddressOctets(address);
}
