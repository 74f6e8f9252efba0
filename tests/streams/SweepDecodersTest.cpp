// Hardware FFT, PVF, PVT and snapshot messages.

#include "streams/MessageBuilder.h"

#include "streams/decode/Decoders.h"
#include "wire/MessageTypes.h"

#include <gtest/gtest.h>

namespace sarn::detail {
namespace {

using test::MessageBuilder;

// Checks the decoders whose messages carry a block of samples: hardware FFT bytes, PVF and PVT
// sweeps of signed 16-bit points, and raw snapshots. The message supplies the samples and their
// offset in byte 16, while sub-type, frequencies, resolution and trigger settings come from the
// DecodeInput of the stream. fftMessage and sweepMessage build the valid layouts. An FFT message
// may be empty, but a sweep without a single whole point is refused.
constexpr std::uint8_t DATA_OFFSET = 18;

// The offset argument changes only byte 16; the data itself stays at 18, so a wrong offset can be
// announced over the same bytes.
std::vector<std::uint8_t> fftMessage(std::initializer_list<std::uint8_t> data, std::uint8_t offset = DATA_OFFSET) {
    return MessageBuilder(msg::HWFFT_DATA, DATA_OFFSET + data.size()).u8(16, offset).bytes(DATA_OFFSET, data).build();
}

TEST(HwFftDecoder, CopiesTheDataAndStreamParameters) {
    DecodeInput input;
    input.hwFftSubType = sarn::HWFFT_SUBTYPE_0;
    input.hwParamA = 0x11223344;
    input.hwParamB = 7;
    const auto message = fftMessage({200, 10, 0, 255});

    const auto fft = decodeHwFft(input, message);
    ASSERT_TRUE(fft);
    EXPECT_EQ(dynamic_cast<HwFftHDData*>(fft.get()), nullptr);
    EXPECT_EQ(fft->count, 4u);
    EXPECT_EQ(fft->data, (std::vector<std::uint8_t>{200, 10, 0, 255}));
    EXPECT_EQ(fft->hwParamA, 0x11223344u);
    EXPECT_EQ(fft->hwParamB, 7u);
    EXPECT_FLOAT_EQ(fft->getRTFFTData(0), 100.0f);  // sub-type 0: unsigned byte / 2
}

TEST(HwFftDecoder, SignedSubTypeKeepsBytesAsDbm) {
    DecodeInput input;
    input.hwFftSubType = sarn::HWFFT_SUBTYPE_1;
    const auto fft = decodeHwFft(input, fftMessage({0xC8}));
    ASSERT_TRUE(fft);
    EXPECT_EQ(fft->subType, sarn::HWFFT_SUBTYPE_1);
    // 0xC8 is 200 unsigned and -56 as a signed byte, and this sub-type does not halve it.
    EXPECT_FLOAT_EQ(fft->getRTFFTData(0), -56.0f);
}

TEST(HwFftDecoder, HighDefinitionSubTypesCarryTwelveBitPoints) {
    // Points 0x400, 0x300, 0x800, 0x010: p / 16 - 48 dBm for the positive ones.
    const auto message = fftMessage({0x40, 0x03, 0x00, 0x80, 0x00, 0x10, 0xAA});
    // Two points share three bytes, high bits first: 40 03 00 splits into 0x400 and 0x300. 0x400
    // is 1024 / 16 - 48 = 16 dBm. 0x800 has the sign bit set and counts as -2048, so it gives -128
    // - 48 = -176 dBm.
    for (auto subType : {sarn::HWFFT_HD_SUBTYPE_3, sarn::HWFFT_HD_SUBTYPE_4}) {
        DecodeInput input;
        input.hwFftSubType = subType;
        const auto fft = decodeHwFft(input, message);
        ASSERT_TRUE(fft);
        const auto* hd = dynamic_cast<HwFftHDData*>(fft.get());
        ASSERT_NE(hd, nullptr);
        EXPECT_EQ(hd->count, 4u);  // 7 bytes: (2 * 7) / 3
        // Four points fill six bytes; the seventh, 0xAA, is half of a point pair's remainder and
        // belongs to no point.
        EXPECT_EQ(hd->getSize(), 6u);
        EXPECT_FLOAT_EQ(hd->getRTFFTData(0), 16.0f);
        EXPECT_FLOAT_EQ(hd->getRTFFTData(1), 0.0f);
        EXPECT_FLOAT_EQ(hd->getRTFFTData(2), -176.0f);  // the top bit makes the point negative
        EXPECT_FLOAT_EQ(hd->getRTFFTData(3), -47.0f);
    }
}

TEST(HwFftDecoder, RefusesMessagesThatDoNotHoldTheirData) {
    DecodeInput input;
    EXPECT_FALSE(decodeHwFft(input, MessageBuilder(msg::HWFFT_DATA, 17).build()));
    EXPECT_FALSE(decodeHwFft(input, fftMessage({1, 2}, 21)));  // offset past the end

    // An offset equal to the length is valid here and gives zero points, unlike in the sweep
    // decoders.
    const auto empty = decodeHwFft(input, fftMessage({}, 18));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->count, 0u);
}

constexpr std::uint8_t SWEEP_OFFSET = 20;

// Byte 17 holds the value that the PVF case expects back as sweepValue. Extra bytes stay zero
// behind the last point.
std::vector<std::uint8_t> sweepMessage(std::uint16_t type, std::initializer_list<std::int16_t> points,
                                       std::size_t extraBytes = 0) {
    MessageBuilder builder(type, SWEEP_OFFSET + 2 * points.size() + extraBytes);
    builder.u8(16, SWEEP_OFFSET).u8(17, 9);
    std::size_t offset = SWEEP_OFFSET;
    for (std::int16_t point : points) {
        // The cast keeps the two's complement bits, so -128 goes out as 0xFF80.
        builder.u16(offset, static_cast<std::uint16_t>(point));
        offset += 2;
    }
    return builder.build();
}

TEST(PvfDecoder, ScalesPointsToDbmAndTakesTheSweepFromTheStream) {
    DecodeInput input;
    input.radioUsage = 3.0f;
    input.centerKHz = 2437000;
    input.spanKHz = 20000;
    // A trailing odd byte is not a point.
    const auto pvf = decodePvf(input, sweepMessage(msg::PVF_DATA, {-128, 256, -12800}, 1));
    ASSERT_TRUE(pvf);
    EXPECT_EQ(pvf->count, 3u);
    // Points are in 1/128 dBm: -12800 / 128 = -100.
    EXPECT_EQ(pvf->points, (std::vector<float>{-1.0f, 2.0f, -100.0f}));
    EXPECT_FLOAT_EQ(pvf->sweepValue, 9.0f);
    EXPECT_FLOAT_EQ(pvf->radioUsage, 3.0f);
    EXPECT_EQ(pvf->centerKHz, 2437000u);
    EXPECT_EQ(pvf->spanKHz, 20000u);
}

// The name becomes part of the test's name, so googletest allows only letters, digits and
// underscores in it, and it must be unique within the suite.
struct SweepLayoutCase {
    const char* name;
    std::size_t length;
    std::uint8_t offset;
};

class SweepLayout : public testing::TestWithParam<SweepLayoutCase> {};

TEST_P(SweepLayout, IsRefusedByPvfAndPvt) {
    const auto& layout = GetParam();
    const auto message = MessageBuilder(msg::PVF_DATA, layout.length).u8(16, layout.offset).build();
    EXPECT_FALSE(decodePvf(DecodeInput{}, message));
    EXPECT_FALSE(decodePvt(DecodeInput{}, message));
}

// OnlyHalfAPoint starts at 23 of 24 bytes and leaves one byte for a two-byte point. TooShort has a
// non-zero offset inside the message, so it is the length of 19 that fails it.
INSTANTIATE_TEST_SUITE_P(Malformed, SweepLayout,
                         testing::Values(SweepLayoutCase{"TooShort", 19, 16}, SweepLayoutCase{"ZeroOffset", 24, 0},
                                         SweepLayoutCase{"OffsetAtEnd", 24, 24},
                                         SweepLayoutCase{"OnlyHalfAPoint", 24, 23},
                                         SweepLayoutCase{"OffsetPastEnd", 24, 200}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PvtDecoder, AddsResolutionAndVideoTrigger) {
    struct Case {
        std::uint8_t gated;
        sarn::TriggerMode mode;
        std::uint8_t videoTriggered;
    };
    // videoTriggered needs both the gated flag and the VIDEO mode; each of the last two cases
    // takes one of them away.
    for (const Case& c : {Case{1, sarn::VIDEO, 1}, Case{1, sarn::NO_TRIGGER, 0}, Case{0, sarn::VIDEO, 0}}) {
        DecodeInput input;
        input.gated = c.gated;
        input.triggerMode = c.mode;
        input.resolutionHz = 312500;
        input.centerKHz = 5180000;
        const auto pvt = decodePvt(input, sweepMessage(msg::PVT_DATA, {-6400, 0}));
        ASSERT_TRUE(pvt);
        EXPECT_EQ(pvt->videoTriggered, c.videoTriggered);
        EXPECT_EQ(pvt->resolutionHz, 312500u);
        EXPECT_EQ(pvt->centerKHz, 5180000u);
        EXPECT_EQ(pvt->points, (std::vector<float>{-50.0f, 0.0f}));
    }
}

// The overflow flag is the top bit of byte 8. 0x7F sets every other bit there and must still give
// 0, so a plain non-zero test would fail. The bytes are kept with their header, and 37 is the
// shortest length accepted, as the refused 36-byte message shows.
TEST(SnapshotDecoder, KeepsTheWholeMessageAndItsOverflowBit) {
    DecodeInput input;
    const auto message = MessageBuilder(msg::SNAPSHOT_DATA, 37).u8(8, 0x81).u8(36, 0x5A).build();
    const auto snapshot = decodeSnapshot(input, message);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->size, 37u);
    EXPECT_EQ(snapshot->bytes, message);
    EXPECT_EQ(snapshot->overflow, 1);

    const auto clear = decodeSnapshot(input, MessageBuilder(msg::SNAPSHOT_DATA, 40).u8(8, 0x7F).build());
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->overflow, 0);

    EXPECT_FALSE(decodeSnapshot(input, MessageBuilder(msg::SNAPSHOT_DATA, 36).build()));
}

}  // namespace
}  // namespace sarn::detail
