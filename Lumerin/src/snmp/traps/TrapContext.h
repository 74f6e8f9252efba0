#pragma once
// What the trap manager and generator need of the console beyond the session: the sensor's
// state and clock, the band and channel definitions and the string table. GUI thread only.

#include <cstdint>
#include <optional>
#include <string>

namespace sensor_state {
inline constexpr int IDLE = 0;
inline constexpr int LIVE = 1;
inline constexpr int RECORDING = 2;
inline constexpr int PLAYBACK = 3;
}  // namespace sensor_state

inline constexpr int kSensorTypeWifi = 1;

class TrapContext {
public:
    virtual ~TrapContext() = default;

    // The play-back clock in play-back, else the current time; seconds since 1970.
    virtual std::int64_t GetDataTime() = 0;
    virtual int GetSensorState() = 0;
    virtual int GetSensorType() = 0;

    // Channels by runtime id. The least name is nothing when no channel has the id.
    virtual std::optional<std::string> GetChannelLeastName(std::uint32_t runtimeId) = 0;
    virtual bool IsMonitoredChannel(std::uint32_t runtimeId) = 0;
    // The channel `runtimeId` directly follows `previousRuntimeId`.
    virtual bool IsNextChannel(std::uint32_t runtimeId, std::uint32_t previousRuntimeId) = 0;

    // A string of the console's table as UTF-8; empty when unknown.
    virtual std::string Text(int id) = 0;
};
