// Band stream messages: hardware FFT, power vs frequency, power vs time, snapshot buffers.

#include "streams/decode/Decoders.h"
#include "streams/decode/NewMessage.h"
#include "streams/decode/Payload.h"

namespace sarn::detail {
namespace {

// This byte holds the distance from the message start to the data, so the data can begin no
// further in than byte 255.
constexpr std::size_t DATA_OFFSET_BYTE = 16;
constexpr std::size_t SWEEP_VALUE_BYTE = 17;
constexpr std::size_t HWFFT_MIN_LENGTH = 18;
constexpr std::size_t SWEEP_MIN_LENGTH = 20;
constexpr std::size_t SNAPSHOT_MIN_LENGTH = 37;
constexpr std::size_t SNAPSHOT_FLAGS_BYTE = 8;
constexpr float SWEEP_DBM_SCALE = 128.0f;

bool isHighDefinition(sarn::HwFftSubType subType) {
    return subType == sarn::HWFFT_HD_SUBTYPE_3 || subType == sarn::HWFFT_HD_SUBTYPE_4;
}

// The i16 points of a PVF or PVT message; false when the layout does not fit.
bool readSweepPoints(const Payload& payload, std::vector<float>& points, float& sweepValue) {
    // Must come before the reads of bytes 16 and 17, since u8 itself does not check the length.
    if (payload.size() < SWEEP_MIN_LENGTH)
        return false;
    const std::size_t offset = payload.u8(DATA_OFFSET_BYTE);
    if (offset == 0 || offset > payload.size())
        return false;
    // Integer division drops an odd last byte: 31 bytes with the data at 20 give (31 - 20) / 2 = 5
    // points. An offset equal to the length passes the check above but gives no points and is
    // refused below.
    const std::size_t count = (payload.size() - offset) / 2;
    if (count == 0)
        return false;
    points.resize(count);
    // Each raw value counts 1/128 of a unit, so -12800 becomes -100.0.
    for (std::size_t i = 0; i < count; ++i)
        points[i] = static_cast<float>(payload.i16(offset + 2 * i)) / SWEEP_DBM_SCALE;
    sweepValue = payload.u8(SWEEP_VALUE_BYTE);
    return true;
}

}  // namespace

StreamMsgPtr<HwFftData> decodeHwFft(const DecodeInput& input, std::span<const std::uint8_t> message) {
    const Payload payload(message);
    if (payload.size() < HWFFT_MIN_LENGTH)
        return nullptr;
    const std::size_t offset = payload.u8(DATA_OFFSET_BYTE);
    // An offset equal to the length is accepted here, unlike in readSweepPoints, and gives a
    // message with empty data and a count of 0.
    if (offset > payload.size())
        return nullptr;
    const std::size_t bytes = payload.size() - offset;

    // High-definition subtypes get the derived HwFftHDData, held through a base pointer. The cast
    // further down relies on this same test, so the two conditions must stay identical.
    StreamMsgPtr<HwFftData> fft = isHighDefinition(input.hwFftSubType)
                                      ? StreamMsgPtr<HwFftData>(newMessage<HwFftHDData>(input.request))
                                      : newMessage<HwFftData>(input.request);
    fft->subType = input.hwFftSubType;
    fft->hwParamA = input.hwParamA;
    fft->hwParamB = input.hwParamB;
    fft->data.assign(payload.at(offset), payload.at(offset) + bytes);
    const auto byteCount = static_cast<std::uint32_t>(bytes);
    if (isHighDefinition(input.hwFftSubType))
        static_cast<HwFftHDData&>(*fft).setCount(byteCount);
    else
        fft->count = byteCount;
    return fft;
}

StreamMsgPtr<PvfData> decodePvf(const DecodeInput& input, std::span<const std::uint8_t> message) {
    auto pvf = newMessage<PvfData>(input.request);
    // The points are written straight into the new record; when the layout does not fit, the
    // record is dropped and the caller gets null rather than a half-filled one.
    if (!readSweepPoints(Payload(message), pvf->points, pvf->sweepValue))
        return nullptr;
    pvf->count = static_cast<std::uint32_t>(pvf->points.size());
    // Radio usage, centre and span come from the stream's own input, as the message is read only
    // for its points and sweep value.
    pvf->radioUsage = input.radioUsage;
    pvf->centerKHz = input.centerKHz;
    pvf->spanKHz = input.spanKHz;
    return pvf;
}

StreamMsgPtr<PvtData> decodePvt(const DecodeInput& input, std::span<const std::uint8_t> message) {
    auto pvt = newMessage<PvtData>(input.request);
    if (!readSweepPoints(Payload(message), pvt->points, pvt->sweepValue))
        return nullptr;
    pvt->count = static_cast<std::uint32_t>(pvt->points.size());
    pvt->radioUsage = input.radioUsage;
    pvt->centerKHz = input.centerKHz;
    pvt->resolutionHz = input.resolutionHz;
    // Needs both a gated stream and the video trigger mode; either one alone gives 0.
    pvt->videoTriggered = (input.gated != 0 && input.triggerMode == sarn::VIDEO) ? 1 : 0;
    return pvt;
}

StreamMsgPtr<SnapshotBufferData> decodeSnapshot(const DecodeInput& input, std::span<const std::uint8_t> message) {
    if (message.size() < SNAPSHOT_MIN_LENGTH)
        return nullptr;
    auto snapshot = newMessage<SnapshotBufferData>(input.request);
    // Keeps the whole message, header included, so offsets into bytes are the same as offsets into
    // the message.
    snapshot->bytes.assign(message.begin(), message.end());
    snapshot->size = static_cast<std::uint32_t>(message.size());
    // Bit 7 of byte 8 marks the overflow; the other bits of that byte are not looked at here.
    snapshot->overflow = (message[SNAPSHOT_FLAGS_BYTE] & 0x80) ? 1 : 0;
    return snapshot;
}

}  // namespace sarn::detail
