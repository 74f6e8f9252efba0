// Choosing the decoder by stream kind and message type, and the length checks of every
// decoder: no prefix of a well-formed message may be read past its end.

#include "streams/MessageBuilder.h"

#include "streams/decode/Decoders.h"
#include "wire/MessageTypes.h"

#include <gtest/gtest.h>

#include <ctime>

namespace sarn::detail {
namespace {

using test::MessageBuilder;

// Runs decodeStreamMessage over one well-formed message per decoder, then over every shorter
// prefix, and checks that the stream kind and message type together select the decoder. The
// samples pair a message with the kind that carries it and with the length below which it must be
// refused. Forty channels make the flag form's channel set span two words and the tag form's five
// bytes. richInput keeps a pointer to this map, which as a global outlives every input. The
// remaining cases cover the stamped request and time, and the ids in a close reply.
const ChannelMap FORTY_CHANNELS = [] {
    ChannelMap map;
    for (std::uint32_t i = 0; i < 40; ++i)
        map.entries.push_back({i + 1, 2412000 + 5000 * i, 10000});
    return map;
}();

// Mask 0x7F selects all seven AQ measurements, so the AQ sample reaches its full length.
DecodeInput richInput() {
    DecodeInput input;
    input.aqAcceptedMask = 0x7F;
    input.channels = &FORTY_CHANNELS;
    input.wifiCaps = 0x03;
    return input;
}

// minLength is a lower bound for refusal only: a prefix at or above it may decode or not, and the
// tests assert nothing about it.
struct Sample {
    const char* name;
    sarn::RequestType kind;
    std::vector<std::uint8_t> message;
    std::size_t minLength;  // every shorter prefix is refused
};

std::vector<Sample> wellFormedSamples() {
    std::vector<Sample> samples;
    // The data starts at 18, so a message of exactly 18 bytes is complete and holds no points.
    samples.push_back({"HwFft", sarn::HW_FFT, MessageBuilder(msg::HWFFT_DATA, 30).u8(16, 18).build(), 18});
    // Sweeps need at least one 16-bit point, hence 20 + 2; PVT follows the same rule.
    samples.push_back({"Pvf", sarn::PVF, MessageBuilder(msg::PVF_DATA, 30).u8(16, 20).build(), 22});
    samples.push_back({"Pvt", sarn::PVT, MessageBuilder(msg::PVT_DATA, 30).u8(16, 20).build(), 22});
    // All seven measurements over 40 channels: 41 values each, 11 bytes a value, and three
    // words that start after an odd number of bytes.
    constexpr std::size_t aqEnd = 18 + 41 * 11 + 3;
    // aqEnd is 18 + 451 + 3 = 472. Measurement 0 ends at 59, for example, so measurement 1 starts
    // at 60 after one padding byte.
    samples.push_back({"Aq", sarn::AQ, MessageBuilder(msg::AQ_DATA, aqEnd).u8(16, 18).build(), aqEnd});
    // All eleven flags are set: 27 bytes for bits 0 to 8, 8 for the channel set, then a length
    // byte and the two bytes it announces.
    samples.push_back({"InterfererFlags", sarn::INTERFERER,
                       MessageBuilder(msg::INTERFERER_FLAGS, 24 + 27 + 8 + 3)
                           .u32(16, 0x7FF).u8(21, 24).u8(24 + 27 + 8, 2).build(),
                       24 + 27 + 8 + 3});
    // The first element is a channel set of five bytes, as forty channels need, and the second a
    // four-byte valueA.
    samples.push_back({"InterfererTags", sarn::INTERFERER,
                       MessageBuilder(msg::INTERFERER_TAGS, 22 + 7 + 6).u8(21, 22)
                           .bytes(22, {7, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).bytes(29, {0, 4, 1, 2, 3, 4}).build(),
                       22});  // a prefix ending between elements is a shorter message
    samples.push_back({"WifiEvent", sarn::WIFI802_EVENT,
                       MessageBuilder(msg::WIFI802_EVENT, 20).u8(9, 16).u8(10, 4).build(), 12});
    samples.push_back({"BssRecord", sarn::WIFI802_EVENT, MessageBuilder(msg::BSS_RECORD, 60).u8(52, 2).build(), 49});
    samples.push_back({"StaRecord", sarn::WIFI802_EVENT, MessageBuilder(msg::STA_RECORD, 44).build(), 39});
    samples.push_back({"NicStatus", sarn::WIFI802_EVENT, MessageBuilder(msg::NIC_STATUS, 8).build(), 8});
    // The message equals the StaRecord sample, but the periodic stream's decoder needs only 36
    // bytes of it instead of 39.
    samples.push_back({"StationRecord", sarn::WIFI802_PERIODIC, MessageBuilder(msg::STA_RECORD, 44).build(), 36});
    // Two entries of the smallest stride: 20 + 2 * 5 = 30.
    samples.push_back({"Geiger", sarn::GEIGER_COUNTER,
                       MessageBuilder(msg::GEIGER_DATA, 30).u8(16, 20).u8(17, 2).u8(18, 5).build(), 30});
    samples.push_back({"Snapshot", sarn::SNAPSHOT_BUFFER, MessageBuilder(msg::SNAPSHOT_DATA, 40).build(), 37});
    return samples;
}

TEST(StreamDecoder, DecodesEachWellFormedSampleForItsKind) {
    for (const Sample& sample : wellFormedSamples()) {
        const auto message = decodeStreamMessage(sample.kind, richInput(), sample.message);
        ASSERT_TRUE(message) << sample.name;
        // richInput leaves the request unset, and the decoded message must carry that null
        // through.
        EXPECT_EQ(message->request, nullptr);
    }
}

TEST(StreamDecoder, PrefixesBelowTheMinimumAreRefusedWithoutOverreading) {
    for (const Sample& sample : wellFormedSamples()) {
        SCOPED_TRACE(sample.name);
        // Starting at zero includes prefixes too short for the message header itself.
        for (std::size_t length = 0; length < sample.message.size(); ++length) {
            // An exact-size copy: the sanitizer reports any read beyond it.
            const auto prefix = test::truncated(sample.message, length);
            const auto message = decodeStreamMessage(sample.kind, richInput(), prefix);
            if (length < sample.minLength) {
                EXPECT_FALSE(message) << length;
            }
        }
    }
}

TEST(StreamDecoder, RefusesTypesTheStreamDoesNotCarry) {
    const auto fft = MessageBuilder(msg::HWFFT_DATA, 30).u8(16, 18).build();
    EXPECT_FALSE(decodeStreamMessage(sarn::PVF, richInput(), fft));
    EXPECT_FALSE(decodeStreamMessage(sarn::MONITORED_BAND, richInput(), fft));
    // The type occupies bytes 2 and 3, so three bytes do not hold a complete type.
    EXPECT_FALSE(decodeStreamMessage(sarn::HW_FFT, richInput(), test::truncated(fft, 3)));

    // 0x4203 decodes differently on the event and periodic streams.
    const auto record = MessageBuilder(msg::STA_RECORD, 44).build();
    // The decoded message is a temporary that dies with this statement, so the cast pointer is
    // only compared with null and must not be kept.
    EXPECT_NE(dynamic_cast<Wifi802EventData*>(decodeStreamMessage(sarn::WIFI802_EVENT, richInput(), record).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<Station802Data*>(decodeStreamMessage(sarn::WIFI802_PERIODIC, richInput(), record).get()),
              nullptr);
    // The event stream carries this record type, the periodic one does not.
    EXPECT_FALSE(decodeStreamMessage(sarn::WIFI802_PERIODIC, richInput(), MessageBuilder(msg::BSS_RECORD, 60).build()));
}

TEST(StreamDecoder, StampsTheRequestAndTime) {
    struct Sink : SarnStreamRequest {
        Sink() : SarnStreamRequest(sarn::PVF) {}
        bool writeStreamMsg(StreamMsg*) override { return true; }
    } sink;
    DecodeInput input;
    input.request = &sink;
    // Taken before decoding, so the stamp can only be equal or later; testing for equality would
    // fail whenever the second changes in between.
    const auto before = static_cast<std::int32_t>(std::time(nullptr));
    const auto message = decodeStreamMessage(sarn::PVF, input, MessageBuilder(msg::PVF_DATA, 22).u8(16, 20).build());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->request, &sink);
    EXPECT_GE(message->timestamp, before);
}

TEST(ClosedStreamIds, ListsWholeNonZeroIdsFromOffset8) {
    struct Case {
        std::size_t length;
        std::vector<std::uint32_t> ids;
    };
    // Ids are four bytes each from offset 8. Lengths 11 and 15 end in three bytes of an incomplete
    // id, which are ignored, and at 20 the zero id in the middle is skipped without ending the
    // list.
    for (const Case& c : {Case{8, {}}, Case{11, {}}, Case{12, {5}}, Case{15, {5}}, Case{20, {5, 9}}}) {
        MessageBuilder builder(msg::CLOSE_STREAM_REPLY, c.length);
        // Writes past the end of the builder throw, so each id is set only where the message has
        // room for it.
        if (c.length >= 12)
            builder.u32(8, 5);
        if (c.length >= 20)
            builder.u32(16, 9);  // the id at 12 is zero
        EXPECT_EQ(decodeClosedStreamIds(builder.build()), c.ids) << c.length;
    }
}

}  // namespace
}  // namespace sarn::detail
