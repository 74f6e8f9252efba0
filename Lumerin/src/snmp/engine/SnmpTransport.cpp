/*
 * Moves SNMP datagrams between UDP sockets and the engine. Bind stores each socket under its local
 * port, and Start turns that map into one poll set. Datagrams then take one of two paths: the
 * receive thread reads them into the queue that Receive pops, or Receive polls and reads the
 * sockets itself. Sending looks the socket up by local port and goes straight out in the calling
 * thread.
 */
#include "engine/SnmpTransport.h"

#include "engine/SnmpAddress.h"
#include "engine/SnmpCodec.h"
#include "engine/UdpPacketInfo.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <poll.h>
#include <system_error>
#include <utility>

namespace net = platform::net;

// Building wake_ opens its descriptor, which is where NoResources comes from; no socket or thread
// exists yet.
SnmpTransport::SnmpTransport() = default;

// The join comes before the members are destroyed, as the thread still uses the sockets, the queue
// and the buffer. In Caller mode there is no thread to stop.
SnmpTransport::~SnmpTransport() {
    if (thread_.joinable()) {
        wake_.Signal();
        thread_.join();
    }
}

std::uint16_t SnmpTransport::Bind(std::uint16_t port, bool search, int* failure) {
    if (running())
        ThrowSnmp(SnmpExceptions::AlreadyStarted);
    if (port == 0 && !search)
        ThrowSnmp(SnmpExceptions::InvalidArgument);
    const std::uint32_t first = port == 0 ? SEARCH_FROM_ANY_PORT : port;
    std::uint32_t last = first;
    // The end port is tried too: 161 searches 161 to 674, and 65023 searches up to 65535. From
    // 65024 on the sum passes 0xFFFF, so last stays first and one port is tried.
    if (search && first + SEARCH_SPAN <= 0xFFFF)
        last = std::min<std::uint32_t>(first + SEARCH_SPAN + 1, 0xFFFF);

    int error = 0;
    const auto failed = [&] {
        if (failure)
            *failure = error;
        return std::uint16_t{0};
    };
    net::Socket socket = net::udpSocket(&error);
    if (!socket.valid())
        return failed();
    net::setReceiveBufferSize(socket, SOCKET_RECEIVE_BUFFER);
    // Without it answers leave from the routing's choice of address, which is all a socket
    // bound to one address can do anyway.
    snmp_udp::EnableLocalAddress(socket);
    const std::uint32_t local = HostOrderAddress(bindAddress_);
    bool bound = false;
    // The candidate is 32 bits wide: a 16-bit one would wrap from 65535 to 0 and never pass a last
    // of 65535.
    for (std::uint32_t candidate = first; candidate <= last && !bound; ++candidate)
        bound = net::bindExclusive(socket, net::Endpoint{local, static_cast<std::uint16_t>(candidate)}, &error);
    if (!bound)
        return failed();
    const std::uint16_t boundPort = net::localEndpoint(socket).port;
    if (boundPort == 0)
        return failed();
    try {
        // A map node keeps its address, which lets Start store pointers to the sockets.
        if (!sockets_.emplace(boundPort, std::move(socket)).second)
            return 0;
    } catch (const std::bad_alloc&) {
        ThrowSnmp(SnmpExceptions::OutOfMemory);
    }
    return boundPort;
}

void SnmpTransport::Start(SnmpReceiveMode mode) {
    if (running())
        return;
    try {
        receiveBuffer_.resize(DATAGRAM_BUFFER);
        // The wake descriptor takes index 0, so watched_[i] belongs to descriptors_[i + 1]; both
        // polling loops rely on this offset.
        descriptors_.push_back({wake_.fd(), POLLIN, 0});
        for (const auto& [port, socket] : sockets_) {
            watched_.push_back({&socket, port});
            descriptors_.push_back({socket.fd(), POLLIN, 0});
        }
    } catch (const std::bad_alloc&) {
        ThrowSnmp(SnmpExceptions::OutOfMemory);
    }
    mode_ = mode;
    if (mode == SnmpReceiveMode::OwnThread) {
        try {
            thread_ = std::thread(&SnmpTransport::ReceiveLoop, this);
        } catch (const std::system_error&) {
            ThrowSnmp(SnmpExceptions::NoResources);
        }
    }
    // Pairs with the acquire load in running(): a thread that sees true also sees the poll set and
    // mode_ written above. It comes last, so a failed thread start leaves the transport not
    // running.
    running_.store(true, std::memory_order_release);
}

void SnmpTransport::ReceiveLoop() {
    for (;;) {
        const int ready = ::poll(descriptors_.data(), descriptors_.size(), -1);
        if (ready < 0) {
            if (errno == EINTR || errno == ENOMEM)
                continue;
            return;  // the descriptor set itself is unusable
        }
        // Looked at before the sockets, so that steady traffic cannot delay a stop.
        if (descriptors_[0].revents != 0)
            return;
        for (std::size_t i = 1; i < descriptors_.size(); ++i) {
            // Error events count as well: reading collects a pending socket error, which would
            // otherwise make poll return at once again and again. One datagram is read per socket
            // and round; poll reports the socket again while more wait.
            if (descriptors_[i].revents != 0)
                ReceiveOne(watched_[i - 1]);
        }
    }
}

bool SnmpTransport::ReceiveInto(const Watched& source, SnmpDatagram& datagram) {
    net::Endpoint from;
    std::uint32_t local = 0;
    // All sockets share this buffer, which works because one thread does the reading. Its 65536
    // bytes exceed the largest UDP payload over IPv4, 65507, so no datagram is cut.
    const long got = snmp_udp::ReceiveNow(*source.socket, receiveBuffer_.data(), receiveBuffer_.size(), &from, &local);
    if (got < 1)
        return false;  // failures are passing, and an empty datagram carries nothing
    datagram.sourceAddress = AddressOctets(from.address);
    datagram.sourcePort = from.port;
    datagram.localPort = source.port;
    datagram.localAddress = AddressOctets(local);
    datagram.bytes.assign(receiveBuffer_.data(), receiveBuffer_.data() + got);
    return true;
}

void SnmpTransport::ReceiveOne(const Watched& source) {
    // An exception leaving the thread function would end the process, so it is caught here for
    // each datagram.
    try {
        SnmpDatagram datagram;
        if (ReceiveInto(source, datagram))
            queue_.Push(std::move(datagram));
    } catch (const std::exception&) {
        // Out of memory or a failed lock: this datagram is dropped, the next may fit.
    }
}

bool SnmpTransport::ReceiveAsCaller(SnmpDatagram& datagram, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Rounded up, since 0.4 ms left would otherwise become a wait of 0 and the loop would spin
        // until the deadline. A deadline already past gives 0, so even a zero time-out looks at
        // the sockets once.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int wait = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
        const int ready = ::poll(descriptors_.data(), descriptors_.size(), wait);
        if (ready < 0 && errno != EINTR && errno != ENOMEM)
            ThrowSnmp(SnmpExceptions::WaitFailed);
        if (ready > 0) {
            if (descriptors_[0].revents != 0)
                return false;
            // From the socket after the one read last, so that one busy socket cannot starve another.
            for (std::size_t i = 0; i < watched_.size(); ++i) {
                // With three sockets and index 2 read last, nextSocket_ is 3 and the look begins
                // at 3 % 3 = 0.
                const std::size_t at = (nextSocket_ + i) % watched_.size();
                if (descriptors_[at + 1].revents != 0 && ReceiveInto(watched_[at], datagram)) {
                    nextSocket_ = at + 1;
                    return true;
                }
            }
        }
        // Also reached after an interrupted poll or an empty datagram; the next round waits just
        // for the time left.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

bool SnmpTransport::SendTo(std::uint16_t localPort, const SnmpIpAddress& address, std::uint16_t port,
                           const std::uint8_t* bytes, std::size_t count) {
    return SendFrom(localPort, SnmpIpAddress{}, address, port, bytes, count);
}

bool SnmpTransport::SendFrom(std::uint16_t localPort, const SnmpIpAddress& localAddress, const SnmpIpAddress& address,
                             std::uint16_t port, const std::uint8_t* bytes, std::size_t count) {
    if (!running())
        ThrowSnmp(SnmpExceptions::NotStarted);
    if (bytes == nullptr || count < 1)
        ThrowSnmp(SnmpExceptions::InvalidArgument);
    const auto socket = sockets_.find(localPort);
    if (socket == sockets_.end())
        ThrowSnmp(SnmpExceptions::InvalidArgument);
    return snmp_udp::SendFrom(socket->second, HostOrderAddress(localAddress),
                              net::Endpoint{HostOrderAddress(address), port}, bytes, count);
}

bool SnmpTransport::SendPdu(std::uint16_t localPort, const SnmpIpAddress& address, std::uint16_t port,
                            const SnmpPdu& message) {
    // Encoding comes first, so a message that cannot be encoded throws its own exception even
    // before Start.
    const std::vector<std::uint8_t> bytes = EncodeMessage(message);
    return SendTo(localPort, address, port, bytes.data(), bytes.size());
}

bool SnmpTransport::Receive(SnmpDatagram& datagram, std::chrono::milliseconds timeout) {
    if (!running())
        ThrowSnmp(SnmpExceptions::NotStarted);
    if (mode_ == SnmpReceiveMode::Caller)
        return ReceiveAsCaller(datagram, timeout);
    std::optional<SnmpDatagram> queued = queue_.Pop(timeout);
    if (!queued)
        return false;
    datagram = std::move(*queued);
    return true;
}

std::optional<SnmpDatagram> SnmpTransport::ReceiveDatagram(std::chrono::milliseconds timeout) {
    std::optional<SnmpDatagram> datagram(std::in_place);
    if (!Receive(*datagram, timeout))
        datagram.reset();
    return datagram;
}

bool SnmpTransport::ReceivePdu(SnmpPdu& message, std::uint16_t* localPort, SnmpIpAddress* sourceAddress,
                               std::uint16_t* sourcePort, std::chrono::milliseconds timeout) {
    // After a time-out, message and the out pointers' targets are left untouched.
    const std::optional<SnmpDatagram> datagram = ReceiveDatagram(timeout);
    if (!datagram)
        return false;
    if (localPort)
        *localPort = datagram->localPort;
    if (sourceAddress)
        *sourceAddress = datagram->sourceAddress;
    if (sourcePort)
        *sourcePort = datagram->sourcePort;
    DecodeMessage(datagram->bytes.data(), datagram->bytes.size(), message);
    return true;
}
