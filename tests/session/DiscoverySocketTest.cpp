// The sockets discovery polls are sent from: each gets a port of its own, so a sensor's reply
// never reaches another poll's socket.

#include "SessionFixture.h"

#include "platform/net/Socket.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using sessiontest::LOCALHOST;

// Enough at once that ports the kernel hands out twice would show (a few in a thousand binds
// collided while sockets could share a port); well under the usual limit of 1024 descriptors.
constexpr std::size_t SOCKETS = 900;

TEST(DiscoverySockets, BoundSideBySideOnAnyPortNeverShareOne) {
    std::vector<platform::net::Socket> sockets;
    std::map<std::uint16_t, std::size_t> holders;
    for (std::size_t i = 0; i < SOCKETS; ++i) {
        int error = 0;
        sockets.push_back(platform::net::udpBind({0, 0}, &error));
        ASSERT_TRUE(sockets.back().valid()) << "socket " << i << ", errno " << error;
        const std::uint16_t port = platform::net::localEndpoint(sockets.back()).port;
        const auto [held, added] = holders.emplace(port, i);
        EXPECT_TRUE(added) << "sockets " << held->second << " and " << i << " share port " << port;
    }
}

// A fixed port another socket holds is refused, so a second sensor service cannot take over
// the first one's discovery port.
TEST(DiscoverySockets, AFixedPortHeldByAnotherSocketIsRefused) {
    int error = 0;
    const platform::net::Socket first = platform::net::udpBind({LOCALHOST, 0}, &error);
    ASSERT_TRUE(first.valid()) << error;
    const std::uint16_t port = platform::net::localEndpoint(first).port;
    EXPECT_FALSE(platform::net::udpBind({LOCALHOST, port}, &error).valid());
}

}  // namespace
