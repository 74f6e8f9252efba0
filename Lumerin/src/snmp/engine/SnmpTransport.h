#pragma once
// UDP for the SNMP engine: one or more sockets, a receive thread that queues what arrives, and
// sending from any bound local port. Bind everything first, then Start, then send and receive.

#include "engine/SnmpDatagram.h"
#include "engine/SnmpDatagramQueue.h"
#include "engine/SnmpPdu.h"
#include "engine/WakeSignal.h"
#include "platform/net/Socket.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <thread>
#include <vector>

class SnmpTransport {
public:
    static constexpr std::uint16_t SEARCH_FROM_ANY_PORT = 23100;  // where a search for port 0 begins
    static constexpr std::uint32_t SEARCH_SPAN = 512;
    static constexpr int SOCKET_RECEIVE_BUFFER = 131072;
    static constexpr std::size_t DATAGRAM_BUFFER = 65536;

    SnmpTransport();  // throws NoResources
    // Wakes and joins the receive thread, then closes the sockets and drops what is queued.
    ~SnmpTransport();
    SnmpTransport(const SnmpTransport&) = delete;
    SnmpTransport& operator=(const SnmpTransport&) = delete;

    // The local address later binds use; any address unless set.
    void SetBindAddress(const SnmpIpAddress& address) { bindAddress_ = address; }

    // The port bound, 0 when none could be. With search, a busy port is followed by the next
    // ones up to port + 513 (never past 65535), unless port + 512 is past 65535; a search for
    // port 0 begins at 23100. Throws AlreadyStarted after Start, InvalidArgument for port 0
    // without search. On 0, *failure (when given) holds the errno value of the last attempt.
    std::uint16_t Bind(std::uint16_t port, bool search, int* failure = nullptr);

    // Starts the receive thread; throws NoResources or OutOfMemory. Nothing when running.
    void Start();
    bool running() const { return running_.load(std::memory_order_acquire); }

    // True when the whole datagram was sent. Throws NotStarted, InvalidArgument (no bytes, or
    // no socket on localPort).
    bool SendTo(std::uint16_t localPort, const SnmpIpAddress& address, std::uint16_t port, const std::uint8_t* bytes,
                std::size_t count);
    // Encodes and sends; throws as EncodeMessage and SendTo.
    bool SendPdu(std::uint16_t localPort, const SnmpIpAddress& address, std::uint16_t port, const SnmpPdu& message);

    // The oldest queued datagram, or nothing after the time-out. Throws NotStarted, WaitFailed.
    std::optional<SnmpDatagram> ReceiveDatagram(std::chrono::milliseconds timeout);
    // False when nothing arrived in time; true after a decode into message. A datagram that does
    // not decode throws the codec's exception (message.flags then DECODE_FAILED); the source is
    // filled in before decoding. Out pointers may be null.
    bool ReceivePdu(SnmpPdu& message, std::uint16_t* localPort, SnmpIpAddress* sourceAddress,
                    std::uint16_t* sourcePort, std::chrono::milliseconds timeout);

private:
    struct Watched {
        const platform::net::Socket* socket;
        std::uint16_t port;
    };
    void ReceiveLoop(std::vector<Watched> watched);
    void ReceiveOne(const Watched& source);

    std::map<std::uint16_t, platform::net::Socket> sockets_;
    SnmpDatagramQueue queue_;
    WakeSignal wake_;
    std::vector<std::uint8_t> receiveBuffer_;
    std::thread thread_;
    SnmpIpAddress bindAddress_{};
    std::atomic<bool> running_{false};
};
