/*
 * Builds the Wi-Fi request messages and decodes their replies. Each constructor fixes the message
 * length first, from the capped channel count, and then writes big-endian fields into the body at
 * fixed offsets. protoMonitorParams and wifiDetectCentres prepare input for the monitor and
 * detection commands. The reply parsers check the length before they touch a byte and call
 * rejectReply on a malformed message; accepted data goes to the CommandContext.
 */
#include "commands/WifiCommands.h"

#include "wire/ByteOrder.h"
#include "wire/CommandContext.h"
#include "wire/MessageTypes.h"

#include <algorithm>

namespace sarn::detail {

using wire::putBe16;
using wire::putBe32;

namespace {

constexpr std::uint16_t NIC_KIND_1 = 1;
constexpr std::uint32_t VSP_SHORT_PERIOD = 0x01010000;
constexpr std::uint16_t MIN_OLD_RECORD_PERIOD = 5;

constexpr std::uint8_t MONITOR_BYTE6 = 0xE0;
constexpr std::uint16_t MONITOR_LIST_OFFSET = 18;

constexpr std::uint16_t DETECT_LIST_OFFSET = 8;
constexpr std::uint8_t DETECT_FLAG_A = 0x80;
constexpr std::uint8_t DETECT_FLAG_PERIOD = 0x40;

constexpr std::size_t CAPS_REPLY_MIN = 7;

// APList reply: entry offset at 6, entry size at 8.
constexpr std::size_t AP_LIST_HEADER = 9;

}  // namespace

// A record period in the request wins over the session's. Only NIC kind 1 looks at wifiParam;
// other kinds take word10 and byte12 from their own configuration fields.
PrtMntrParams protoMonitorParams(const SarnVSPConfigParams& config, std::uint16_t nicKind,
                                 std::uint16_t requestRecordPeriod, std::uint16_t wifiParam,
                                 std::uint16_t sessionRecordPeriod, std::uint32_t vspVersion) {
    PrtMntrParams p;
    p.recordPeriod = requestRecordPeriod != 0 ? requestRecordPeriod : sessionRecordPeriod;
    p.monWordA = config.monWordA;
    p.monByteB = config.monByteB;
    p.monByteC = config.monByteC;
    if (nicKind == NIC_KIND_1) {
        // A given wifiParam overrides the configuration. With wifiParam 0 and a request period of
        // 10, word10 becomes monWordD; with both 0 it becomes monWordC.
        if (wifiParam != 0)
            p.word10 = wifiParam;
        else
            p.word10 = requestRecordPeriod == 0 ? config.monWordC : config.monWordD;
        p.byte12 = config.monByteD;
    } else {
        p.word10 = config.monWordB;
        p.byte12 = config.monByteA;
        // The floor applies to the period from either source: on a version below 0x01010000 a
        // period of 2, or of 0, is sent as 5.
        if (vspVersion < VSP_SHORT_PERIOD && p.recordPeriod < MIN_OLD_RECORD_PERIOD)
            p.recordPeriod = MIN_OLD_RECORD_PERIOD;
    }
    return p;
}

// The length is 18 bytes plus two per channel, so three channels give 24. The cap must match the
// one in the body, or the list would not fit the message.
PrtMntrCmd::PrtMntrCmd(const PrtMntrParams& params, const std::vector<std::uint32_t>& channelCentresKHz)
    : ReplyCommand(msg::PROTO_MONITOR,
                   static_cast<std::uint16_t>(MONITOR_LIST_OFFSET + 2 * std::min(channelCentresKHz.size(), MAX_CHANNELS))) {
    const std::size_t count = std::min(channelCentresKHz.size(), MAX_CHANNELS);
    if (count == 0)
        return;
    std::uint8_t* b = body();
    putBe16(b + 4, params.recordPeriod);
    b[6] = MONITOR_BYTE6;
    putBe16(b + 8, params.monWordA);
    putBe16(b + 10, params.word10);
    b[12] = params.byte12;
    b[13] = params.monByteB;
    b[14] = params.monByteC;
    // The cap of 255 is what lets the count fit this single byte.
    b[15] = static_cast<std::uint8_t>(count);
    putBe16(b + 16, MONITOR_LIST_OFFSET);
    // Centres go out in whole MHz here, so 2412000 kHz is sent as 2412; Prt1OpenCmd sends kHz in
    // four bytes instead.
    for (std::size_t i = 0; i < count; ++i)
        putBe16(b + MONITOR_LIST_OFFSET + 2 * i, static_cast<std::uint16_t>(channelCentresKHz[i] / 1000));
}

void PrtMntrCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    if (length < CAPS_REPLY_MIN) {
        rejectReply(context);
        return;
    }
    context.setWifiCaps(message[6]);
}

std::vector<std::uint32_t> wifiDetectCentres(const std::vector<ChannelEntry>& channels,
                                             const std::vector<FrequencyRange>& radioBands) {
    std::vector<std::uint32_t> centres;
    for (const ChannelEntry& channel : channels) {
        // Both band edges count as inside. A channel covered by two overlapping bands is still
        // added once, and an empty band list gives no centres.
        const bool inBand = std::any_of(radioBands.begin(), radioBands.end(), [&](const FrequencyRange& band) {
            return band.lowKHz <= channel.centerKHz && channel.centerKHz <= band.highKHz;
        });
        if (inBand)
            centres.push_back(channel.centerKHz);
    }
    return centres;
}

Prt1OpenCmd::Prt1OpenCmd(const std::vector<std::uint32_t>& channelCentresKHz, bool wifiFlagA, bool hasRecordPeriod)
    : SensorCommand(msg::WIFI802_DETECT,
                    static_cast<std::uint16_t>(DETECT_LIST_OFFSET + 4 * std::min(channelCentresKHz.size(), MAX_CHANNELS))) {
    const std::size_t count = std::min(channelCentresKHz.size(), MAX_CHANNELS);
    std::uint8_t* b = body();
    // The list offset is 0 when there is no list to point at.
    putBe16(b + 4, count != 0 ? DETECT_LIST_OFFSET : 0);
    b[6] = static_cast<std::uint8_t>(count);
    b[7] = static_cast<std::uint8_t>((wifiFlagA ? DETECT_FLAG_A : 0) | (hasRecordPeriod ? DETECT_FLAG_PERIOD : 0));
    for (std::size_t i = 0; i < count; ++i)
        putBe32(b + DETECT_LIST_OFFSET + 4 * i, channelCentresKHz[i]);
}

ApListCmd::ApListCmd() : ReplyCommand(msg::AP_LIST, 4) {}

void ApListCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    if (length < AP_LIST_HEADER) {
        rejectReply(context);
        return;
    }
    const std::size_t offset = message[6];
    const std::size_t entrySize = message[8];
    // The minimum entry size also keeps the loop below from stepping by zero. An offset equal to
    // length is accepted and means an empty list.
    if (entrySize < MIN_ENTRY_SIZE || offset < AP_LIST_HEADER || offset > length) {
        rejectReply(context);
        return;
    }
    // Trailing bytes too few for a whole entry are ignored. With offset 10, entry size 48 and
    // length 110, entries start at 10 and 58.
    for (std::size_t at = offset; fits(length, at, entrySize); at += entrySize)
        context.dispatchStreamMessage(message + at, entrySize);
}

}  // namespace sarn::detail
