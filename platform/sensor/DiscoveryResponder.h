#pragma once
// Answers the client's UDP discovery poll with the sensor's MAC, highest protocol version,
// holder and Poll facts.

#include "platform/net/Socket.h"

#include <atomic>
#include <thread>

namespace brevind {

class Sensor;

class DiscoveryResponder {
public:
    explicit DiscoveryResponder(Sensor& sensor) : sensor_(sensor) {}
    ~DiscoveryResponder() { stop(); }
    DiscoveryResponder(const DiscoveryResponder&) = delete;
    DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;

    bool bind(platform::net::Endpoint local, int* error);
    void start();
    void stop();

private:
    void run();

    Sensor& sensor_;
    platform::net::Socket socket_;
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
};

}  // namespace brevind
