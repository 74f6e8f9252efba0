/*
 * Receives and sends UDP datagrams together with their local address, carried in an IP_PKTINFO
 * control message beside the data. EnableLocalAddress must succeed before ReceiveNow can report
 * that address, which can then be handed to SendFrom for the answer. Addresses and ports are in
 * host order at this interface and are converted to network order for the system calls.
 */
#include "engine/UdpPacketInfo.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>

namespace net = platform::net;

namespace snmp_udp {

namespace {

// Room for one IP_PKTINFO control message, aligned as the kernel writes it.
union PacketInfoControl {
    char bytes[CMSG_SPACE(sizeof(in_pktinfo))];
    cmsghdr align;
};

// One datagram's header: the peer's address, its bytes and room for the local address.
msghdr Header(sockaddr_in& peer, iovec& data, PacketInfoControl& control)
{
    msghdr message{};
    message.msg_name = &peer;
    message.msg_namelen = sizeof peer;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control.bytes;
    message.msg_controllen = sizeof control.bytes;
    return message;
}

sockaddr_in ToSockaddr(net::Endpoint endpoint)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

}  // namespace

bool EnableLocalAddress(const net::Socket& socket)
{
    const int on = 1;
    return ::setsockopt(socket.fd(), IPPROTO_IP, IP_PKTINFO, &on, sizeof on) == 0;
}

long ReceiveNow(const net::Socket& socket, void* buffer, std::size_t capacity, net::Endpoint* from,
                std::uint32_t* local)
{
    sockaddr_in source{};
    iovec data{buffer, capacity};
    PacketInfoControl control;
    msghdr message = Header(source, data, control);
    ssize_t got = 0;
    do {
        // MSG_DONTWAIT makes this one call non-blocking whatever the socket's own mode. An empty
        // datagram gives 0, not -1.
        got = ::recvmsg(socket.fd(), &message, MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return -1;
    if (from != nullptr)
        *from = net::Endpoint{ntohl(source.sin_addr.s_addr), ntohs(source.sin_port)};
    if (local != nullptr) {
        *local = 0;
        for (cmsghdr* item = CMSG_FIRSTHDR(&message); item != nullptr; item = CMSG_NXTHDR(&message, item)) {
            if (item->cmsg_level == IPPROTO_IP && item->cmsg_type == IP_PKTINFO) {
                in_pktinfo info;
                // Copied out, because CMSG_DATA is not guaranteed to be aligned for in_pktinfo.
                std::memcpy(&info, CMSG_DATA(item), sizeof info);
                // The address replies go out from: the destination itself for a unicast
                // datagram, the receiving interface's address for a broadcast one.
                *local = ntohl(info.ipi_spec_dst.s_addr);
            }
        }
    }
    return static_cast<long>(got);
}

bool SendFrom(const net::Socket& socket, std::uint32_t local, net::Endpoint to, const void* data, std::size_t length)
{
    if (local == 0)
        return net::sendTo(socket, to, data, length);
    sockaddr_in target = ToSockaddr(to);
    // The iovec type serves reading and writing alike and has no const form; sendmsg does not
    // write to the payload.
    iovec payload{const_cast<void*>(data), length};
    PacketInfoControl control;
    // Zeroed so that no stale stack bytes go to the kernel in the padding of the control message.
    std::memset(&control, 0, sizeof control);
    msghdr message = Header(target, payload, control);
    cmsghdr* item = CMSG_FIRSTHDR(&message);
    item->cmsg_level = IPPROTO_IP;
    item->cmsg_type = IP_PKTINFO;
    item->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    // The interface index stays 0, so the source address is fixed but no interface is forced.
    in_pktinfo info{};
    info.ipi_spec_dst.s_addr = htonl(local);
    std::memcpy(CMSG_DATA(item), &info, sizeof info);
    ssize_t sent = 0;
    do {
        sent = ::sendmsg(socket.fd(), &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(length);
}

}  // namespace snmp_udp
