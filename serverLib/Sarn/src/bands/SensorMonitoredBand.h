#pragma once
// A band being monitored: opened with MonitorBand (or at once when cloned on a slave), the
// factory of its HwFFT, PVF, PVT and AQ streams.

#include <Sarn/Sarn.h>

#include "session/StreamLink.h"

#include <mutex>

namespace sarn::detail {

class ApiGuard;
class SensorRadioBand;
class SensorSarn;

class SensorMonitoredBand final : public MonitoredBand, public StreamLink {
public:
    SensorMonitoredBand(SensorSarn& session, SensorRadioBand& radioBand, SarnMonBandRequest* request,
                        std::uint32_t id, sarn::AntennaSelect antenna);

    SarnStream* createStream(SarnStreamRequest* request) override;
    bool close() override;
    bool setAntenna(sarn::AntennaSelect antenna) override;
    sarn::AntennaSelect getAntenna() override { return antenna_; }

    // Sends MonitorBand (or takes a clone's entry); true when the band is open.
    bool open(ApiGuard& guard, std::uint32_t leftKHz, std::uint32_t rightKHz, std::uint32_t updateMs,
              std::uint32_t dwellMs);

    SensorSarn& session;
    SensorRadioBand& sensorBand;
    SarnMonBandRequest* request;

private:
    sarn::AntennaSelect antenna_;
};

// Shared by bands and by PVF/PVT streams: sends SetAntenna for id when the radio band has it.
bool selectAntenna(SensorSarn& session, ApiGuard& guard, const RadioBand& band, std::uint32_t id, bool open,
                   sarn::AntennaSelect current, sarn::AntennaSelect wanted);

}  // namespace sarn::detail
