#pragma once
// The port a sensor address without a port of its own is reached on.

#include <Sarn/SarnTypes.h>

#include <cstdint>

namespace sarn {

// The installation's "sensorPort" setting (basePath/config/sarn.conf), else the protocol's
// port. basePath: the installation folder (empty or null means "./"). Reads the file on each
// call, so a console names the port that the next connection attempt will use.
SARN_EXPORT std::uint16_t configuredSensorPort(const char* basePath);

}  // namespace sarn
