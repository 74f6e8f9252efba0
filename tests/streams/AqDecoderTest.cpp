// AQ messages: measurement layout by mask, value scales and alignment.

#include "streams/MessageBuilder.h"

#include "streams/decode/Decoders.h"
#include "wire/MessageTypes.h"

#include <gtest/gtest.h>

namespace sarn::detail {
namespace {

using test::MessageBuilder;

// Feeds hand-laid AQ messages to decodeAq and checks where each measurement is read and how it is
// scaled. The mask and the channel map come from the DecodeInput, not from the message, so the
// same bytes mean different things under another mask. Each selected measurement holds one band
// value followed by one value per channel, and 16-bit measurements start on an even offset.
// aqInput supplies the stream side and mixedMessage the bytes, which the cases then shorten or
// read under a smaller mask.
const ChannelMap THREE_CHANNELS({{1, 2412000, 10000}, {6, 2437000, 10000}, {11, 2462000, 10000}});

// Mask 0x2F (measurements 0, 1, 2, 3, 5) over three channels, data from the odd offset 17:
//   0 (i8)  at 17-20;  1 (u16) aligned to 22-29;  2 (u8) at 30-33;  3 (u16) at 34-41;  5 (i8) at 42-45.
constexpr std::uint32_t MIXED_MASK = 0x2F;
constexpr std::size_t MIXED_LENGTH = 46;

// The header's length field stays 46 when the copy is cut, so the shortened cases test against the
// real buffer size.
std::vector<std::uint8_t> mixedMessage(std::size_t length = MIXED_LENGTH) {
    MessageBuilder builder(msg::AQ_DATA, MIXED_LENGTH);
    builder.u8(16, 17)
        .bytes(17, {0xF6, 0x01, 0x80, 0x7F})           // -10, 1, -128, 127
        .u8(21, 0xEE)                                  // alignment padding, never read
        .u16(22, 0x0180).u16(24, 0x0040).u16(26, 0).u16(28, 0xFFFF)  // / 256
        .bytes(30, {201, 0, 1, 255})                   // * 0.5
        .u16(34, 65535).u16(36, 1).u16(38, 0).u16(40, 300)  // counts
        .bytes(42, {0x81, 2, 3, 4});
    return test::truncated(builder.build(), length);
}

DecodeInput aqInput(std::uint32_t mask, const ChannelMap* channels) {
    DecodeInput input;
    input.aqAcceptedMask = mask;
    input.channels = channels;
    input.leftKHz = 2400000;
    input.rightKHz = 2483500;
    return input;
}

TEST(AqDecoder, LaysOutMixedMeasurementsOverThreeChannels) {
    const auto aq = decodeAq(aqInput(MIXED_MASK, &THREE_CHANNELS), mixedMessage());
    ASSERT_TRUE(aq);
    EXPECT_EQ(aq->leftKHz, 2400000u);
    EXPECT_EQ(aq->rightKHz, 2483500u);
    // One flag per measurement 0 to 6; 4 and 6 are outside mask 0x2F, and their values are
    // expected to stay zero below.
    EXPECT_EQ((std::vector<int>(aq->measured, aq->measured + 7)), (std::vector<int>{1, 1, 1, 1, 0, 1, 0}));
    ASSERT_EQ(aq->count, 3u);
    ASSERT_EQ(aq->channels.size(), 3u);

    EXPECT_FLOAT_EQ(aq->bandValue[0].asFloat, -10.0f);
    // 0x0180 is 384, and 384 / 256 gives 1.5; the first value of each group belongs to the band,
    // the next three to the channels.
    EXPECT_FLOAT_EQ(aq->bandValue[1].asFloat, 1.5f);
    EXPECT_FLOAT_EQ(aq->bandValue[2].asFloat, 100.5f);
    EXPECT_EQ(aq->bandValue[3].asCount, 65535u);
    EXPECT_EQ(aq->bandValue[4].asCount, 0u);
    EXPECT_FLOAT_EQ(aq->bandValue[5].asFloat, -127.0f);
    EXPECT_FLOAT_EQ(aq->bandValue[6].asFloat, 0.0f);

    const float m0[] = {1.0f, -128.0f, 127.0f};
    const float m1[] = {0.25f, 0.0f, 65535.0f / 256.0f};
    const float m2[] = {0.0f, 0.5f, 127.5f};
    const std::uint32_t m3[] = {1, 0, 300};
    const float m5[] = {2.0f, 3.0f, 4.0f};
    for (std::size_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        const AqChannelEntry& channel = aq->channels[c];
        EXPECT_FLOAT_EQ(channel.values[0].asFloat, m0[c]);
        EXPECT_FLOAT_EQ(channel.values[1].asFloat, m1[c]);
        EXPECT_FLOAT_EQ(channel.values[2].asFloat, m2[c]);
        EXPECT_EQ(channel.values[3].asCount, m3[c]);
        EXPECT_EQ(channel.values[4].asCount, 0u);
        EXPECT_FLOAT_EQ(channel.values[5].asFloat, m5[c]);
        EXPECT_EQ(channel.values[6].asCount, 0u);
        EXPECT_EQ(channel.id, THREE_CHANNELS.entries[c].id);
        EXPECT_EQ(channel.centerKHz, THREE_CHANNELS.entries[c].centerKHz);
        EXPECT_EQ(channel.halfWidthKHz, 10000u);
    }
}

TEST(AqDecoder, RefusesAMessageShorterThanItsLastMeasurement) {
    // At 45 bytes only the last channel's value of measurement 5 is lost, yet the whole message is
    // refused.
    EXPECT_FALSE(decodeAq(aqInput(MIXED_MASK, &THREE_CHANNELS), mixedMessage(MIXED_LENGTH - 1)));
    // Without measurement 5 the same bytes end at 42.
    EXPECT_TRUE(decodeAq(aqInput(0x0F, &THREE_CHANNELS), mixedMessage(42)));
}

TEST(AqDecoder, WithoutChannelsCarriesTheBandValuesOnly) {
    // Mask 0x41 selects measurements 0 and 6. With no channels each takes a single value: byte 18
    // holds 5, byte 19 is skipped for alignment, and 0x0200 at 20 is 512 / 256 = 2.
    const auto message = MessageBuilder(msg::AQ_DATA, 22).u8(16, 18).u8(18, 0x05).u16(20, 0x0200).build();
    const auto aq = decodeAq(aqInput(0x41, nullptr), message);
    ASSERT_TRUE(aq);
    EXPECT_EQ(aq->count, 0u);
    EXPECT_TRUE(aq->channels.empty());
    EXPECT_FLOAT_EQ(aq->bandValue[0].asFloat, 5.0f);
    EXPECT_FLOAT_EQ(aq->bandValue[6].asFloat, 2.0f);  // aligned from 19 to 20
}

TEST(AqDecoder, RefusesMissingDataOffsetOrHeader) {
    // Three refusals: a message that ends right after the offset byte, a data offset of zero, and
    // an offset equal to the message length, which leaves no data.
    EXPECT_FALSE(decodeAq(aqInput(0x01, nullptr), MessageBuilder(msg::AQ_DATA, 17).build()));
    EXPECT_FALSE(decodeAq(aqInput(0x01, nullptr), MessageBuilder(msg::AQ_DATA, 30).u8(16, 0).build()));
    EXPECT_FALSE(decodeAq(aqInput(0x01, nullptr), MessageBuilder(msg::AQ_DATA, 30).u8(16, 30).build()));
}

}  // namespace
}  // namespace sarn::detail
