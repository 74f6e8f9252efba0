#pragma once
// Radio and monitored band commands: the sensor's radio bands, monitoring a band, closing a
// band or stream, antenna selection and the external-antenna test.

#include "commands/ReplyCommand.h"

#include <cstddef>
#include <cstdint>

namespace sarn::detail {

// RadioInfo. The reply replaces the session's radio bands and sets the hardware version.
class RadioQueryCmd : public ReplyCommand {
public:
    RadioQueryCmd();
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;
};

struct MonBandParams {
    std::uint32_t bandId = 0;
    std::uint32_t leftKHz = 0;  // sent as centre (left + right) / 2 and span right - left
    std::uint32_t rightKHz = 0;
    std::uint32_t resolutionLimit = 0;  // of the radio band
    std::uint32_t bandWord = 0;
    std::uint32_t updateMs = 0;
    std::uint32_t dwellMs = 0;
    std::uint8_t bandParam = 0;
    bool active = true;
    std::uint32_t radioKind = 0;  // of the radio band; kind 2 takes other flags
    std::uint8_t antenna = 0;
};

// MonitorBand. A reply that names the band opens it with the granted values and logs the
// "Monitoring Radio Band" line; the band logs the dwell line that follows.
class MonBandCmd : public ReplyCommand {
public:
    explicit MonBandCmd(const MonBandParams& params);
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;

    std::uint32_t bandId;
    bool opened = false;  // the reply named this band
    std::uint32_t leftKHz = 0;
    std::uint32_t rightKHz = 0;
    std::uint32_t dwellMs = 0;
    std::uint32_t numPoints = 0;
    std::uint32_t resBWHz = 0;
    std::uint32_t radioUsage = 0;
};

// CloseStream of a band or stream id. The reply goes to the session's closed-streams handling.
class SmcCloseCmd : public SensorCommand {
public:
    explicit SmcCloseCmd(std::uint32_t id);
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;

    std::uint32_t id;
};

// SetAntenna of a band, or of the whole sensor with id 0.
class SetSmcAntCmd : public SensorCommand {
public:
    SetSmcAntCmd(std::uint32_t bandId, std::uint8_t antenna);
};

// TestAntenna. The reply's delta tells whether the external antenna is connected; a
// disconnected one is notified to the command's target.
class TestSmcAntCmd : public ReplyCommand {
public:
    static constexpr std::int16_t NO_SIGNAL = 0x7FFF;
    static constexpr std::int16_t DISCONNECTED_BELOW = -1280;

    explicit TestSmcAntCmd(SarnCallback* notifyTarget = nullptr);
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;

    std::int16_t delta = 0;
};

}  // namespace sarn::detail
