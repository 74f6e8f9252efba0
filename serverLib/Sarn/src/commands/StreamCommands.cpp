/*
 * Builds the requests that open and arm streams, and reads the values the sensor grants. Each
 * constructor gives the base the message type and full length, then writes its parameters
 * big-endian at fixed offsets from byte 4 on. The parsers check a minimum length before the first
 * read; a shorter reply goes to rejectReply and leaves the result fields as they were. Float
 * parameters go through scaledBy128 before they are written.
 */
#include "commands/StreamCommands.h"

#include "wire/ByteOrder.h"
#include "wire/MessageTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sarn::detail {

using wire::be16;
using wire::be32;
using wire::putBe16;
using wire::putBe32;

namespace {

constexpr std::size_t HWFFT_REPLY_MIN = 20;
constexpr std::size_t AQ_REPLY_MIN = 16;
constexpr std::size_t SWEEP_REPLY_MIN = 22;  // PVF and PVT: granted points end at 21

constexpr std::uint16_t AQ_RANGES_OFFSET = 28;
constexpr std::size_t AQ_RANGE_SIZE = 8;

constexpr std::uint8_t PVF_FLAG_A = 0x20;
constexpr std::uint8_t PVF_FLAG_B = 0x80;
constexpr std::uint8_t PVT_GATED = 0x80;

// Applies the same cap as the constructor's loop, so the length always covers exactly the ranges
// written. The largest message is 28 + 8 * 255 = 2068 bytes.
std::uint16_t aqLength(std::size_t ranges) {
    return static_cast<std::uint16_t>(AQ_RANGES_OFFSET + AQ_RANGE_SIZE * std::min(ranges, AqOpenCmd::MAX_RANGES));
}

}  // namespace

std::int32_t scaledBy128(float value) {
    // A double holds both 32-bit limits exactly, which a float cannot. 1.5 gives 192, and -0.3
    // gives -38.4, cut to -38.
    const double scaled = static_cast<double>(value) * 128.0;
    // NaN compares false with both limits, so the clamp would pass it on to the integer cast,
    // where the result is undefined.
    if (std::isnan(scaled))
        return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(scaled, lowest, highest));
}

HwFftOpenCmd::HwFftOpenCmd(const HwFftOpenParams& params) : ReplyCommand(msg::HW_FFT, 24) {
    std::uint8_t* b = body();
    putBe32(b + 4, params.bandId);
    putBe32(b + 8, params.streamId);
    putBe32(b + 12, params.centerKHz);
    putBe32(b + 16, params.spanKHz);
    b[20] = params.subType;
    b[21] = params.hwFftByte;
}

void HwFftOpenCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    if (length < HWFFT_REPLY_MIN) {
        rejectReply(context);
        return;
    }
    replyWord = be16(message + 6);
    hwParamA = be32(message + 12);
    hwParamB = be32(message + 16);
}

AqOpenCmd::AqOpenCmd(const AqOpenParams& params, const std::vector<FrequencyRange>& ranges)
    : ReplyCommand(msg::AQ, aqLength(ranges.size())) {
    // Ranges past the cap are dropped without notice; the cap also keeps the count within its
    // single byte at 24.
    const std::size_t count = std::min(ranges.size(), MAX_RANGES);
    std::uint8_t* b = body();
    putBe32(b + 4, params.bandId);
    putBe32(b + 8, params.streamId);
    putBe32(b + 12, params.measureMask);
    b[16] = params.bandByte;
    b[17] = params.aqByte;
    putBe16(b + 18, params.aqLevel);
    // Tells the sensor where the ranges start. Range i lies at 28 + 8 * i, so the second has its
    // low edge at 36 and its high edge at 40.
    putBe16(b + 22, AQ_RANGES_OFFSET);
    b[24] = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        putBe32(b + AQ_RANGES_OFFSET + AQ_RANGE_SIZE * i, ranges[i].lowKHz);
        putBe32(b + AQ_RANGES_OFFSET + AQ_RANGE_SIZE * i + 4, ranges[i].highKHz);
    }
}

void AqOpenCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    if (length < AQ_REPLY_MIN) {
        rejectReply(context);
        return;
    }
    acceptedMask = be32(message + 12);
}

GeigerOpenCmd::GeigerOpenCmd(std::uint32_t streamId, std::uint32_t targetId)
    : SensorCommand(msg::GEIGER_COUNTER, 12) {
    putBe32(body() + 4, streamId);
    putBe32(body() + 8, targetId);
}

SnapshotBufferCmd::SnapshotBufferCmd(const SnapshotBufferParams& params) : SensorCommand(msg::SNAPSHOT_BUFFER, 28) {
    std::uint8_t* b = body();
    putBe32(b + 4, params.streamId);
    putBe32(b + 8, params.snapParam);
    putBe32(b + 12, params.sweepUsecs);
    b[16] = params.snapByte;
    b[17] = static_cast<std::uint8_t>(params.triggerMode);
    b[18] = params.antenna;
    // The cast keeps the two's complement bits: a trigger value of -2.0 becomes -256 and is sent
    // as 0xFFFFFF00.
    putBe32(b + 20, static_cast<std::uint32_t>(scaledBy128(params.triggerValue)));
    putBe32(b + 24, params.snapWord);
}

PvfOpenCmd::PvfOpenCmd(const PvfOpenParams& params) : ReplyCommand(msg::PVF, 40) {
    std::uint8_t* b = body();
    putBe32(b + 4, params.streamId);
    putBe32(b + 8, params.centerKHz);
    putBe32(b + 12, params.spanKHz);
    // Milliseconds go out as microseconds, 100 as 100000; the 32-bit product holds for up to
    // 4294967 ms.
    putBe32(b + 16, params.bandUpdateMs * 1000u);
    putBe16(b + 20, params.nPoints);
    b[22] = params.pvfByte;
    // A negative amplitude travels as its two's complement byte: -20 is sent as 0xEC.
    b[23] = static_cast<std::uint8_t>(params.referenceAmplitude);
    putBe16(b + 24, params.level);
    // Flag B wins when both are set, so the two bits are never sent together.
    b[26] = params.pvfFlagB ? PVF_FLAG_B : params.pvfFlagA ? PVF_FLAG_A : 0;
    b[27] = params.sweepMode ? 1 : 0;
    // Narrowing to 16 bits before the write leaves the upper half of the field zero: -1.0 becomes
    // -128 and is sent as 0x0000FF80, not sign-extended as the trigger values are.
    putBe32(b + 28, static_cast<std::uint16_t>(scaledBy128(params.pvfValue)));
    b[32] = params.antenna;
}

void PvfOpenCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    if (length < SWEEP_REPLY_MIN) {
        rejectReply(context);
        return;
    }
    radioUsage = message[6];
    centerKHz = be32(message + 12);
    spanKHz = be32(message + 16);
    nPoints = be16(message + 20);
}

PvtOpenCmd::PvtOpenCmd(const PvtOpenParams& params) : ReplyCommand(msg::PVT, 44) {
    std::uint8_t* b = body();
    putBe32(b + 4, params.streamId);
    putBe32(b + 8, params.centerKHz);
    putBe32(b + 12, params.sweepUsecs);
    putBe32(b + 16, params.bandUpdateMs * 1000u);
    putBe32(b + 20, params.resolutionHz);
    putBe16(b + 24, params.nPoints);
    b[26] = params.pvtByte;
    b[27] = static_cast<std::uint8_t>(params.referenceAmplitude);
    putBe16(b + 28, params.pvtLevel);
    b[30] = params.gated ? PVT_GATED : 0;
    // Only whether there is a trigger is sent here, while the snapshot command sends the mode
    // itself.
    b[31] = params.triggerMode != sarn::NO_TRIGGER ? 1 : 0;
    putBe32(b + 32, static_cast<std::uint32_t>(scaledBy128(params.triggerValue)));
    putBe32(b + 36, params.pvtParam);
    b[40] = params.antenna;
}

// Same layout as the PVF reply, except that the word at 16 is the resolution instead of the span.
void PvtOpenCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    if (length < SWEEP_REPLY_MIN) {
        rejectReply(context);
        return;
    }
    radioUsage = message[6];
    centerKHz = be32(message + 12);
    resolutionHz = be32(message + 16);
    nPoints = be16(message + 20);
}

SmcArmCmd::SmcArmCmd(std::uint32_t streamId) : SensorCommand(msg::ARM_STREAM, 8) { putBe32(body() + 4, streamId); }

}  // namespace sarn::detail
