#pragma once
// The small socket layer shared by the protocol library, the sensor stand-in and the SNMP
// agent: IPv4 TCP and UDP over POSIX sockets, with poll-based waits.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct sockaddr_in;

namespace platform::net {

// An owned socket descriptor.
class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() { close(); }
    Socket(Socket&& other) noexcept : fd_(other.release()) {}
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    void close();
    // Wakes a thread blocked in poll or recv on this socket without closing the descriptor.
    void shutdownBoth();

private:
    int fd_ = -1;
};

struct Endpoint {
    std::uint32_t address = 0;  // host order
    std::uint16_t port = 0;
};

// Dotted IPv4 text ("127.0.0.2"); false for anything else.
bool parseIpv4(std::string_view text, std::uint32_t* hostOrderAddress);
// "ADDRESS" or "ADDRESS:PORT" (port 1-65535, decimal); without a port, defaultPort.
bool parseIpv4Endpoint(std::string_view text, std::uint16_t defaultPort, Endpoint* endpoint);
std::string ipv4Text(std::uint32_t hostOrderAddress);

// Each returns an invalid socket and sets *error (an errno value) on failure.
// A UDP socket on its own port (port 0: any free one); a port another socket holds is refused.
Socket udpBind(Endpoint local, int* error);
// An unbound UDP socket, for callers that bind it themselves (and may retry other ports).
Socket udpSocket(int* error);
// Binds without SO_REUSEADDR, so a port another socket holds is refused; false sets *error.
bool bindExclusive(const Socket& socket, Endpoint local, int* error);
bool setReceiveBufferSize(const Socket& socket, int bytes);
Socket tcpConnect(Endpoint remote, std::chrono::milliseconds timeout, int* error);
Socket tcpListen(Endpoint local, int* error);
Socket tcpAccept(const Socket& listener, Endpoint* peer, int* error);

enum class Wait { Ready, Timeout, Error };
// Waits until fd is readable. Error sets errno.
Wait waitReadable(int fd, std::chrono::milliseconds timeout);

// Sends everything; false on a short send (errno set). Never raises SIGPIPE.
bool sendAll(int fd, const void* data, std::size_t length);
// One recv; returns the count, 0 at end of stream, -1 on error (errno set).
long receiveSome(int fd, void* buffer, std::size_t capacity);

bool sendTo(const Socket& socket, Endpoint to, const void* data, std::size_t length);
// One datagram; -1 on error. from may be null.
long receiveFrom(const Socket& socket, void* buffer, std::size_t capacity, Endpoint* from);
// As receiveFrom, but -1 with EAGAIN instead of blocking when nothing waits.
long receiveFromNow(const Socket& socket, void* buffer, std::size_t capacity, Endpoint* from);

Endpoint localEndpoint(const Socket& socket);

}  // namespace platform::net
