#pragma once
// Wi-Fi commands: the sensor's NICs, the 802.11 monitor, 802.11 detection and the AP list.

#include "commands/FrequencyRange.h"
#include "commands/ReplyCommand.h"

#include <Sarn/SarnRecords.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sarn::detail {

// ProtoInfo. The reply replaces the session's Wi-Fi NIC list and NIC kind.
class PrtQueryCmd : public ReplyCommand {
public:
    PrtQueryCmd();
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;
};

// The ProtoMonitor fields that are not channels (see protoMonitorParams).
struct PrtMntrParams {
    std::uint16_t recordPeriod = 0;
    std::uint16_t monWordA = 0;
    std::uint16_t word10 = 0;
    std::uint8_t byte12 = 0;
    std::uint8_t monByteB = 0;
    std::uint8_t monByteC = 0;
};

// Fills the ProtoMonitor fields from the configuration for the sensor's NIC kind.
// requestRecordPeriod and wifiParam come from the 802.11 request (0 = not given);
// sessionRecordPeriod is the session's record period in effect.
PrtMntrParams protoMonitorParams(const SarnVSPConfigParams& config, std::uint16_t nicKind,
                                 std::uint16_t requestRecordPeriod, std::uint16_t wifiParam,
                                 std::uint16_t sessionRecordPeriod, std::uint32_t vspVersion);

// ProtoMonitor. With no channels the body stays zero (the monitor stops). At most
// MAX_CHANNELS channel centres are sent. The reply sets the session's Wi-Fi capability byte.
class PrtMntrCmd : public ReplyCommand {
public:
    static constexpr std::size_t MAX_CHANNELS = 255;
    PrtMntrCmd(const PrtMntrParams& params, const std::vector<std::uint32_t>& channelCentresKHz);
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;
};

// The centres, in map order, of the channels that lie in one of the sensor's radio bands
// (left <= centre <= right): the channel list of a Wifi802Detect.
std::vector<std::uint32_t> wifiDetectCentres(const std::vector<ChannelEntry>& channels,
                                             const std::vector<FrequencyRange>& radioBands);

// Wifi802Detect. At most MAX_CHANNELS channel centres are sent.
class Prt1OpenCmd : public SensorCommand {
public:
    static constexpr std::size_t MAX_CHANNELS = 255;
    Prt1OpenCmd(const std::vector<std::uint32_t>& channelCentresKHz, bool wifiFlagA, bool hasRecordPeriod);
};

// APList. Every entry of the reply goes to the stream dispatch as a BSSRecord.
class ApListCmd : public ReplyCommand {
public:
    static constexpr std::size_t MIN_ENTRY_SIZE = 48;  // what a BSSRecord needs
    ApListCmd();
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;
};

}  // namespace sarn::detail
