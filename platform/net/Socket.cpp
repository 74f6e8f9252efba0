/*
 * Wraps the POSIX IPv4 calls so that callers deal in host-order Endpoints, owning Sockets and
 * errno values. Byte order is swapped in one pair of helpers, on the way into and out of the
 * kernel. A function that creates a socket holds it in a local Socket from the start, so an early
 * return closes the descriptor. Failure comes back as an invalid Socket or false, with errno
 * copied through the error pointer where there is one; that pointer may be null.
 */
#include "platform/net/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net {

namespace {

sockaddr_in toSockaddr(Endpoint e) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(e.address);
    sa.sin_port = htons(e.port);
    return sa;
}

Endpoint fromSockaddr(const sockaddr_in& sa) {
    return Endpoint{ntohl(sa.sin_addr.s_addr), ntohs(sa.sin_port)};
}

// Saves errno while the failed function's own Socket is still alive; its destructor runs
// afterwards, so closing the descriptor cannot overwrite the cause.
Socket fail(int* error) {
    if (error)
        *error = errno;
    return Socket{};
}

}  // namespace

// Closes the descriptor held so far, then empties other, so exactly one object owns the number.
// Without the self-test, an assignment to itself would close its own socket.
Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.release();
    }
    return *this;
}

int Socket::release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

// Resetting fd_ makes a second call, or the destructor's, do nothing; otherwise it could close a
// number the system has since given to another file.
void Socket::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void Socket::shutdownBoth() {
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RDWR);
}

bool parseIpv4Endpoint(std::string_view text, std::uint16_t defaultPort, Endpoint* endpoint) {
    std::uint16_t port = defaultPort;
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view digits = text.substr(colon + 1);
        // Five digits keep value at 99999 or less, so it cannot overflow before the range test.
        if (digits.empty() || digits.size() > 5)
            return false;
        unsigned value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value == 0 || value > 65535)
            return false;
        port = static_cast<std::uint16_t>(value);
        text = text.substr(0, colon);
    }
    std::uint32_t address = 0;
    if (!parseIpv4(text, &address))
        return false;
    *endpoint = Endpoint{address, port};
    return true;
}

bool parseIpv4(std::string_view text, std::uint32_t* hostOrderAddress) {
    if (text.empty() || text.size() > 15)
        return false;
    unsigned parts[4];
    unsigned part = 0;
    unsigned digits = 0;
    unsigned value = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + static_cast<unsigned>(c - '0');
            if (++digits > 3 || value > 255)
                return false;
        } else if (c == '.') {
            // Refuses an empty part, as in "1..2.3", and a fourth dot, which would write past
            // parts.
            if (digits == 0 || part == 3)
                return false;
            parts[part++] = value;
            value = 0;
            digits = 0;
        } else {
            return false;
        }
    }
    if (digits == 0 || part != 3)
        return false;
    parts[3] = value;
    *hostOrderAddress = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
    return true;
}

std::string ipv4Text(std::uint32_t a) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
    return text;
}

Socket udpBind(Endpoint local, int* error) {
    // No SO_REUSEADDR: for UDP it only lets live sockets share a port, and the kernel would
    // then hand an any-port bind a port another socket holds, whose datagrams go astray.
    Socket s = udpSocket(error);
    if (!s.valid() || !bindExclusive(s, local, error))
        return Socket();
    return s;
}

Socket udpSocket(int* error) {
    Socket s(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!s.valid())
        return fail(error);
    return s;
}

bool bindExclusive(const Socket& socket, Endpoint local, int* error) {
    sockaddr_in sa = toSockaddr(local);
    if (::bind(socket.fd(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0)
        return true;
    if (error)
        *error = errno;
    return false;
}

bool setReceiveBufferSize(const Socket& socket, int bytes) {
    return ::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) == 0;
}

// Connects without blocking so that poll can bound the wait, then hands back a blocking socket.
Socket tcpConnect(Endpoint remote, std::chrono::milliseconds timeout, int* error) {
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!s.valid())
        return fail(error);
    sockaddr_in sa = toSockaddr(remote);
    if (::connect(s.fd(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        if (errno != EINPROGRESS)
            return fail(error);
        pollfd p{s.fd(), POLLOUT, 0};
        int n = ::poll(&p, 1, static_cast<int>(timeout.count()));
        // A poll that times out leaves errno alone, so the cause is set here for fail to pick up.
        if (n == 0)
            errno = ETIMEDOUT;
        if (n <= 0)
            return fail(error);
        // A failed connection also makes the socket writable; only SO_ERROR tells the two apart.
        int soError = 0;
        socklen_t len = sizeof soError;
        ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &soError, &len);
        if (soError != 0) {
            errno = soError;
            return fail(error);
        }
    }
    // Back to blocking: sendAll and receiveSome take EAGAIN as a failure.
    int flags = ::fcntl(s.fd(), F_GETFL);
    ::fcntl(s.fd(), F_SETFL, flags & ~O_NONBLOCK);
    int on = 1;
    ::setsockopt(s.fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return s;
}

Socket tcpListen(Endpoint local, int* error) {
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s.valid())
        return fail(error);
    // For TCP this lets a restarted listener bind while old connections on the port are still in
    // TIME_WAIT.
    int on = 1;
    ::setsockopt(s.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sa = toSockaddr(local);
    if (::bind(s.fd(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(s.fd(), 16) != 0)
        return fail(error);
    return s;
}

Socket tcpAccept(const Socket& listener, Endpoint* peer, int* error) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    Socket s(::accept4(listener.fd(), reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC));
    if (!s.valid())
        return fail(error);
    if (peer)
        *peer = fromSockaddr(sa);
    int on = 1;
    ::setsockopt(s.fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return s;
}

// Ready also covers a hang-up or a socket error, which the next recv then reports.
Wait waitReadable(int fd, std::chrono::milliseconds timeout) {
    pollfd p{fd, POLLIN, 0};
    int n = ::poll(&p, 1, static_cast<int>(timeout.count()));
    if (n < 0)
        return Wait::Error;
    return n == 0 ? Wait::Timeout : Wait::Ready;
}

// A stream send may take only part of the data, so the loop moves on by what was accepted. Bytes
// already sent are not taken back on failure, so the stream is then cut mid-message.
bool sendAll(int fd, const void* data, std::size_t length) {
    const auto* p = static_cast<const char*>(data);
    while (length > 0) {
        ssize_t n = ::send(fd, p, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

long receiveSome(int fd, void* buffer, std::size_t capacity) {
    for (;;) {
        ssize_t n = ::recv(fd, buffer, capacity, 0);
        if (n < 0 && errno == EINTR)
            continue;
        return static_cast<long>(n);
    }
}

bool sendTo(const Socket& socket, Endpoint to, const void* data, std::size_t length) {
    sockaddr_in sa = toSockaddr(to);
    ssize_t n = ::sendto(socket.fd(), data, length, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    return n == static_cast<ssize_t>(length);
}

namespace {

// Here 0 is an empty datagram, not an end of stream. from is written only on success, and a
// signal's EINTR comes back as -1.
long receiveDatagram(const Socket& socket, void* buffer, std::size_t capacity, Endpoint* from, int flags) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    ssize_t n = ::recvfrom(socket.fd(), buffer, capacity, flags, reinterpret_cast<sockaddr*>(&sa), &len);
    if (n >= 0 && from)
        *from = fromSockaddr(sa);
    return static_cast<long>(n);
}

}  // namespace

long receiveFrom(const Socket& socket, void* buffer, std::size_t capacity, Endpoint* from) {
    return receiveDatagram(socket, buffer, capacity, from, 0);
}

long receiveFromNow(const Socket& socket, void* buffer, std::size_t capacity, Endpoint* from) {
    return receiveDatagram(socket, buffer, capacity, from, MSG_DONTWAIT);
}

Endpoint localEndpoint(const Socket& socket) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    ::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&sa), &len);
    return fromSockaddr(sa);
}

}  // namespace platform::net
