#include <Sarn/SensorPort.h>

#include "support/Config.h"

namespace sarn {

std::uint16_t configuredSensorPort(const char* basePath) {
    detail::SarnPlatformSettings settings;
    // A bad line keeps the default, as it does for a session, and goes to the library log.
    detail::readPlatformSettings(basePath != nullptr ? basePath : "", settings, nullptr);
    return settings.sensorPort;
}

}  // namespace sarn
