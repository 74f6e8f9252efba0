// Interferer events in flag form (0x2219) and tag form (0x221E), with their channel bit-sets.

#include "streams/MessageBuilder.h"

#include "streams/decode/Decoders.h"
#include "wire/MessageTypes.h"

#include <gtest/gtest.h>

namespace sarn::detail {
namespace {

using test::MessageBuilder;

// Checks that both wire forms of an interferer event decode into the same InterfererEventData. The
// flag form has a bit mask at offset 16 and packs the flagged values in bit order; the tag form
// has a list of tag, length and payload elements. Both take the device id from offset 4, the event
// from byte 20 and the start of their values from byte 21. Channel sets are bit-sets over the
// channels in DecodeInput, so they can be read only with that map, and numberedChannels makes the
// marked indices visible as ids.
std::vector<std::uint32_t> channelIds(const ChannelMap& map) {
    std::vector<std::uint32_t> ids;
    for (const ChannelEntry& entry : map.entries)
        ids.push_back(entry.id);
    return ids;
}

// Channels with ids 100 + index, so a marked index is easy to read back.
ChannelMap numberedChannels(std::uint32_t count) {
    ChannelMap map;
    for (std::uint32_t i = 0; i < count; ++i)
        map.entries.push_back({100 + i, 2412000 + 1000 * i, 500});
    return map;
}

constexpr std::uint32_t ALL_BUT_CHANNELS = 0x5FF;  // bits 0-8 and 10

// Values follow each other from offset 24, the number in byte 21, without padding. Bits 0 to 8
// take 27 bytes, up to and including byteA at 50; bit 10 adds a length byte at 51 and three bytes,
// which ends the message at 55. A value added or left out moves everything behind it, so the mask
// and the offsets must change together.
std::vector<std::uint8_t> flagMessage() {
    return MessageBuilder(msg::INTERFERER_FLAGS, 55)
        .u32(4, 0xCAFE0001)
        .u32(16, ALL_BUT_CHANNELS)
        .u8(20, 0)
        .u8(21, 24)
        .u32(24, 0x0A0B0C0D)    // templateId
        .u32(28, 5)             // valueA
        .u32(32, 6)             // valueB
        .u32(36, 0xDEADBEEF)    // one word
        .u32(40, 0x40000000)    // ratio: 2^30 / 2^31
        .u16(44, 0xFE00)        // one float: -512 / 256
        .u16(46, 0x0280)        // level16: 640 / 256
        .u16(48, 1234)          // count16
        .u8(50, 0x9C)           // byteA
        .u8(51, 3)
        .bytes(52, {1, 2, 3})
        .build();
}

TEST(InterfererFlagForm, ReadsEveryFlaggedValueInBitOrder) {
    const auto event = decodeInterfererFlags(DecodeInput{}, flagMessage());
    ASSERT_TRUE(event);
    EXPECT_EQ(event->event, InterfererEventData::EVENT_UP);
    EXPECT_EQ(event->deviceId, 0xCAFE0001u);
    EXPECT_EQ(event->templateId.present, 1);
    EXPECT_EQ(event->templateId.value, 0x0A0B0C0Du);
    EXPECT_EQ(event->valueA.value, 5u);
    EXPECT_EQ(event->valueB.value, 6u);
    EXPECT_EQ(event->words, (std::vector<std::uint32_t>{0xDEADBEEF}));
    // The ratio is a fraction of 2^31: 0x40000000 is 2^30, which gives 0.5.
    EXPECT_FLOAT_EQ(event->ratio.value, 0.5f);
    // The flag form divides these by 256, while the tag form divides its floats by 128, so 0xFE00
    // is -512 / 256 = -2 here.
    EXPECT_EQ(event->floats, (std::vector<float>{-2.0f}));
    EXPECT_FLOAT_EQ(event->level16.value, 2.5f);
    EXPECT_EQ(event->count16.value, 1234u);
    EXPECT_EQ(event->byteA.value, 0x9Cu);
    EXPECT_EQ(event->bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(event->hasChannels, 0);
    // Values only the tag form carries stay absent.
    EXPECT_EQ(event->wordA.present + event->wordB.present + event->byteB.present + event->wordC.present +
                  event->dbm8.present + event->wordD.present,
              0);
    EXPECT_EQ(event->extraByte, -1);
}

TEST(InterfererFlagForm, RefusesValuesRunningPastTheEnd) {
    const auto message = flagMessage();
    // One byte less cuts the final byte list, 40 bytes end just before the flagged ratio, and 23
    // bytes end before the value offset 24.
    EXPECT_FALSE(decodeInterfererFlags(DecodeInput{}, test::truncated(message, message.size() - 1)));
    EXPECT_FALSE(decodeInterfererFlags(DecodeInput{}, test::truncated(message, 40)));
    EXPECT_FALSE(decodeInterfererFlags(DecodeInput{}, test::truncated(message, 23)));
}

// The set takes one 32-bit word per started group of 32 channels, so 40 channels need two, and the
// word for the higher channels comes first. In 0x181 bits 0, 7 and 8 stand for channels 32, 39 and
// 40; the last has no entry in the map and is dropped. The set starts at the odd offset 23, right
// behind byteA, and the kept channels come out in index order.
TEST(InterfererFlagForm, ChannelSetOfFortyChannelsIsTwoWordsHighWordFirst) {
    const ChannelMap forty = numberedChannels(40);
    DecodeInput input;
    input.channels = &forty;
    const auto message = MessageBuilder(msg::INTERFERER_FLAGS, 33)
                             .u32(16, 0x700)  // byteA, channels, bytes
                             .u8(21, 22)
                             .u8(22, 7)
                             .u32(23, 0x00000181)  // channels 32-63: 32, 39 (and 40, beyond the map)
                             .u32(27, 0x80000001)  // channels 0-31: 0, 31
                             .u8(31, 1)
                             .u8(32, 0x42)
                             .build();
    const auto event = decodeInterfererFlags(input, message);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->hasChannels, 1);
    EXPECT_EQ(channelIds(event->channels), (std::vector<std::uint32_t>{100, 131, 132, 139}));
    EXPECT_EQ(event->channels.entries[1], forty.entries[31]);
    EXPECT_EQ(event->byteA.value, 7u);
    EXPECT_EQ(event->bytes, (std::vector<std::uint8_t>{0x42}));
}

// Bit 9 is set, but without reference channels the set has no size and takes no bytes. The list
// length is therefore read straight from byte 22 and its single byte from 23. A null map and an
// empty one must behave alike.
TEST(InterfererFlagForm, WithoutReferenceChannelsReadsNoSet) {
    const ChannelMap none;
    // The cast gives both list elements the same type, which the range loop needs to deduce its
    // initializer list.
    for (const ChannelMap* channels : {static_cast<const ChannelMap*>(nullptr), &none}) {
        DecodeInput input;
        input.channels = channels;
        const auto message =
            MessageBuilder(msg::INTERFERER_FLAGS, 24).u32(16, 0x600).u8(21, 22).u8(22, 1).u8(23, 0x42).build();
        const auto event = decodeInterfererFlags(input, message);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->hasChannels, 0);
        EXPECT_EQ(event->bytes, (std::vector<std::uint8_t>{0x42}));
    }
}

TEST(InterfererEvents, MapWireEventsInBothForms) {
    struct Case {
        std::uint8_t wire;
        std::uint32_t event;  // 0: refused
    };
    for (const Case& c : {Case{0, InterfererEventData::EVENT_UP}, Case{1, InterfererEventData::EVENT_UPDATE},
                          Case{2, InterfererEventData::EVENT_DOWN}, Case{3, 0}, Case{255, 0}}) {
        SCOPED_TRACE(int{c.wire});
        // Both messages have only their fixed part, with no flags and no elements, so the event
        // byte alone decides the result.
        const auto flags = decodeInterfererFlags(DecodeInput{}, MessageBuilder(msg::INTERFERER_FLAGS, 24).u8(20, c.wire).build());
        const auto tags = decodeInterfererTags(DecodeInput{}, MessageBuilder(msg::INTERFERER_TAGS, 22).u8(20, c.wire).build());
        // These must be fatal assertions, because the block below dereferences both results.
        ASSERT_EQ(bool(flags), c.event != 0);
        ASSERT_EQ(bool(tags), c.event != 0);
        if (c.event != 0) {
            EXPECT_EQ(flags->event, c.event);
            EXPECT_EQ(tags->event, c.event);
        }
    }
}

using Element = std::vector<std::uint8_t>;

// Each Element is a complete tag, length, payload sequence, and its length byte is written by hand
// so that a case can make it wrong. Trailing bytes stay zero behind the last element.
std::vector<std::uint8_t> tagMessage(const std::vector<Element>& elements, std::size_t trailingBytes = 0) {
    std::size_t length = 22 + trailingBytes;
    for (const Element& element : elements)
        length += element.size();
    MessageBuilder builder(msg::INTERFERER_TAGS, length);
    builder.u32(4, 42).u32(16, 77).u8(20, 1).u8(21, 22);
    std::vector<std::uint8_t> message = builder.build();
    std::size_t offset = 22;
    for (const Element& element : elements) {
        // Elements are copied in after build() because the builder's bytes() accepts only an
        // initializer list, not a vector.
        std::copy(element.begin(), element.end(), message.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += element.size();
    }
    return message;
}

// Elements come in no particular order here, and each length byte leads to the next element even
// when the current one is skipped. A payload too short for its type leaves the value absent, an
// unknown tag is passed over, and incomplete trailing items of a list are dropped. Tag 8 appears
// twice, and its bytes are joined in message order. The lone zero at the end cannot hold both a
// tag and a length, so it is ignored rather than refused.
TEST(InterfererTagForm, ReadsEachTagWithItsScale) {
    const auto message = tagMessage(
        {
            {13, 1, 0xF0},                          // dbm8: -16 / 16
            {0, 4, 0, 0, 0, 9},                     // valueA
            {1, 3, 1, 2, 3},                        // valueB: too short, skipped
            {4, 4, 0xFF, 0x00, 0x01, 0x00},         // floats: i16 / 128
            {2, 9, 0, 0, 0, 1, 0, 0, 0, 2, 0xFF},   // words: two whole u32
            {16, 4, 0xFF, 0xFF, 0xFF, 0xFE},        // words2
            {17, 3, 0xFF, 0x01, 0x02},              // ints, one per byte
            {8, 2, 0xAB, 0xCD},                     // bytes
            {5, 2, 0x01, 0x80},                     // level16: / 256
            {6, 2, 0x00, 0x07},                     // count16
            {3, 4, 0xC0, 0, 0, 0},                  // ratio: -2^30 / 2^31
            {9, 4, 0, 0, 1, 0},                     // wordA
            {10, 4, 0, 0, 2, 0},                    // wordB
            {11, 1, 0x33},                          // byteB
            {12, 4, 0, 0, 3, 0},                    // wordC
            {14, 1, 3},                             // extraByte
            {15, 4, 0, 0, 4, 0},                    // wordD
            {99, 2, 1, 2},                          // unknown tag
            {8, 1, 0xEF},                           // more bytes append
        },
        1);  // a lone trailing byte is not an element
    const auto event = decodeInterfererTags(DecodeInput{}, message);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->event, InterfererEventData::EVENT_UPDATE);
    EXPECT_EQ(event->deviceId, 42u);
    // The tag form carries the template id at the fixed offset 16, so it is present whatever the
    // elements are.
    EXPECT_EQ(event->templateId.present, 1);
    EXPECT_EQ(event->templateId.value, 77u);
    EXPECT_EQ(event->dbm8.present, 1);
    EXPECT_FLOAT_EQ(event->dbm8.value, -1.0f);
    EXPECT_EQ(event->valueA.value, 9u);
    EXPECT_EQ(event->valueB.present, 0);
    // 0xFF00 is -256 / 128 = -2, and 0x0100 is 256 / 128 = 2.
    EXPECT_EQ(event->floats, (std::vector<float>{-2.0f, 2.0f}));
    EXPECT_EQ(event->words, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(event->words2, (std::vector<std::uint32_t>{0xFFFFFFFE}));
    EXPECT_EQ(event->ints, (std::vector<std::int32_t>{-1, 1, 2}));
    EXPECT_EQ(event->bytes, (std::vector<std::uint8_t>{0xAB, 0xCD, 0xEF}));
    EXPECT_FLOAT_EQ(event->level16.value, 1.5f);
    EXPECT_EQ(event->count16.value, 7u);
    EXPECT_FLOAT_EQ(event->ratio.value, -0.5f);
    EXPECT_EQ(event->wordA.value, 0x100u);
    EXPECT_EQ(event->wordB.value, 0x200u);
    EXPECT_EQ(event->byteB.value, 0x33u);
    EXPECT_EQ(event->wordC.value, 0x300u);
    EXPECT_EQ(event->extraByte, 3);
    EXPECT_EQ(event->wordD.value, 0x400u);
    EXPECT_EQ(event->byteA.present, 0);
}

TEST(InterfererTagForm, ChannelSetIsBytesHighByteFirst) {
    const ChannelMap ten = numberedChannels(10);
    DecodeInput input;
    input.channels = &ten;

    // Ten channels need two bytes: 0x02 covers channels 8 and up and marks 9, and 0x81 marks 0 and
    // 7. The third byte is surplus and ignored.
    const auto event = decodeInterfererTags(input, tagMessage({{7, 3, 0x02, 0x81, 0xFF}}));
    ASSERT_TRUE(event);
    EXPECT_EQ(event->hasChannels, 1);
    EXPECT_EQ(channelIds(event->channels), (std::vector<std::uint32_t>{100, 107, 109}));

    // One byte cannot cover ten channels, so the set is left out but the event is still decoded.
    const auto shortSet = decodeInterfererTags(input, tagMessage({{7, 1, 0xFF}}));
    ASSERT_TRUE(shortSet);
    EXPECT_EQ(shortSet->hasChannels, 0);

    const auto noReference = decodeInterfererTags(DecodeInput{}, tagMessage({{7, 2, 0xFF, 0xFF}}));
    ASSERT_TRUE(noReference);
    EXPECT_EQ(noReference->hasChannels, 0);
}

// The second element announces ten payload bytes and has two. The valid dbm8 element before it
// does not save the message.
TEST(InterfererTagForm, AnElementRunningPastTheEndInvalidatesTheMessage) {
    auto message = tagMessage({{13, 1, 0xF0}, {0, 10, 1, 2}});
    EXPECT_FALSE(decodeInterfererTags(DecodeInput{}, message));
}

// Offset zero means no elements, so the dbm8 bytes that are still there go unread. The message is
// 25 bytes long: offsets 1 and 21 point into the fixed part and 26 lies past the end. The last
// case drops the offset byte itself.
TEST(InterfererTagForm, ElementOffsetMustBeZeroOrInsideTheMessage) {
    auto message = tagMessage({{13, 1, 0xF0}});
    message[21] = 0;
    const auto noElements = decodeInterfererTags(DecodeInput{}, message);
    ASSERT_TRUE(noElements);
    EXPECT_EQ(noElements->dbm8.present, 0);

    for (std::uint8_t offset : {1, 21, 26}) {
        message[21] = offset;
        EXPECT_FALSE(decodeInterfererTags(DecodeInput{}, message)) << int{offset};
    }
    EXPECT_FALSE(decodeInterfererTags(DecodeInput{}, MessageBuilder(msg::INTERFERER_TAGS, 21).build()));
}

}  // namespace
}  // namespace sarn::detail
