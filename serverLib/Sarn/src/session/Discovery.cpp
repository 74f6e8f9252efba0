/*
 * Asks a sensor for its identity over UDP and tests whether a local port is in use. The poll sends
 * one datagram, then reads until a matching reply arrives or the time runs out; it does not
 * resend.
 */
#include "session/Discovery.h"

#include "platform/net/Socket.h"
#include "wire/ByteOrder.h"
#include "wire/MessageTypes.h"

#include <cerrno>
#include <cstring>

namespace sarn::detail {

namespace {
constexpr std::size_t DATAGRAM_SIZE = 12;
constexpr std::size_t MIN_REPLY = 52;
constexpr std::size_t MAX_REPLY = 1024;
}  // namespace

// Fills reply only on success, and returns false on a socket error or timeout.
bool pollSensor(std::uint32_t address, std::uint16_t port, std::chrono::milliseconds timeout, DiscoveryReply& reply) {
    using namespace platform::net;
    int error = 0;
    Socket socket = udpBind(Endpoint{0, 0}, &error);
    if (!socket.valid())
        return false;

    std::uint8_t datagram[DATAGRAM_SIZE] = {};
    std::memcpy(datagram, msg::MAGIC, sizeof msg::MAGIC);
    wire::putBe16(datagram + 8, 4);
    wire::putBe16(datagram + 10, msg::POLL);
    const Endpoint sensor{address, port};
    if (!sendTo(socket, sensor, datagram, sizeof datagram))
        return false;

    // The deadline is fixed before the loop, so unrelated datagrams cannot extend the wait.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::uint8_t buffer[MAX_REPLY];
    for (;;) {
        // The cast drops fractions, so less than one millisecond left counts as expired.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || waitReadable(socket.fd(), left) != Wait::Ready)
            return false;
        Endpoint from;
        long n = receiveFrom(socket, buffer, sizeof buffer, &from);
        if (n < 0)
            return false;
        // Anything from elsewhere, or not a well-formed accepted Poll reply, is not an answer.
        if (from.address != address || from.port != port)
            continue;
        // The length is tested first because the reads below reach up to byte 40.
        if (static_cast<std::size_t>(n) < MIN_REPLY || std::memcmp(buffer, msg::MAGIC, sizeof msg::MAGIC) != 0 ||
            wire::be16(buffer + 10) != (msg::POLL | msg::CLASS_RESPONSE) || wire::be16(buffer + 12) != 0)
            continue;
        std::memcpy(reply.mac, buffer + 14, 6);
        reply.highestVersion = wire::be32(buffer + 32);
        std::memcpy(reply.holder, buffer + 36, 4);
        return true;
    }
}

// A false result does not prove the port is free: it also covers a failed socket and a bind
// refused for another reason. The bind must come before the error test, since it sets the value
// compared.
bool sensorPortTaken(std::uint32_t address, std::uint16_t port) {
    using namespace platform::net;
    int error = 0;
    Socket probe = udpSocket(&error);
    // Bound without address reuse, the probe is refused exactly while another socket holds it.
    return probe.valid() && !bindExclusive(probe, Endpoint{address, port}, &error) && error == EADDRINUSE;
}

}  // namespace sarn::detail
