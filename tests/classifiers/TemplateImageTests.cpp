/*
 * Pins down the byte layout of a template message and the rules that turn a channel map into its
 * frequency ranges. An image is built from an id and a body, setters fill in the 24-byte header,
 * and the ranges go behind the body, after zero bytes that align it to four. The short update and
 * unload messages are made from the same header. The range tests feed a ChannelMap to
 * templateRanges, whose result depends on the protocol version, and one test carries that result
 * through into an image.
 */
#include "classifiers/TemplateImage.h"

#include "wire/ByteOrder.h"

#include <Sarn/SarnRecords.h>

#include <gtest/gtest.h>

#include <numeric>

namespace {

using sarn::detail::ChannelRange;
using sarn::detail::TemplateImage;
using sarn::detail::templateRanges;
using sarn::wire::be16;
using sarn::wire::be32;

constexpr std::uint32_t OLDEST_PROTOCOL = 0x01000001;
constexpr std::uint32_t NEWEST_PROTOCOL = 0x01010000;

std::vector<std::uint8_t> bodyOf(std::size_t size) {
    std::vector<std::uint8_t> body(size);
    // The bytes count up from 1, so a shifted or truncated copy shows; past 255 they wrap to 0.
    std::iota(body.begin(), body.end(), std::uint8_t{1});
    return body;
}

ChannelMap channelsOf(std::size_t count) {
    ChannelMap map;
    for (std::size_t i = 0; i < count; ++i)
        map.entries.push_back({static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(2412000 + 5000 * i), 10000});
    return map;
}

TEST(TemplateImage, HeaderCarriesEveryFieldBigEndian) {
    auto image = TemplateImage::fromBody(0x01020304, bodyOf(5));
    ASSERT_TRUE(image);
    image->setOption(1);
    image->setPeriodUs(60000000);
    image->setClassifierWord(0xA1B2C3D4);
    image->setProtocolVersion(NEWEST_PROTOCOL);
    image->setRanges({{2401000, 2423000}, {2406000, 2428000}});

    const std::vector<std::uint8_t>& bytes = image->bytes();
    // 24 + 5 body bytes, 3 zero alignment bytes, two 8-byte ranges.
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(be16(&bytes[0]), 48);
    EXPECT_EQ(be16(&bytes[2]), 0x2019);
    // Offset of the ranges: 24 + 5 = 29, rounded up to the next multiple of four.
    EXPECT_EQ(be16(&bytes[4]), 32);
    EXPECT_EQ(bytes[6], 2);
    EXPECT_EQ(bytes[7], 1);
    EXPECT_EQ(be32(&bytes[8]), 0x01020304u);
    // Offset of the body, directly behind the header.
    EXPECT_EQ(be16(&bytes[12]), 24);
    EXPECT_EQ(bytes[14], 1);
    EXPECT_EQ(bytes[15], 0);
    EXPECT_EQ(be32(&bytes[16]), 60000000u);
    EXPECT_EQ(be32(&bytes[20]), 0xA1B2C3D4u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 24, bytes.begin() + 29), bodyOf(5));
    EXPECT_EQ(bytes[29], 0);
    EXPECT_EQ(bytes[30], 0);
    EXPECT_EQ(bytes[31], 0);
    EXPECT_EQ(be32(&bytes[32]), 2401000u);
    EXPECT_EQ(be32(&bytes[36]), 2423000u);
    EXPECT_EQ(be32(&bytes[40]), 2406000u);
    EXPECT_EQ(be32(&bytes[44]), 2428000u);
}

TEST(TemplateImage, ProtocolVersionBytes) {
    struct Case {
        std::uint32_t version;
        std::uint8_t newer;
        std::uint8_t oldest;
    };
    // Byte 15 is set for 0x01000001 alone and byte 14 from 0x01000003 on. The version between
    // them, 0x01000002, sets neither.
    for (const Case& c : {Case{0x01000001, 0, 1}, Case{0x01000002, 0, 0}, Case{0x01000003, 1, 0},
                          Case{NEWEST_PROTOCOL, 1, 0}}) {
        auto image = TemplateImage::fromBody(7, bodyOf(4));
        image->setProtocolVersion(c.version);
        EXPECT_EQ(image->bytes()[14], c.newer) << std::hex << c.version;
        EXPECT_EQ(image->bytes()[15], c.oldest) << std::hex << c.version;
    }
}

TEST(TemplateImage, RangesReplaceEarlierOnesAndAlignedBodiesNeedNoPadding) {
    auto image = TemplateImage::fromBody(9, bodyOf(8));
    image->setRanges({{1, 2}, {3, 4}, {5, 6}});
    // One range must remain of the two calls: had the second call appended, the size would be 24 +
    // 8 + 4 * 8 = 64 instead of 40.
    image->setRanges({{10, 20}});
    const std::vector<std::uint8_t>& bytes = image->bytes();
    ASSERT_EQ(bytes.size(), 24u + 8u + 8u);
    EXPECT_EQ(be16(&bytes[0]), 40);
    EXPECT_EQ(be16(&bytes[4]), 32);
    EXPECT_EQ(bytes[6], 1);
    EXPECT_EQ(be32(&bytes[32]), 10u);
    EXPECT_EQ(be32(&bytes[36]), 20u);

    // Cutting leaves header and body, 24 + 8 = 32 bytes, and the length, range offset and range
    // count have to follow.
    image->cutRanges();
    EXPECT_EQ(image->bytes().size(), 32u);
    EXPECT_EQ(be16(&image->bytes()[0]), 32);
    EXPECT_EQ(be16(&image->bytes()[4]), 0);
    EXPECT_EQ(image->bytes()[6], 0);
    EXPECT_EQ(image->rangesOffset(), 0u);
}

TEST(TemplateImage, UpdateAndUnloadFormsAreTheHeaderAlone) {
    auto image = TemplateImage::fromBody(33, bodyOf(10));
    image->setOption(1);
    image->setPeriodUs(5000000);
    image->setClassifierWord(0x11223344);
    image->setProtocolVersion(OLDEST_PROTOCOL);
    image->setRanges({{1, 2}});

    // The full image has a body and a range, but the short form carries neither, so its length is
    // 24 and both offsets and the range count are zero. Option, id, version bytes, period and
    // classifier word are kept.
    const std::vector<std::uint8_t> update = image->updateMessage();
    ASSERT_EQ(update.size(), 24u);
    EXPECT_EQ(be16(&update[0]), 24);
    EXPECT_EQ(be16(&update[2]), 0x2019);
    EXPECT_EQ(be16(&update[4]), 0);
    EXPECT_EQ(update[6], 0);
    EXPECT_EQ(update[7], 1);
    EXPECT_EQ(be32(&update[8]), 33u);
    EXPECT_EQ(be16(&update[12]), 0);
    EXPECT_EQ(update[15], 1);
    EXPECT_EQ(be32(&update[16]), 5000000u);
    EXPECT_EQ(be32(&update[20]), 0x11223344u);

    // Unloading is the update message with a zero classifier word. That word is blanked in both
    // copies below, so the comparison covers the first 20 bytes.
    std::vector<std::uint8_t> unload = image->unloadMessage();
    EXPECT_EQ(be32(&unload[20]), 0u);
    // Everything else as in the update.
    std::fill(unload.begin() + 20, unload.end(), 0);
    std::vector<std::uint8_t> expected = update;
    std::fill(expected.begin() + 20, expected.end(), 0);
    EXPECT_EQ(unload, expected);
    // The full template is untouched by making the short forms.
    EXPECT_EQ(be16(&image->bytes()[0]), image->bytes().size());
}

TEST(TemplateImage, RefusesBodiesTheLengthFieldCannotHold) {
    EXPECT_TRUE(TemplateImage::fromBody(1, bodyOf(TemplateImage::MAX_BODY_SIZE)));
    EXPECT_FALSE(TemplateImage::fromBody(1, bodyOf(TemplateImage::MAX_BODY_SIZE + 1)));

    auto largest = TemplateImage::fromBody(1, bodyOf(TemplateImage::MAX_BODY_SIZE));
    // The range count is a single byte, so 300 ranges have to be cut. Even the largest body must
    // leave room for a full set of ranges, or the 16-bit length in the first two bytes would wrap.
    largest->setRanges(std::vector<ChannelRange>(300, ChannelRange{1, 2}));
    EXPECT_EQ(largest->rangeCount(), sarn::detail::MAX_RANGE_COUNT);
    EXPECT_LE(largest->bytes().size(), 0xFFFFu);
    EXPECT_EQ(be16(&largest->bytes()[0]), largest->bytes().size());
}

TEST(TemplateRanges, LowNeverFallsBelowThePreviousLow) {
    ChannelMap map;
    // The second channel's own low would be 2412000 - 11000 = 2401000, which is raised to the
    // first one's 2426000. Its high stays 2423000, so a range may end below its start. For the
    // last entry, 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits, so the high stops at the
    // maximum.
    map.entries = {{1, 2437000, 11000}, {2, 2412000, 11000}, {3, 5, 10}, {4, 0xFFFFFFF0u, 0x20}};
    const auto result = templateRanges(&map, NEWEST_PROTOCOL);
    ASSERT_EQ(result.ranges.size(), 4u);
    EXPECT_EQ(result.channelsKept, 4u);
    EXPECT_EQ(result.ranges[0].lowKHz, 2426000u);
    EXPECT_EQ(result.ranges[0].highKHz, 2448000u);
    EXPECT_EQ(result.ranges[1].lowKHz, 2426000u);
    EXPECT_EQ(result.ranges[1].highKHz, 2423000u);
    EXPECT_EQ(result.ranges[2].lowKHz, 2426000u);  // centre below half: 0, then the previous low
    EXPECT_EQ(result.ranges[2].highKHz, 15u);
    EXPECT_EQ(result.ranges[3].highKHz, 0xFFFFFFFFu);  // kept within 32 bits
}

TEST(TemplateRanges, OldestProtocolTakesAtMost263BytesOfRanges) {
    struct Case {
        std::size_t channels;
        std::uint32_t protocol;
        std::size_t kept;
    };
    // At 8 bytes a range, 32 ranges take 256 bytes and fit in 263, while 33 would take 264. On the
    // newest protocol the limit is 255 ranges.
    for (const Case& c : {Case{40, OLDEST_PROTOCOL, 32}, Case{33, OLDEST_PROTOCOL, 32}, Case{32, OLDEST_PROTOCOL, 32},
                          Case{40, NEWEST_PROTOCOL, 40}, Case{300, NEWEST_PROTOCOL, 255}, Case{0, OLDEST_PROTOCOL, 0}}) {
        const ChannelMap map = channelsOf(c.channels);
        const auto result = templateRanges(&map, c.protocol);
        EXPECT_EQ(result.ranges.size(), c.kept) << c.channels;
        EXPECT_EQ(result.channelsKept, c.kept) << c.channels;
    }
    EXPECT_TRUE(templateRanges(nullptr, OLDEST_PROTOCOL).ranges.empty());
}

TEST(TemplateRanges, FortyChannelsOnTheOldestProtocolSend32Ranges) {
    const ChannelMap map = channelsOf(40);
    auto image = TemplateImage::fromBody(12, bodyOf(3));
    image->setProtocolVersion(OLDEST_PROTOCOL);
    image->setRanges(templateRanges(&map, OLDEST_PROTOCOL).ranges);
    const std::vector<std::uint8_t>& bytes = image->bytes();
    EXPECT_EQ(bytes[6], 32);
    // Header 24, body 3 and one alignment byte make 28.
    EXPECT_EQ(bytes.size(), 28u + 32u * 8u);
    // The last range sent is the 32nd channel's.
    EXPECT_EQ(be32(&bytes[bytes.size() - 4]), 2412000u + 5000u * 31u + 10000u);
}

}  // namespace
