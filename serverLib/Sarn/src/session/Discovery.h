#pragma once
// Asking a sensor over UDP whether it is there and whom it serves.

#include <chrono>
#include <cstdint>

namespace sarn::detail {

struct DiscoveryReply {
    std::uint8_t mac[6] = {};
    std::uint8_t holder[4] = {};     // IPv4 of the client that holds the sensor, in text order
    std::uint32_t highestVersion = 0;
    bool newer() const { return highestVersion > 0x0100FFFF; }
    bool held() const { return holder[0] | holder[1] | holder[2] | holder[3]; }
};

// Only a reply from the polled address and port counts.
bool pollSensor(std::uint32_t address, std::uint16_t port, std::chrono::milliseconds timeout, DiscoveryReply& reply);

// Whether a program holds the sensor's UDP port at that address: a sensor (or a service left
// running) binds it for discovery. Answers at once, without waiting for a reply.
bool sensorPortTaken(std::uint32_t address, std::uint16_t port);

}  // namespace sarn::detail
