// AQ (duty cycle) messages: up to seven measurements, each a whole-band value followed by
// one value per channel of the stream, laid out back to back in measurement order.

#include "streams/decode/Decoders.h"
#include "streams/decode/NewMessage.h"
#include "streams/decode/Payload.h"

#include <cstddef>

namespace sarn::detail {
namespace {

// Decodes an AQ message in two passes over the accepted mask: the first works out where each
// measurement starts and checks its length, the second reads the values into the record. The mask
// decides which measurements are present and the channel map how many values each one has, so both
// must match what the sensor used to lay out the message.
constexpr std::size_t AQ_MIN_LENGTH = 18;
constexpr std::size_t DATA_OFFSET_BYTE = 16;
constexpr unsigned MEASUREMENT_COUNT = 7;
constexpr float HALF_STEP = 0.5f;
constexpr float U16_FRACTION_SCALE = 256.0f;

enum class Encoding { SignedByte, HalfStepByte, U16Fraction, U16Count };

// The measurement's bit number in the mask fixes its encoding. Numbers 1 and 6 fall to the
// default, so a raw 640 there reads as 2.5.
constexpr Encoding encodingOf(unsigned k) {
    switch (k) {
    case 0:
    case 5:
        return Encoding::SignedByte;
    case 2:
        return Encoding::HalfStepByte;
    case 3:
    case 4:
        return Encoding::U16Count;
    default:
        return Encoding::U16Fraction;
    }
}

constexpr bool isByteValued(Encoding encoding) {
    return encoding == Encoding::SignedByte || encoding == Encoding::HalfStepByte;
}

// Counts go to asCount and the other encodings to asFloat, so a reader has to choose the member by
// measurement number. A half-step byte of 41 gives 20.5.
AqValue readValue(const Payload& payload, std::size_t offset, Encoding encoding) {
    AqValue value{};
    switch (encoding) {
    case Encoding::SignedByte:
        value.asFloat = payload.i8(offset);
        break;
    case Encoding::HalfStepByte:
        value.asFloat = payload.u8(offset) * HALF_STEP;
        break;
    case Encoding::U16Fraction:
        value.asFloat = payload.u16(offset) / U16_FRACTION_SCALE;
        break;
    case Encoding::U16Count:
        value.asCount = payload.u16(offset);
        break;
    }
    return value;
}

}  // namespace

StreamMsgPtr<SmcAqData> decodeAq(const DecodeInput& input, std::span<const std::uint8_t> message) {
    const Payload payload(message);
    if (payload.size() < AQ_MIN_LENGTH)
        return nullptr;
    const std::size_t dataOffset = payload.u8(DATA_OFFSET_BYTE);
    if (dataOffset == 0)
        return nullptr;

    const std::size_t channelCount = input.channels ? input.channels->entries.size() : 0;
    // The extra one is the whole-band value, which is there even without channels.
    const std::size_t valuesPerMeasurement = channelCount + 1;

    // Find where each present measurement starts and check the message holds it all
    // before anything is allocated.
    std::size_t starts[MEASUREMENT_COUNT] = {};
    std::size_t offset = dataOffset;
    for (unsigned k = 0; k < MEASUREMENT_COUNT; ++k) {
        if (!(input.aqAcceptedMask & (1u << k)))
            continue;
        const Encoding encoding = encodingOf(k);
        const std::size_t width = isByteValued(encoding) ? 1 : 2;
        // Two-byte values start at an even offset from the message start. With measurements 0 and
        // 1, two channels and data at 20, measurement 0 fills 20 to 22, and measurement 1 skips 23
        // and fills 24 to 29.
        if (width == 2)
            offset += offset & 1;
        starts[k] = offset;
        if (!payload.holds(offset, valuesPerMeasurement * width))
            return nullptr;
        offset += valuesPerMeasurement * width;
    }

    auto aq = newMessage<SmcAqData>(input.request);
    aq->leftKHz = input.leftKHz;
    aq->rightKHz = input.rightKHz;
    aq->count = static_cast<std::uint32_t>(channelCount);
    aq->channels.resize(channelCount);
    for (std::size_t c = 0; c < channelCount; ++c) {
        const ChannelEntry& channel = input.channels->entries[c];
        aq->channels[c].id = channel.id;
        aq->channels[c].centerKHz = channel.centerKHz;
        aq->channels[c].halfWidthKHz = channel.halfWidthKHz;
    }
    // Must use the same mask test and widths as the first pass, whose bounds check covers these
    // reads. Channel c sits at index c + 1, after the band value.
    for (unsigned k = 0; k < MEASUREMENT_COUNT; ++k) {
        if (!(input.aqAcceptedMask & (1u << k)))
            continue;
        aq->measured[k] = 1;
        const Encoding encoding = encodingOf(k);
        const std::size_t width = isByteValued(encoding) ? 1 : 2;
        aq->bandValue[k] = readValue(payload, starts[k], encoding);
        for (std::size_t c = 0; c < channelCount; ++c)
            aq->channels[c].values[k] = readValue(payload, starts[k] + (c + 1) * width, encoding);
    }
    return aq;
}

}  // namespace sarn::detail
