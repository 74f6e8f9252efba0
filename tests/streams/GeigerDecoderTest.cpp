// Sensor Geiger counter messages.

#include "streams/MessageBuilder.h"

#include "streams/decode/Decoders.h"
#include "wire/MessageTypes.h"

#include <gtest/gtest.h>

namespace sarn::detail {
namespace {

using test::MessageBuilder;

// Two entries of stride 6 from offset 20: {a, b, id, pad}.
std::vector<std::uint8_t> geigerMessage(std::size_t length, std::uint8_t offset, std::uint8_t count,
                                        std::uint8_t stride) {
    MessageBuilder builder(msg::GEIGER_DATA, length);
    builder.u8(16, offset).u8(17, count).u8(18, stride);
    // The builder's checked access throws on writes past the end, so the shorter messages keep
    // zeroed entries; their cases concern the layout bytes only.
    if (length >= 32)
        builder.u16(20, 0xF000).u16(22, 0x0100).u8(24, 3).u16(26, 0x0040).u16(28, 0xFF80).u8(30, 4);
    return builder.build();
}

TEST(GeigerDecoder, ReadsEntriesAtTheirStride) {
    DecodeInput input;
    input.streamId = 12;
    const auto geiger = decodeGeiger(input, geigerMessage(32, 20, 2, 6));
    ASSERT_TRUE(geiger);
    EXPECT_EQ(geiger->streamId, 12u);
    // The OR is zero only if both end bytes of the address are zero.
    EXPECT_EQ(geiger->mac[0] | geiger->mac[5], 0);
    ASSERT_EQ(geiger->count, 2u);
    ASSERT_EQ(geiger->entries.size(), 2u);
    EXPECT_EQ(geiger->entries[0].id, 3u);
    // 0xF000 is -4096 as a signed value, and -4096 / 128 gives -32. The second entry starts at 20
    // + 6 = 26.
    EXPECT_FLOAT_EQ(geiger->entries[0].a, -32.0f);  // i16 / 128
    EXPECT_FLOAT_EQ(geiger->entries[0].b, 2.0f);
    EXPECT_EQ(geiger->entries[1].id, 4u);
    EXPECT_FLOAT_EQ(geiger->entries[1].a, 0.5f);
    EXPECT_FLOAT_EQ(geiger->entries[1].b, -1.0f);
}

TEST(GeigerDecoder, RefusesLayoutsThatDoNotFit) {
    struct Case {
        const char* name;
        std::size_t length;
        std::uint8_t offset, count, stride;
    };
    // Two entries of stride 6 from offset 20 need 20 + 2 * 6 = 32 bytes, so 31 is one too few. A
    // stride of 4 would put the next entry on top of the id, which sits at byte 4 of its entry; 5
    // is the smallest stride that holds one.
    for (const Case& c : {Case{"too short", 23, 20, 1, 5}, Case{"no entries", 32, 20, 0, 6},
                          Case{"offset in header", 32, 19, 2, 6}, Case{"entries past end", 31, 20, 2, 6},
                          Case{"overlapping entries", 32, 20, 2, 4}, Case{"offset past end", 32, 250, 1, 6}}) {
        EXPECT_FALSE(decodeGeiger(DecodeInput{}, geigerMessage(c.length, c.offset, c.count, c.stride))) << c.name;
    }
}

}  // namespace
}  // namespace sarn::detail
