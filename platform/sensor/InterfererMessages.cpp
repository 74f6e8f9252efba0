/*
 * Turns one interferer event into a wire message in one of two layouts. Both start from the same
 * 24-byte header, and a cursor then appends values behind it while the message grows to fit. The
 * flag form gathers its flag word as it writes and stores it at offset 16 at the end; the tag form
 * keeps the template id there and gives each value its own tag and length. With no report, or a
 * report without transmitters, both forms carry little more than the template id.
 */
#include "InterfererMessages.h"

#include "Protocol.h"

#include <algorithm>
#include <cmath>

namespace brevind {

namespace {

constexpr std::size_t EVENT_OFFSET = 20;
// Holds where the values begin. The tag form leaves it 0 when no elements follow.
constexpr std::size_t VALUES_OFFSET_FIELD = 21;
constexpr std::size_t VALUES_OFFSET = 24;
// An element's length, like the flag form's address length, is a single byte.
constexpr std::size_t MAX_ELEMENT = 255;
constexpr double RATIO_ONE = 2147483648.0;  // 2^31

// The bits rise in the order in which the values are written. A reader finds a value by adding up
// the sizes of those flagged before it, so bit order and write order must change together.
enum Flag : std::uint32_t {
    FLAG_TEMPLATE = 1u << 0,
    FLAG_VALUE_A = 1u << 1,
    FLAG_VALUE_B = 1u << 2,
    FLAG_WORD = 1u << 3,
    FLAG_RATIO = 1u << 4,
    FLAG_LEVEL = 1u << 5,
    FLAG_DUTY = 1u << 6,
    FLAG_CHANNELS_USED = 1u << 7,
    FLAG_TRANSMITTERS = 1u << 8,
    FLAG_CHANNEL_SET = 1u << 9,
    FLAG_ADDRESS = 1u << 10,
};

// Elements name themselves, so they need not go out in numeric order: TAG_WORDS2 (16) follows
// directly after TAG_WORDS (2).
enum Tag : std::uint8_t {
    TAG_VALUE_A = 0,
    TAG_VALUE_B = 1,
    TAG_WORDS = 2,
    TAG_RATIO = 3,
    TAG_FLOATS = 4,
    TAG_DUTY = 5,
    TAG_CHANNELS_USED = 6,
    TAG_CHANNEL_SET = 7,
    TAG_ADDRESS = 8,
    TAG_DEVICE_TYPE = 14,
    TAG_WORDS2 = 16,
    TAG_INTS = 17,
};

// Scales a percentage to a fraction of 2^31: 50 gives 1073741824. 100 would give 2^31 itself and
// is held at 2147483647, so the top bit stays clear.
std::uint32_t ratioOf(float percent) {
    const double ratio = std::clamp(percent / 100.0, 0.0, 1.0) * RATIO_ONE;
    return static_cast<std::uint32_t>(std::min(ratio, RATIO_ONE - 1));
}

// Fixed point in 1/256 percent: 12.5 becomes 3200 and 100 becomes 25600. Negative input becomes 0.
std::uint16_t percentOf(float percent) {
    return static_cast<std::uint16_t>(std::clamp(std::lround(percent * 256), 0L, 65535L));
}

// Signed fixed point carried in an unsigned field: -60.5 dBm at 256 steps is -15488, sent as
// 0xC380. The clamp comes before the narrowing, so an extreme level saturates instead of wrapping
// to the other sign.
std::uint16_t levelOf(float dbm, float steps) {
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(std::lround(dbm * steps), -32768L, 32767L)));
}

// Creates the message at its full header length, so whatever is not set here reads 0. The caller
// still has to fill offset 16 and, when values follow, the values offset.
Message header(std::uint16_t type, const InterfererEventFacts& facts) {
    Message m(type, VALUES_OFFSET);
    m.u32(4, facts.deviceId);
    m.u32(8, facts.sequence);
    m.u8(EVENT_OFFSET, static_cast<std::uint8_t>(facts.event));
    return m;
}

// Appends values byte by byte behind the header.
class Writer {
public:
    // Starts at the message's present end, so the header must have its full length before a writer
    // is made.
    explicit Writer(Message& m) : m_(m), at_(m.size()) {}
    void u8(std::uint8_t v) { m_.u8(at_++, v); }
    void u16(std::uint16_t v) {
        m_.u16(at_, v);
        at_ += 2;
    }
    void u32(std::uint32_t v) {
        m_.u32(at_, v);
        at_ += 4;
    }
    void bytes(std::span<const std::uint8_t> v) {
        m_.bytes(at_, v);
        at_ += v.size();
    }
    // One tag element; the caller keeps its length within a byte.
    template <typename Fill>
    void element(Tag tag, std::size_t length, Fill fill) {
        // The length goes out before the content, so fill must write exactly that many bytes or a
        // reader loses its place in the elements behind it.
        u8(tag);
        u8(static_cast<std::uint8_t>(length));
        fill();
    }

private:
    Message& m_;
    std::size_t at_;
};


// The highest channels come first: 40 channels take two words, channel 35 being bit 3 of word 0
// and channel 0 bit 0 of word 1.
std::vector<std::uint32_t> channelWords(const std::vector<bool>& channels) {
    const std::size_t words = (channels.size() + 31) / 32;
    std::vector<std::uint32_t> set(words, 0);
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (channels[i])
            set[words - 1 - i / 32] |= 1u << (i % 32);
    return set;
}

// The same reversed order in bytes: of 11 channels, channel 9 sets 0x02 in byte 0 and channel 2
// sets 0x04 in byte 1.
std::vector<std::uint8_t> channelBytes(const std::vector<bool>& channels) {
    const std::size_t bytes = (channels.size() + 7) / 8;
    std::vector<std::uint8_t> set(bytes, 0);
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (channels[i])
            set[bytes - 1 - i / 8] = static_cast<std::uint8_t>(set[bytes - 1 - i / 8] | (1u << (i % 8)));
    return set;
}

}  // namespace

Message interfererFlagMessage(const InterfererEventFacts& facts) {
    Message m = header(proto::INTERFERER_FLAGS, facts);
    m.u8(VALUES_OFFSET_FIELD, static_cast<std::uint8_t>(VALUES_OFFSET));
    std::uint32_t flags = FLAG_TEMPLATE;
    Writer w(m);
    w.u32(facts.templateId);
    // Centre and level come from the first transmitter alone, while the count written below covers
    // all of them.
    if (const DeviceReport* r = facts.report; r && !r->transmitters.empty()) {
        const TransmitterReport& first = r->transmitters.front();
        flags |= FLAG_VALUE_A | FLAG_VALUE_B | FLAG_WORD | FLAG_RATIO | FLAG_LEVEL | FLAG_DUTY | FLAG_CHANNELS_USED |
                 FLAG_TRANSMITTERS;
        w.u32(r->centreKHz);
        w.u32(r->widthKHz);
        w.u32(first.centreKHz);
        w.u32(ratioOf(r->dutyPercent));
        w.u16(levelOf(first.levelDbm, 256));
        w.u16(percentOf(r->dutyPercent));
        w.u16(r->channelsUsed);
        w.u8(static_cast<std::uint8_t>(r->transmitters.size()));
        if (!facts.channels.empty()) {
            flags |= FLAG_CHANNEL_SET;
            for (std::uint32_t word : channelWords(facts.channels))
                w.u32(word);
        }
        if (!facts.address.empty()) {
            flags |= FLAG_ADDRESS;
            // The address has no fixed size, so a length byte goes before it, and anything past
            // 255 bytes is cut.
            const auto address = facts.address.first(std::min(facts.address.size(), MAX_ELEMENT));
            w.u8(static_cast<std::uint8_t>(address.size()));
            w.bytes(address);
        }
    }
    // Only now is it known which optional values were written.
    m.u32(16, flags);
    return m;
}

Message interfererTagMessage(const InterfererEventFacts& facts) {
    Message m = header(proto::INTERFERER_TAGS, facts);
    m.u32(16, facts.templateId);
    const DeviceReport* r = facts.report;
    if (!r || r->transmitters.empty())
        return m;  // no elements: offset 0
    m.u8(VALUES_OFFSET_FIELD, static_cast<std::uint8_t>(VALUES_OFFSET));
    Writer w(m);
    // Four-byte entries limit the count: 255 / 4 = 63 transmitters, 252 bytes. The narrower lists
    // use the same n, so position i means the same transmitter in every list.
    const std::size_t n = std::min(r->transmitters.size(), MAX_ELEMENT / 4);
    const auto each = [&](auto put) {
        for (std::size_t i = 0; i < n; ++i)
            put(r->transmitters[i]);
    };
    w.element(TAG_VALUE_A, 4, [&] { w.u32(r->centreKHz); });
    w.element(TAG_VALUE_B, 4, [&] { w.u32(r->widthKHz); });
    w.element(TAG_WORDS, 4 * n, [&] { each([&](const TransmitterReport& t) { w.u32(t.centreKHz); }); });
    w.element(TAG_WORDS2, 4 * n, [&] {
        each([&](const TransmitterReport& t) { w.u32(static_cast<std::uint32_t>(t.slotOffsetUs)); });
    });
    // Levels are in 1/128 dB here but 1/256 dB in the flag form: -60 dBm is -7680 here and -15360
    // there.
    w.element(TAG_FLOATS, 2 * n, [&] { each([&](const TransmitterReport& t) { w.u16(levelOf(t.levelDbm, 128)); }); });
    w.element(TAG_INTS, n, [&] { each([&](const TransmitterReport& t) { w.u8(t.kind); }); });
    w.element(TAG_RATIO, 4, [&] { w.u32(ratioOf(r->dutyPercent)); });
    w.element(TAG_DUTY, 2, [&] { w.u16(percentOf(r->dutyPercent)); });
    w.element(TAG_CHANNELS_USED, 2, [&] { w.u16(r->channelsUsed); });
    if (!facts.channels.empty()) {
        const std::vector<std::uint8_t> set = channelBytes(facts.channels);  // at most 255 channels: 32 bytes
        w.element(TAG_CHANNEL_SET, set.size(), [&] { w.bytes(set); });
    }
    if (!facts.address.empty()) {
        const auto address = facts.address.first(std::min(facts.address.size(), MAX_ELEMENT));
        w.element(TAG_ADDRESS, address.size(), [&] { w.bytes(address); });
    }
    // Type 0 is a real value and is sent; only a negative one leaves the element out.
    if (facts.deviceType >= 0)
        w.element(TAG_DEVICE_TYPE, 1, [&] { w.u8(static_cast<std::uint8_t>(facts.deviceType)); });
    return m;
}

}  // namespace brevind
