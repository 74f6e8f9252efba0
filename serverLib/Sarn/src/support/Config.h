#pragma once
// The protocol configuration ("config/vspconfig.txt") and the settings this platform adds
// ("config/sarn.conf").

#include <Sarn/SarnRecords.h>

#include <cstdint>
#include <string>

namespace sarn::detail {

class SessionLog;

// Reads "<base>/config/vspconfig.txt" over the values already in params: line n sets field n
// of the configuration, up to the first missing or unreadable line. A missing file changes
// nothing and is not an error; false only when a bad line stopped the reading.
bool readConfigFile(const std::string& basePath, SarnVSPConfigParams& params, SessionLog* log);

struct SarnPlatformSettings {
    std::uint16_t sensorPort = 37540;
    std::uint32_t commandTimeoutMs = 30000;
    // Connect reply and the master-ID, band-list and template-list waits.
    std::uint32_t handshakeTimeoutMs = 10000;
    std::uint32_t discoveryTimeoutMs = 3000;
    // 0: the protocol's own interval (6 s, or 300 s in debug mode).
    std::uint32_t pingIntervalMs = 0;
    std::uint32_t pollIntervalMs = 60000;
    // Empty: "brevind" in the folder of the running program.
    std::string localServicePath;
    std::uint32_t localServiceStartTimeoutMs = 10000;
    // Empty: "<base>/config/vovkeys".
    std::string signingKeyFile;
    // A signed session that receives more than this without a valid signature ends.
    std::uint32_t maxUnsignedBytes = 262144;
    std::uint32_t maxUnsignedMs = 15000;
    // A connected sensor that sends no whole message (in a signed session, none that
    // verifies) for this long is taken as lost.
    // 0: three ping intervals plus commandTimeoutMs.
    std::uint32_t silentSensorMs = 0;
};

// Reads "<base>/config/sarn.conf": "key = value" lines, '#' starts a comment line. Unknown
// keys, bad numbers and values out of range are logged and keep their defaults.
void readPlatformSettings(const std::string& basePath, SarnPlatformSettings& settings, SessionLog* log);

// The ping interval in use: the setting, or the protocol's 6 s (300 s in debug mode).
std::uint32_t effectivePingIntervalMs(const SarnPlatformSettings& settings, const SarnVSPConfigParams& params);
// How long a connected sensor may send nothing: the setting, or three ping intervals plus
// the command time-out.
std::uint32_t effectiveSilentSensorMs(const SarnPlatformSettings& settings, const SarnVSPConfigParams& params);
// The local sensor service program: the setting, or "brevind" beside the running program.
std::string localServiceProgram(const SarnPlatformSettings& settings);
// The signing key file: the setting, or "<base>/config/vovkeys".
std::string signingKeyFilePath(const SarnPlatformSettings& settings, const std::string& basePath);

}  // namespace sarn::detail
