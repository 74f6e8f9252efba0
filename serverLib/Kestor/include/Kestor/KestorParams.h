#pragma once
// Parameter records the console passes in: sweeps, snapshot buffers, maps.

#include <Kestor/KestorTypes.h>

#include <cstdint>

class KESTOR_EXPORT TriggerParams {
public:
    std::uint8_t triggerOn = 0;
    float triggerValue = 0.0f;
    std::int64_t triggerParam = 0;
    std::uint8_t triggerKind = 0;
};

// Power versus frequency; frequencies in kHz (the request takes the low 32 bits).
class KESTOR_EXPORT SwPvfStreamParams {
public:
    int bandId = 0;
    std::int64_t centerKHz = 0;
    std::int64_t spanKHz = 0;
    std::uint32_t numPoints = 0;
    int referenceAmplitude = 0;  // low byte, signed
    int levelSelector = 0;       // 0 asks for the alternative level
    std::uint8_t optionFlag = 0;
    TriggerParams trigger;
    std::uint8_t flag = 0;
    int radioUsage = 0;  // sweep descriptions only
    int sweepValue = 0;  // sweep descriptions only
};

// Power versus time; each 64-bit member is used by its low 32 bits.
class KESTOR_EXPORT SwPvtStreamParams {
public:
    int bandId = 0;
    std::int64_t centerKHz = 0;
    std::int64_t sweepUsecs = 0;
    std::int64_t numPoints = 0;
    std::int64_t resolutionHz = 0;
    int referenceAmplitude = 0;  // low byte, signed
    TriggerParams trigger;
    std::uint8_t videoTriggered = 0;  // sweep descriptions only
    std::int64_t radioUsage = 0;      // sweep descriptions only
    std::int64_t sweepValue = 0;      // sweep descriptions only
};

class KESTOR_EXPORT SnapshotBufferParams {
public:
    std::uint32_t triggerMode = 0;  // 0 none, 1 RSSI, 2 classifier
    std::uint32_t snapshotCount = 0;
    std::uint64_t sweepUsecs = 0;
    std::int32_t referenceAmplitude = 0;
    std::uint32_t startCenterKHz = 0;
    std::uint32_t stopCenterKHz = 0;
    std::uint32_t stepKHz = 0;
    std::uint64_t requestWord = 0;  // low 32 bits go into the request's unused word
    float triggerValue = 0.0f;
    std::int32_t triggerDelayUsecs = 0;
    const char16_t* folder = nullptr;  // ends with a separator; file names are appended
    std::uint32_t unused = 0;
};

class KESTOR_EXPORT MapManagerParams {
public:
    double width = 0.0;   // map units
    double height = 0.0;  // map units
    std::uint8_t units = 0;  // 1 metres, 0 feet
    int modelType = 0;
};

class KESTOR_EXPORT HeatMapParam {
public:
    explicit HeatMapParam(kestor::HeatMapType type, std::uint64_t deviceId = 0) : type(type), deviceId(deviceId) {}
    HeatMapParam(const HeatMapParam&) = default;
    HeatMapParam& operator=(const HeatMapParam&) = default;

    kestor::HeatMapType type;
    std::uint64_t deviceId;
};

class KESTOR_EXPORT ProbabilityMapParam : public HeatMapParam {
public:
    explicit ProbabilityMapParam(std::uint64_t deviceId = 0) : HeatMapParam(kestor::PROBABILITY_MAP, deviceId) {}
};

class KESTOR_EXPORT SignalStrengthMapParam : public HeatMapParam {
public:
    explicit SignalStrengthMapParam(std::uint64_t deviceId = 0)
        : HeatMapParam(kestor::SIGNAL_STRENGTH_MAP, deviceId) {}
};

class KESTOR_EXPORT MapLocation {
public:
    double x = 0.0;
    double y = 0.0;
};
