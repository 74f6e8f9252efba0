#pragma once
// The client's side of the protocol for tests of the stand-in, written from the message
// layouts directly (not with the protocol library), over plain sockets.

#include "TestBands.h"
#include "platform/net/Socket.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "crypto/HmacMd5.h"

namespace standin_test {

using Bytes = std::vector<std::uint8_t>;
using Mac = std::array<std::uint8_t, 6>;
using namespace std::chrono_literals;

constexpr std::uint32_t LOCALHOST = 0x7F000001;
constexpr std::uint32_t REMOTE_SENSOR = 0x7F000002;

// The first eight bytes of the discovery poll and of the connect message.
inline constexpr std::uint8_t MAGIC[8] = {'%', 'V', 'O', 'V', 0x91, 0xCE, 0x57, 0x62};

// A zero-filled message with its length and type written.
Bytes message(std::uint16_t type, std::size_t length);
void put16(Bytes& bytes, std::size_t offset, std::uint16_t value);
void put32(Bytes& bytes, std::size_t offset, std::uint32_t value);
std::uint16_t get16(const Bytes& bytes, std::size_t offset);
std::uint32_t get32(const Bytes& bytes, std::size_t offset);

// Sends a discovery poll and returns the reply datagram, if one came within 3 s.
std::optional<Bytes> discover(std::uint32_t address, std::uint16_t port);
Mac macOf(const Bytes& discoveryReply);

struct ConnectSettings {
    bool sign = true;
    std::uint16_t keepAliveSecs = 10;
    std::uint32_t lowestVersion = 0x01000001;
    std::uint32_t highestVersion = 0x01010000;
    std::u16string name = u"tester";
    bool corruptConfirm = false;
};

struct HandshakeResult {
    bool replied = false;  // a whole 48-byte connect reply arrived
    std::uint16_t status = 0xFFFF;
    std::uint32_t version = 0;
    bool sig1Valid = false;
    Bytes reply;
};

class RawClient {
public:
    bool connect(std::uint32_t address, std::uint16_t port);
    // Connect message and reply; when signing, checks the sensor's signature and sends the
    // confirm (also when the check failed, so a test can see what the sensor does next).
    HandshakeResult handshake(const ConnectSettings& settings, const Mac& mac);
    // The message, followed by its SYSSIGN when the session signs.
    bool send(const Bytes& message, bool corruptSignature = false);
    // A SYSSIGN over nothing new, as the client's keep-alive adds one.
    bool sendSignature(bool corruptSignature = false);
    // The next message; in a signed session only once the SYSSIGN after it has checked out.
    // Nothing on time-out, close or a bad signature.
    std::optional<Bytes> receive(std::chrono::milliseconds timeout = 5s);
    // The first message of that type; messages of other types stay queued for receive().
    std::optional<Bytes> receiveType(std::uint16_t type, std::chrono::milliseconds timeout = 5s);
    // Sends a command and returns its response.
    std::optional<Bytes> request(const Bytes& command);
    // True when the sensor closed the connection within the time (anything it still sends is read and dropped).
    bool waitClosed(std::chrono::milliseconds timeout = 5s);
    void close() { socket_.close(); }

    bool signatureFailed() const { return signatureFailed_; }
    platform::net::Endpoint local() const { return platform::net::localEndpoint(socket_); }

private:
    // Reads once; false on time-out or close.
    bool readSome(std::chrono::steady_clock::time_point deadline);
    void frame();

    struct Chain {
        sarn::crypto::HmacMd5 hmac;
        std::uint32_t counter = 0;
        void start(const std::uint8_t* signature);
        std::array<std::uint8_t, 12> next();
    };

    platform::net::Socket socket_;
    bool framing_ = false;
    bool signing_ = false;
    bool closed_ = false;
    bool signatureFailed_ = false;
    Chain sendChain_;
    Chain receiveChain_;
    Bytes buffer_;
    std::deque<Bytes> unverified_;
    std::deque<Bytes> ready_;
};

}  // namespace standin_test
