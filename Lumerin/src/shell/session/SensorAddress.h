#pragma once
// A remote sensor's address as the console stores and passes it: "a.b.c.d", reached on the
// configured sensor port, or "a.b.c.d:port" for a sensor on a port of its own.
#include <QString>

#include <cstdint>
#include <optional>

struct SensorAddress {
    static constexpr int kLargestPort = 65535;

    QString host;             // dotted IPv4, four parts of 0-255
    std::uint16_t port = 0;   // 0: the configured port

    // The stored text; nullopt for anything that is not an address with an optional port of 1-65535.
    static std::optional<SensorAddress> Parse(const QString& text);
    QString Text() const;
};

// The port a remote address without a port of its own is tried on: the installation's
// setting, else the protocol's port.
std::uint16_t ConfiguredSensorPort();
