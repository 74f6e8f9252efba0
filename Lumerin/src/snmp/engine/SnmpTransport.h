#pragma once
// UDP for the SNMP engine: one or more sockets, a receive thread that queues what arrives (or a
// caller that waits on the sockets itself), and sending from any bound local port and address.
// Bind everything first, then Start, then send and receive.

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
#include <poll.h>
#include <thread>
#include <vector>

// Who reads the sockets: a receive thread of the transport's own that queues every datagram, or
// the one thread that calls Receive, which then waits on the sockets itself (no hand-over
// between threads per datagram; the socket's buffer holds what waits).
enum class SnmpReceiveMode { OwnThread, Caller };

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

    // Starts receiving: the receive thread, unless the caller receives; throws NoResources or
    // OutOfMemory. Nothing when running.
    void Start(SnmpReceiveMode mode = SnmpReceiveMode::OwnThread);
    bool running() const { return running_.load(std::memory_order_acquire); }

    // True when the whole datagram was sent. Throws NotStarted, InvalidArgument (no bytes, or
    // no socket on localPort).
    bool SendTo(std::uint16_t localPort, const SnmpIpAddress& address, std::uint16_t port, const std::uint8_t* bytes,
                std::size_t count);
    // As SendTo, from the local address given (a received datagram's localAddress: an answer
    // leaves from the address its request reached); 0.0.0.0 lets the routing choose.
    bool SendFrom(std::uint16_t localPort, const SnmpIpAddress& localAddress, const SnmpIpAddress& address,
                  std::uint16_t port, const std::uint8_t* bytes, std::size_t count);
    // Encodes and sends; throws as EncodeMessage and SendTo.
    bool SendPdu(std::uint16_t localPort, const SnmpIpAddress& address, std::uint16_t port, const SnmpPdu& message);

    // The next datagram into datagram, whose buffer is reused; false after the time-out, or at
    // once after Wake when the caller receives. Throws NotStarted, WaitFailed.
    bool Receive(SnmpDatagram& datagram, std::chrono::milliseconds timeout);
    // As Receive, as a new datagram.
    std::optional<SnmpDatagram> ReceiveDatagram(std::chrono::milliseconds timeout);
    // Ends a caller's wait in Receive now and for good (its owner is stopping).
    void Wake() { wake_.Signal(); }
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
    void ReceiveLoop();
    void ReceiveOne(const Watched& source);
    // One waiting datagram of source into datagram; false when none waits or it is empty.
    bool ReceiveInto(const Watched& source, SnmpDatagram& datagram);
    bool ReceiveAsCaller(SnmpDatagram& datagram, std::chrono::milliseconds timeout);

    std::map<std::uint16_t, platform::net::Socket> sockets_;
    SnmpDatagramQueue queue_;
    WakeSignal wake_;
    std::vector<std::uint8_t> receiveBuffer_;
    std::thread thread_;
    SnmpReceiveMode mode_ = SnmpReceiveMode::OwnThread;
    std::vector<Watched> watched_;     // the sockets, in the order of
    std::vector<pollfd> descriptors_;  // the poll set, after the wake descriptor
    std::size_t nextSocket_ = 0;       // where the caller's next look begins, for fairness
    SnmpIpAddress bindAddress_{};
    std::atomic<bool> running_{false};
};
