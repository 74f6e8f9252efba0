/*
 * Checks how FFT messages turn their stored bytes into levels. Eight-bit messages hold one point
 * per byte, read as signed or unsigned depending on the subtype, while packed messages hold two
 * 12-bit points in three bytes. The tests set count and data directly, which also lets them
 * disagree, and then ask getRTFFTData for single points. A point outside the count or the data has
 * to read as 0.
 */
#include <Sarn/StreamMsg.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// count is what the message claims and may exceed the size of data; index is the point asked for.
struct EightBitCase {
    sarn::HwFftSubType subType;
    std::vector<std::uint8_t> data;
    std::uint32_t count;
    unsigned index;
    float expected;
};

class EightBitFft : public ::testing::TestWithParam<EightBitCase> {};

TEST_P(EightBitFft, ConvertsByteToLevel) {
    const EightBitCase& c = GetParam();
    HwFftData message(nullptr, 0, c.subType);
    message.data = c.data;
    message.count = c.count;
    EXPECT_FLOAT_EQ(message.getRTFFTData(c.index), c.expected);
}

// The byte 200 (0xC8) appears under two subtypes: unsigned it is 200 / 2 = 100.0, signed it is 200
// - 256 = -56.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EightBitFft,
    ::testing::Values(EightBitCase{sarn::HWFFT_SUBTYPE_0, {200}, 1, 0, 100.0f},  // unsigned half-dB steps
                      EightBitCase{sarn::HWFFT_SUBTYPE_0, {0, 255}, 2, 1, 127.5f},
                      EightBitCase{sarn::HWFFT_SUBTYPE_1, {0xC8}, 1, 0, -56.0f},  // signed dBm
                      EightBitCase{sarn::HWFFT_SUBTYPE_2, {0x7F}, 1, 0, 127.0f},
                      EightBitCase{sarn::HWFFT_SUBTYPE_1, {0x80}, 1, 0, -128.0f},
                      EightBitCase{sarn::HWFFT_SUBTYPE_0, {10, 20}, 2, 2, 0.0f},   // past the count
                      EightBitCase{sarn::HWFFT_SUBTYPE_0, {10, 20}, 9, 5, 0.0f},   // count larger than the data
                      EightBitCase{sarn::HWFFT_SUBTYPE_1, {}, 0, 0, 0.0f}));

// Two 12-bit points r0, r1 in three bytes: r0 >> 4, (r0 & 0xF) << 4 | r1 >> 8, r1 & 0xFF.
// A point is the signed 12-bit value / 16, less 48 dB.
const std::vector<std::uint8_t> PACKED = {0x30, 0x0C, 0x00,   // 0x300 -> 0.0, 0xC00 -> -112.0
                                          0x00, 0x87, 0xFF};  // 0x008 -> -47.5, 0x7FF -> 79.9375

struct PackedCase {
    std::uint32_t points;
    unsigned index;
    float expected;
};

class PackedFft : public ::testing::TestWithParam<PackedCase> {};

TEST_P(PackedFft, UnpacksTwelveBitPoints) {
    const PackedCase& c = GetParam();
    HwFftHDData message(nullptr, 0, sarn::HWFFT_HD_SUBTYPE_3);
    // The count must be set first, since getSize computes the byte length from it: 4 points take 6
    // bytes, 3 take 5 and 2 take 3.
    message.count = c.points;
    message.data.assign(PACKED.begin(), PACKED.begin() + message.getSize());
    EXPECT_FLOAT_EQ(message.getRTFFTData(c.index), c.expected);
}

// For the highest value, 0x7FF is 2047, and 2047 / 16 - 48 = 79.9375. Index 4 of 4 and index 2 of
// 2 lie just past the count and give 0.
INSTANTIATE_TEST_SUITE_P(Cases, PackedFft,
                         ::testing::Values(PackedCase{4, 0, 0.0f}, PackedCase{4, 1, -112.0f}, PackedCase{4, 2, -47.5f},
                                           PackedCase{4, 3, 79.9375f},
                                           PackedCase{3, 2, -47.5f},  // an odd count ends in half a byte
                                           PackedCase{4, 4, 0.0f}, PackedCase{2, 2, 0.0f}));

// setCount takes a number of bytes and stores points, 300 * 2 / 3 = 200, and getSize goes the
// other way. With 3 points the 4.5 bytes are rounded up.
TEST(PackedFftSize, ThreeBytesHoldTwoPoints) {
    HwFftHDData message;
    message.setCount(300);
    EXPECT_EQ(message.count, 200u);
    EXPECT_EQ(message.getSize(), 300u);
    message.count = 3;
    EXPECT_EQ(message.getSize(), 5u);
}

// The six bytes hold points 0 to 3. Points 4 and 199 are within the claimed count, so only a check
// against the data itself can stop the read.
TEST(PackedFftBounds, PointsBeyondTheDataReadZero) {
    HwFftHDData message(nullptr, 0, sarn::HWFFT_HD_SUBTYPE_4);
    message.count = 200;  // claims 300 bytes
    message.data = PACKED;
    EXPECT_FLOAT_EQ(message.getRTFFTData(3), 79.9375f);
    EXPECT_FLOAT_EQ(message.getRTFFTData(4), 0.0f);
    EXPECT_FLOAT_EQ(message.getRTFFTData(199), 0.0f);
}

TEST(PackedFftBase, BasePointerReachesTheTwelveBitReader) {
    HwFftHDData packed;
    packed.count = 2;
    packed.data = {0x30, 0x0C, 0x00};
    const HwFftData& base = packed;
    // Read as eight-bit data, byte 1 would give a small positive level from 0x0C; -112 shows that
    // the call reaches the derived class.
    EXPECT_FLOAT_EQ(base.getRTFFTData(1), -112.0f);
}

}  // namespace
