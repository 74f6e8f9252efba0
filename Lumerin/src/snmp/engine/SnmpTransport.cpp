#include "engine/SnmpTransport.h"

#include "engine/SnmpAddress.h"
#include "engine/SnmpCodec.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <poll.h>
#include <system_error>
#include <utility>

namespace net = platform::net;

SnmpTransport::SnmpTransport() = default;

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
    const std::uint32_t local = HostOrderAddress(bindAddress_);
    bool bound = false;
    for (std::uint32_t candidate = first; candidate <= last && !bound; ++candidate)
        bound = net::bindExclusive(socket, net::Endpoint{local, static_cast<std::uint16_t>(candidate)}, &error);
    if (!bound)
        return failed();
    const std::uint16_t boundPort = net::localEndpoint(socket).port;
    if (boundPort == 0)
        return failed();
    try {
        if (!sockets_.emplace(boundPort, std::move(socket)).second)
            return 0;
    } catch (const std::bad_alloc&) {
        ThrowSnmp(SnmpExceptions::OutOfMemory);
    }
    return boundPort;
}

void SnmpTransport::Start() {
    if (running())
        return;
    std::vector<Watched> watched;
    try {
        receiveBuffer_.resize(DATAGRAM_BUFFER);
        for (const auto& [port, socket] : sockets_)
            watched.push_back({&socket, port});
    } catch (const std::bad_alloc&) {
        ThrowSnmp(SnmpExceptions::OutOfMemory);
    }
    try {
        thread_ = std::thread(&SnmpTransport::ReceiveLoop, this, std::move(watched));
    } catch (const std::system_error&) {
        ThrowSnmp(SnmpExceptions::NoResources);
    }
    running_.store(true, std::memory_order_release);
}

void SnmpTransport::ReceiveLoop(std::vector<Watched> watched) {
    std::vector<pollfd> descriptors;
    try {
        descriptors.reserve(watched.size() + 1);
    } catch (const std::bad_alloc&) {
        return;
    }
    descriptors.push_back({wake_.fd(), POLLIN, 0});
    for (const Watched& w : watched)
        descriptors.push_back({w.socket->fd(), POLLIN, 0});

    for (;;) {
        const int ready = ::poll(descriptors.data(), descriptors.size(), -1);
        if (ready < 0) {
            if (errno == EINTR || errno == ENOMEM)
                continue;
            return;  // the descriptor set itself is unusable
        }
        if (descriptors[0].revents != 0)
            return;
        for (std::size_t i = 1; i < descriptors.size(); ++i) {
            if (descriptors[i].revents != 0)
                ReceiveOne(watched[i - 1]);
        }
    }
}

void SnmpTransport::ReceiveOne(const Watched& source) {
    net::Endpoint from;
    const long got = net::receiveFromNow(*source.socket, receiveBuffer_.data(), receiveBuffer_.size(), &from);
    if (got < 1)
        return;  // failures are passing, and an empty datagram carries nothing
    try {
        SnmpDatagram datagram;
        datagram.sourceAddress = AddressOctets(from.address);
        datagram.sourcePort = from.port;
        datagram.localPort = source.port;
        datagram.bytes.assign(receiveBuffer_.data(), receiveBuffer_.data() + got);
        queue_.Push(std::move(datagram));
    } catch (const std::exception&) {
        // Out of memory or a failed lock: this datagram is dropped, the next may fit.
    }
}

bool SnmpTransport::SendTo(std::uint16_t localPort, const SnmpIpAddress& address, std::uint16_t port,
                           const std::uint8_t* bytes, std::size_t count) {
    if (!running())
        ThrowSnmp(SnmpExceptions::NotStarted);
    if (bytes == nullptr || count < 1)
        ThrowSnmp(SnmpExceptions::InvalidArgument);
    const auto socket = sockets_.find(localPort);
    if (socket == sockets_.end())
        ThrowSnmp(SnmpExceptions::InvalidArgument);
    return net::sendTo(socket->second, net::Endpoint{HostOrderAddress(address), port}, bytes, count);
}

bool SnmpTransport::SendPdu(std::uint16_t localPort, const SnmpIpAddress& address, std::uint16_t port,
                            const SnmpPdu& message) {
    const std::vector<std::uint8_t> bytes = EncodeMessage(message);
    return SendTo(localPort, address, port, bytes.data(), bytes.size());
}

std::optional<SnmpDatagram> SnmpTransport::ReceiveDatagram(std::chrono::milliseconds timeout) {
    if (!running())
        ThrowSnmp(SnmpExceptions::NotStarted);
    return queue_.Pop(timeout);
}

bool SnmpTransport::ReceivePdu(SnmpPdu& message, std::uint16_t* localPort, SnmpIpAddress* sourceAddress,
                               std::uint16_t* sourcePort, std::chrono::milliseconds timeout) {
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
