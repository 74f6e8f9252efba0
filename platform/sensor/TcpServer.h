#pragma once
// Accepts client connections and owns them: each runs on its own thread, finished ones are
// joined and dropped as new ones come, and stop joins them all. Their number is capped; when
// all places are taken, a new connection ends the oldest one whose handshake has not completed.

#include "platform/net/Socket.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace brevind {

class Connection;
class Sensor;

class TcpServer {
public:
    explicit TcpServer(Sensor& sensor) : sensor_(sensor) {}
    ~TcpServer() { stop(); }
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    bool listen(platform::net::Endpoint local, int* error);
    std::uint16_t port() const { return platform::net::localEndpoint(listener_).port; }
    void start();
    void stop();

private:
    void run();
    void reapFinished();
    // false when every place is held by a client past its handshake.
    bool makeRoom();

    Sensor& sensor_;
    platform::net::Socket listener_;
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    std::mutex mutex_;
    std::vector<std::shared_ptr<Connection>> connections_;
    std::uint32_t nextId_ = 1;
};

}  // namespace brevind
