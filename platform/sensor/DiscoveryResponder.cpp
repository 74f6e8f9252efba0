/*
 * Waits on a UDP socket in its own thread and answers each datagram that passes for a discovery
 * poll with a reply built from the sensor's current scene and poll facts. Anything else is logged
 * and dropped, so a bad datagram never ends the loop. The order is bind, start, stop: the thread
 * uses the socket that bind opened, and stop ends it through an atomic flag.
 */
#include "DiscoveryResponder.h"

#include "InfoReplies.h"
#include "Message.h"
#include "Protocol.h"
#include "Sensor.h"
#include "StopPoll.h"

#include <algorithm>
#include <array>

namespace brevind {

namespace {

constexpr std::size_t MAX_DATAGRAM = 1024;
constexpr std::uint16_t POLL_BODY_LENGTH = 4;

bool isDiscoveryPoll(std::span<const std::uint8_t> datagram) {
    // The size test comes first because std::equal reads the full magic from the datagram without
    // a bound of its own. Longer datagrams pass, since the size is only a minimum.
    if (datagram.size() < proto::DISCOVERY_POLL_SIZE ||
        !std::equal(proto::MAGIC.begin(), proto::MAGIC.end(), datagram.begin()))
        return false;
    const MessageView body(datagram.subspan(proto::MAGIC.size()));
    return body.u16(0) == POLL_BODY_LENGTH && body.type() == proto::POLL;
}

}  // namespace

bool DiscoveryResponder::bind(platform::net::Endpoint local, int* error) {
    socket_ = platform::net::udpBind(local, error);
    return socket_.valid();
}

void DiscoveryResponder::start() { thread_ = std::thread([this] { run(); }); }

void DiscoveryResponder::stop() {
    // The flag must be set before the join, or the join would wait on a loop that never ends. The
    // joinable test lets the destructor call this again, or without a start.
    stopRequested_ = true;
    if (thread_.joinable())
        thread_.join();
}

void DiscoveryResponder::run() {
    std::array<std::uint8_t, MAX_DATAGRAM> buffer{};
    while (!stopRequested_) {
        // The wait is cut into ticks so that an idle socket still lets the loop look at
        // stopRequested_.
        if (platform::net::waitReadable(socket_.fd(), TICK) != platform::net::Wait::Ready)
            continue;
        platform::net::Endpoint from;
        const long got = platform::net::receiveFrom(socket_, buffer.data(), buffer.size(), &from);
        if (got <= 0)
            continue;
        if (!isDiscoveryPoll(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got)))) {
            sensor_.log().malformed("ignored a datagram of %ld bytes from %s that is no discovery poll", got,
                                    platform::net::ipv4Text(from.address).c_str());
            continue;
        }
        const std::vector<std::uint8_t> reply = discoveryReply(sensor_.scene(), sensor_.pollFacts());
        platform::net::sendTo(socket_, from, reply.data(), reply.size());
        sensor_.log().detail("discovery reply to %s:%u", platform::net::ipv4Text(from.address).c_str(), from.port);
    }
}

}  // namespace brevind
