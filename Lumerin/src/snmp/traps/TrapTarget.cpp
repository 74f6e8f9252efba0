/*
 * Checks the settings' target text as an IPv4 address, and works out which local address a trap to
 * it would carry. The latter comes from the kernel's routing, read off a connected UDP socket,
 * with the local host's address as the fallback. No state is kept between calls.
 */
#include "traps/TrapTarget.h"

#include "engine/SnmpAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr std::size_t kMaxTargetCharacters = 15;
constexpr std::uint16_t kDiscardPort = 9;  // any port: connecting a UDP socket sends nothing

// The source address of a UDP socket connected to the target, or nothing.
std::optional<SnmpIpAddress> RoutedSource(const SnmpIpAddress& target)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(kDiscardPort);
    // The bytes go in unswapped: element 0 is the first octet, which is already network order.
    std::memcpy(&remote.sin_addr, target.data(), target.size());
    std::optional<SnmpIpAddress> result;
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&remote), sizeof(remote)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 && local.sin_addr.s_addr != 0) {
        SnmpIpAddress address{};
        std::memcpy(address.data(), &local.sin_addr, address.size());
        result = address;
    }
    ::close(fd);
    return result;
}

}  // namespace

std::optional<SnmpIpAddress> ParseTrapTarget(std::string_view text)
{
    if (text.empty() || text.size() > kMaxTargetCharacters)
        return std::nullopt;
    SnmpIpAddress address{};
    try {
        address = ParseIPv4Address(text);
    } catch (const SnmpException&) {
        return std::nullopt;
    }
    const bool any = address == SnmpIpAddress{0, 0, 0, 0};
    const bool broadcast = address == SnmpIpAddress{255, 255, 255, 255};
    const bool multicast = address[0] >= 224 && address[0] <= 239;
    if (any || broadcast || multicast)
        return std::nullopt;
    return address;
}

SnmpIpAddress TrapSourceAddress(const SnmpIpAddress& target)
{
    if (const std::optional<SnmpIpAddress> routed = RoutedSource(target))
        return *routed;
    return GetLocalHostAddress();
}
