#pragma once
// One client's connection: its receive thread, the handshake, both signing chains, the
// command loop, keep-alive supervision and the switches that make it misbehave on purpose.

#include "ClientRegistry.h"
#include "Framer.h"
#include "Message.h"
#include "Signing.h"
#include "StreamPump.h"
#include "StreamTable.h"

#include "platform/net/Socket.h"
#include "platform/sync/Event.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace brevind {

class Sensor;

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Sensor& sensor, platform::net::Socket socket, platform::net::Endpoint peer, std::uint32_t id);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void start();
    // Ends the connection at once and joins its thread.
    void stop();
    bool finished() const { return finished_; }
    // Asks the connection to end unless its handshake has completed; true when it will end
    // (stop() then joins it). A handshake that completes after this no longer joins the sensor.
    bool endBeforeHandshake();

    std::uint32_t id() const { return id_; }
    const platform::net::Endpoint& peer() const { return peer_; }
    // The protocol version agreed in the handshake.
    std::uint32_t version() const { return version_; }
    // What the client has open; the stream pump sends on this connection accordingly.
    StreamTable& streams() { return streams_; }
    StreamPump& pump() { return pump_; }

    // Thread-safe: one message, followed by its SYSSIGN when the session signs. False once
    // the connection is closing.
    bool send(const Message& message);
    // The reply to a command, after the configured delay, unless replies to that command
    // type are withheld.
    void reply(const Message& message);
    // Sends a fault or kick and closes once the client has had it.
    void sendAndClose(const Message& message);

private:
    void run();
    bool handshake();
    void serve();
    bool receiveMore();
    bool waitForBytes(std::size_t count, std::vector<std::uint8_t>& buffer,
                      std::chrono::steady_clock::time_point deadline);
    bool nextMessage(std::vector<std::uint8_t>& message, std::chrono::steady_clock::time_point deadline);
    bool processBuffered();
    void handleMessage(std::span<const std::uint8_t> message);
    void checkSignature(std::span<const std::uint8_t> message);
    void execute(std::span<const std::uint8_t> command);
    bool sendBytes(std::span<const std::uint8_t> bytes);
    void closeWriteLocked();
    void linger();

    Sensor& sensor_;
    platform::net::Socket socket_;
    const platform::net::Endpoint peer_;
    const std::uint32_t id_;
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> closing_{false};
    std::atomic<bool> finished_{false};
    // Whether the handshake completed or the connection was ended before, whichever came first.
    enum class Stage { Handshake, Joined, Ended };
    std::atomic<Stage> stage_{Stage::Handshake};
    platform::Event stopEvent_;

    // Fixed by the handshake before the connection is shared.
    std::uint32_t version_ = 0;
    bool signs_ = false;
    std::uint16_t keepAliveSecs_ = 0;
    bool admitted_ = false;
    std::chrono::steady_clock::time_point handshakeEnd_;
    bool joined_ = false;

    // Receive side, connection thread only.
    Framer framer_;
    SigningChain receiveChain_;
    std::deque<std::vector<std::uint8_t>> unverified_;  // commands waiting for their SYSSIGN
    std::size_t unverifiedBytes_ = 0;
    std::chrono::steady_clock::time_point lastHeard_;

    // Send side, under sendMutex_.
    std::mutex sendMutex_;
    SigningChain sendChain_;
    bool writeClosed_ = false;
    unsigned signaturesSent_ = 0;
    unsigned messagesSent_ = 0;

    StreamTable streams_;
    StreamPump pump_;  // declared last: stopped before anything it uses goes
};

}  // namespace brevind
