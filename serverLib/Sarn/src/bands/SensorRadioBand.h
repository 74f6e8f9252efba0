#pragma once
// The sensor's hardware radio bands, and on a slave the clones of the master's bands.

#include <Sarn/SarnRecords.h>

#include "wire/CommandContext.h"

#include <optional>

namespace sarn::detail {

class SensorSarn;

// One entry of the master's band list.
struct MasterBandEntry {
    std::uint32_t id = 0;
    std::uint32_t centerKHz = 0;
    std::uint32_t spanKHz = 0;
    std::uint32_t updateUs = 0;
    std::uint16_t points = 0;
    std::uint8_t antenna = 0;
};

// Per-class defaults of a monitored band, from the configuration.
struct BandDefaults {
    std::uint32_t updateMs;
    std::uint32_t dwellMs;
    std::uint32_t bandWord;
    std::uint32_t bandParam;
    std::uint32_t bandByte;
};

class SensorRadioBand final : public RadioBand {
public:
    SensorRadioBand(SensorSarn& session, const RadioBandInfo& info);
    // A clone of a master band: edges from the entry, everything else from the found band.
    SensorRadioBand(SensorSarn& session, const SensorRadioBand& found, const MasterBandEntry& entry);
    // The all-zero band a clone uses when no radio band of the sensor contains it.
    explicit SensorRadioBand(SensorSarn& session);

    MonitoredBand* beginMonitoring(SarnMonBandRequest* request) override;

    BandDefaults defaults() const;
    bool contains(std::uint32_t kHz) const { return leftKHz <= kHz && kHz <= rightKHz; }

    SensorSarn& session;
    bool fiveGHz = false;
    bool lowBand = false;
    std::optional<MasterBandEntry> masterEntry;  // set on a clone
};

}  // namespace sarn::detail
