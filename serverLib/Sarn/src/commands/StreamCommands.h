#pragma once
// Commands that open and arm the sensor's streams: HwFFT, AQ, PVF, PVT, Geiger counter and
// snapshot buffer.

#include "commands/FrequencyRange.h"
#include "commands/ReplyCommand.h"

#include <Sarn/SarnTypes.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sarn::detail {

struct HwFftOpenParams {
    std::uint32_t bandId = 0;
    std::uint32_t streamId = 0;
    std::uint32_t centerKHz = 0;  // of the monitored band
    std::uint32_t spanKHz = 0;
    std::uint8_t subType = 0;
    std::uint8_t hwFftByte = 0;  // configuration
};

// HwFFT. The reply's values go into every message of the stream.
class HwFftOpenCmd : public ReplyCommand {
public:
    explicit HwFftOpenCmd(const HwFftOpenParams& params);
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;

    std::uint16_t replyWord = 0;  // u16 at 6
    std::uint32_t hwParamA = 0;
    std::uint32_t hwParamB = 0;
};

struct AqOpenParams {
    std::uint32_t bandId = 0;
    std::uint32_t streamId = 0;
    std::uint32_t measureMask = 0;
    std::uint8_t bandByte = 0;  // of the monitored band
    std::uint8_t aqByte = 0;    // configuration
    std::uint16_t aqLevel = 0;  // configuration, by band class
};

// AQ. ranges: the overall range first, then one per channel (planAqRanges); at most
// MAX_RANGES are sent.
class AqOpenCmd : public ReplyCommand {
public:
    static constexpr std::size_t MAX_RANGES = 255;
    AqOpenCmd(const AqOpenParams& params, const std::vector<FrequencyRange>& ranges);
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;

    std::uint32_t acceptedMask = 0;
};

class GeigerOpenCmd : public SensorCommand {
public:
    GeigerOpenCmd(std::uint32_t streamId, std::uint32_t targetId);
};

struct SnapshotBufferParams {
    std::uint32_t streamId = 0;
    std::uint32_t snapParam = 0;  // centre frequency, kHz
    std::uint32_t sweepUsecs = 0;
    std::uint8_t snapByte = 0;  // reference amplitude
    sarn::TriggerMode triggerMode = sarn::NO_TRIGGER;
    std::uint8_t antenna = 0;
    float triggerValue = 0.0f;  // sent * 128
    std::uint32_t snapWord = 0;  // trigger delay, microseconds
};

// SnapshotBuffer. Its reply carries nothing beyond the status.
class SnapshotBufferCmd : public SensorCommand {
public:
    explicit SnapshotBufferCmd(const SnapshotBufferParams& params);
    void parseResponse(CommandContext&, const std::uint8_t*, std::size_t) override {}
};

struct PvfOpenParams {
    std::uint32_t streamId = 0;
    std::uint32_t centerKHz = 0;
    std::uint32_t spanKHz = 0;
    std::uint32_t bandUpdateMs = 0;  // of the monitored band
    std::uint16_t nPoints = 0;
    std::uint8_t pvfByte = 0;  // configuration
    std::int8_t referenceAmplitude = 0;
    std::uint16_t level = 0;  // configuration pvfLevel, or pvfLevelAlt when the request asks for it
    bool pvfFlagA = false;
    bool pvfFlagB = false;
    bool sweepMode = false;
    float pvfValue = 0.0f;  // sent * 128 as a 16-bit value
    std::uint8_t antenna = 0;
};

// PVF. The reply holds the granted centre, span and point count.
class PvfOpenCmd : public ReplyCommand {
public:
    explicit PvfOpenCmd(const PvfOpenParams& params);
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;

    std::uint8_t radioUsage = 0;
    std::uint32_t centerKHz = 0;
    std::uint32_t spanKHz = 0;
    std::uint16_t nPoints = 0;
};

struct PvtOpenParams {
    std::uint32_t streamId = 0;
    std::uint32_t centerKHz = 0;
    std::uint32_t sweepUsecs = 0;
    std::uint32_t bandUpdateMs = 0;  // of the monitored band
    std::uint32_t resolutionHz = 0;
    std::uint16_t nPoints = 0;
    std::uint8_t pvtByte = 0;  // configuration
    std::int8_t referenceAmplitude = 0;
    std::uint16_t pvtLevel = 0;  // configuration
    bool gated = false;
    sarn::TriggerMode triggerMode = sarn::NO_TRIGGER;
    float triggerValue = 0.0f;  // sent * 128
    std::uint32_t pvtParam = 0;
    std::uint8_t antenna = 0;
};

// PVT. The reply holds the granted centre, resolution and point count.
class PvtOpenCmd : public ReplyCommand {
public:
    explicit PvtOpenCmd(const PvtOpenParams& params);
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;

    std::uint8_t radioUsage = 0;
    std::uint32_t centerKHz = 0;
    std::uint32_t resolutionHz = 0;
    std::uint16_t nPoints = 0;
};

// ArmStream: resumes a PVF or PVT stream.
class SmcArmCmd : public SensorCommand {
public:
    explicit SmcArmCmd(std::uint32_t streamId);
};

// A trigger or sweep value as the sensor takes it: value * 128, truncated toward zero and
// held to the 32-bit range (NaN gives 0).
std::int32_t scaledBy128(float value);

}  // namespace sarn::detail
