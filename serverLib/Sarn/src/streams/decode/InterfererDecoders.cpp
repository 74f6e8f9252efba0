// Interferer event messages in their two forms: a flag word announcing which values follow
// (0x2219), and a sequence of {tag, length, value} elements (0x221E).

#include "streams/decode/Decoders.h"
#include "streams/decode/NewMessage.h"
#include "streams/decode/Payload.h"

#include <optional>

namespace sarn::detail {
namespace {

// Both message forms end in the same InterfererEventData, begun by newEvent from the event byte
// and device id. The flag form reads its values through a cursor in bit order, so each position
// depends on the values before it. The tag form steps by each element's own length and can pass
// over tags it does not know. Channels arrive in both as a bit set that is resolved against the
// stream's channel map. A value or element body running past the end refuses the whole message.
constexpr std::size_t DEVICE_ID_OFFSET = 4;
constexpr std::size_t FLAGS_OFFSET = 16;  // the template id in the tag form
constexpr std::size_t EVENT_BYTE = 20;
constexpr std::size_t VALUES_OFFSET_BYTE = 21;
constexpr std::size_t FLAG_FORM_MIN_LENGTH = 24;
constexpr std::size_t TAG_FORM_MIN_LENGTH = 22;
constexpr std::size_t TAG_FORM_FIRST_ELEMENT = 22;
constexpr std::size_t ELEMENT_HEADER = 2;

constexpr double RATIO_SCALE = 1.0 / 2147483648.0;  // i32 as a fraction of 2^31
// The same raw number means twice as much in the tag form: 256 is 1.0 here and 2.0 there.
constexpr float FLAG_FORM_FLOAT_SCALE = 256.0f;
constexpr float TAG_FORM_FLOAT_SCALE = 128.0f;
constexpr float LEVEL16_SCALE = 256.0f;
constexpr float DBM8_SCALE = 16.0f;

// Bits of the flag word, in the order their values follow.
enum FlagBit : unsigned {
    // The enumerators count up from 0 to 10, so inserting one would shift the wire bits of all
    // after it.
    FLAG_TEMPLATE_ID = 0,
    FLAG_VALUE_A,
    FLAG_VALUE_B,
    FLAG_WORD,
    FLAG_RATIO,
    FLAG_FLOAT,
    FLAG_LEVEL16,
    FLAG_COUNT16,
    FLAG_BYTE_A,
    FLAG_CHANNELS,
    FLAG_BYTES,
};

// These numbers do not match the flag bits: tag 0 is value A, while bit 0 is the template id,
// which the tag form carries in its fixed part.
enum Tag : std::uint8_t {
    TAG_VALUE_A = 0,
    TAG_VALUE_B = 1,
    TAG_WORDS = 2,
    TAG_RATIO = 3,
    TAG_FLOATS = 4,
    TAG_LEVEL16 = 5,
    TAG_COUNT16 = 6,
    TAG_CHANNELS = 7,
    TAG_BYTES = 8,
    TAG_WORD_A = 9,
    TAG_WORD_B = 10,
    TAG_BYTE_B = 11,
    TAG_WORD_C = 12,
    TAG_DBM8 = 13,
    TAG_EXTRA_BYTE = 14,
    TAG_WORD_D = 15,
    TAG_WORDS2 = 16,
    TAG_INTS = 17,
};

// Wire numbers are mapped one by one, so they need not equal the record's constants. Above 2 there
// is no event, and newEvent then refuses the message.
std::optional<std::uint32_t> eventOf(std::uint8_t wireEvent) {
    switch (wireEvent) {
    case 0:
        return InterfererEventData::EVENT_UP;
    case 1:
        return InterfererEventData::EVENT_UPDATE;
    case 2:
        return InterfererEventData::EVENT_DOWN;
    default:
        return std::nullopt;
    }
}

// Scaled in double and rounded once, at the cast. 0x40000000 gives 0.5 and 0x80000000 gives -1.
float ratioOf(const std::uint8_t* p) {
    return static_cast<float>(wire::be32s(p) * RATIO_SCALE);
}

// The channels of the reference map that a bit-set marks. The set is made of big-endian
// units of unitBytes, stored last unit first: the last unit covers channels from 0 on.
ChannelMap markedChannels(const ChannelMap& reference, const std::uint8_t* set, std::size_t unitBytes) {
    const std::size_t bitsPerUnit = unitBytes * 8;
    // Rounded up to whole units: 40 channels in 4-byte units need two. The caller must have
    // checked that bitSetBytes() bytes can be read from set.
    const std::size_t units = (reference.entries.size() + bitsPerUnit - 1) / bitsPerUnit;
    ChannelMap marked;
    marked.entries.reserve(reference.entries.size());
    for (std::size_t i = 0; i < reference.entries.size(); ++i) {
        const std::size_t unit = units - 1 - i / bitsPerUnit;
        const std::size_t bitInUnit = i % bitsPerUnit;
        // Both the units and the bytes in them run backwards. With 40 channels and 4-byte units,
        // channel 0 is bit 0 of byte 7, and channel 35 is in unit 0, bit 3 of byte 3.
        const std::uint8_t byte = set[unit * unitBytes + (unitBytes - 1 - bitInUnit / 8)];
        if (byte & (1u << (bitInUnit % 8)))
            marked.entries.push_back(reference.entries[i]);
    }
    return marked;
}

// Must round as markedChannels does, because callers use it to bound that function's reads. For 40
// channels it gives 8 bytes with 4-byte units and 5 with single bytes.
std::size_t bitSetBytes(const ChannelMap& reference, std::size_t unitBytes) {
    const std::size_t bitsPerUnit = unitBytes * 8;
    return (reference.entries.size() + bitsPerUnit - 1) / bitsPerUnit * unitBytes;
}

// Reads up to byte 20, so callers check the minimum length first. An unknown event gives null
// before a record is made.
StreamMsgPtr<InterfererEventData> newEvent(const DecodeInput& input, const Payload& payload) {
    const auto event = eventOf(payload.u8(EVENT_BYTE));
    if (!event)
        return nullptr;
    auto interferer = newMessage<InterfererEventData>(input.request);
    interferer->event = *event;
    interferer->deviceId = payload.u32(DEVICE_ID_OFFSET);
    return interferer;
}

// Without the map, neither the length of a bit set nor the channels it marks can be known.
bool hasReferenceChannels(const DecodeInput& input) {
    return input.channels && !input.channels->entries.empty();
}

// One flagged value after another; false when a value runs past the end.
bool readFlaggedValues(const DecodeInput& input, const Payload& payload, InterfererEventData& out) {
    // Bits above FLAG_BYTES are not tested, so values they might announce stay unread.
    const std::uint32_t flags = payload.u32(FLAGS_OFFSET);
    const auto flagged = [flags](FlagBit bit) { return (flags & (1u << bit)) != 0; };
    PayloadCursor cursor(payload, payload.u8(VALUES_OFFSET_BYTE));

    // The leading 1 marks the value as present. On a short read the field is left alone and the
    // caller gives up, since no later value could be located.
    const auto readU32 = [&cursor](OptionalValue<std::uint32_t>& value) {
        const std::uint8_t* p = cursor.take(4);
        if (p)
            value = {1, wire::be32(p)};
        return p != nullptr;
    };
    if (flagged(FLAG_TEMPLATE_ID) && !readU32(out.templateId))
        return false;
    if (flagged(FLAG_VALUE_A) && !readU32(out.valueA))
        return false;
    if (flagged(FLAG_VALUE_B) && !readU32(out.valueB))
        return false;
    if (flagged(FLAG_WORD)) {
        const std::uint8_t* p = cursor.take(4);
        if (!p)
            return false;
        // At most one word in this form, yet it goes into the vector that tag elements can fill
        // with many.
        out.words.push_back(wire::be32(p));
    }
    if (flagged(FLAG_RATIO)) {
        const std::uint8_t* p = cursor.take(4);
        if (!p)
            return false;
        out.ratio = {1, ratioOf(p)};
    }
    if (flagged(FLAG_FLOAT)) {
        const std::uint8_t* p = cursor.take(2);
        if (!p)
            return false;
        out.floats.push_back(wire::be16s(p) / FLAG_FORM_FLOAT_SCALE);
    }
    if (flagged(FLAG_LEVEL16)) {
        const std::uint8_t* p = cursor.take(2);
        if (!p)
            return false;
        // Unsigned, unlike the float above: raw 0xFF80 gives 255.5 here but -0.5 there.
        out.level16 = {1, wire::be16(p) / LEVEL16_SCALE};
    }
    if (flagged(FLAG_COUNT16)) {
        const std::uint8_t* p = cursor.take(2);
        if (!p)
            return false;
        out.count16 = {1, wire::be16(p)};
    }
    if (flagged(FLAG_BYTE_A)) {
        const std::uint8_t* p = cursor.take(1);
        if (!p)
            return false;
        out.byteA = {1, *p};
    }
    if (flagged(FLAG_CHANNELS) && hasReferenceChannels(input)) {
        const std::uint8_t* set = cursor.take(bitSetBytes(*input.channels, 4));
        if (!set)
            return false;
        out.channels = markedChannels(*input.channels, set, 4);
        out.hasChannels = 1;
    }
    if (flagged(FLAG_BYTES)) {
        // A count byte precedes the bytes, so three of them take four in the message. If the count
        // itself is missing, the second take is skipped and the null refuses the message.
        const std::uint8_t* count = cursor.take(1);
        const std::uint8_t* bytes = count ? cursor.take(*count) : nullptr;
        if (!bytes)
            return false;
        out.bytes.assign(bytes, bytes + *count);
    }
    return true;
}

// Sized at once (resize grows the vector geometrically, however many elements append to it).
void appendWords(std::vector<std::uint32_t>& words, const std::uint8_t* value, std::size_t length) {
    // New words go after those of earlier elements. A tail of one to three bytes is dropped: a
    // length of 10 gives two words.
    const std::size_t first = words.size();
    words.resize(first + length / 4);
    for (std::size_t i = 0; i + 4 <= length; i += 4)
        words[first + i / 4] = wire::be32(value + i);
}

// One element whose value lies inside the message; too short a value is skipped.
void applyElement(const DecodeInput& input, std::uint8_t tag, const std::uint8_t* value, std::size_t length,
                  InterfererEventData& out) {
    const auto setU32 = [value, length](OptionalValue<std::uint32_t>& field) {
        if (length >= 4)
            field = {1, wire::be32(value)};
    };
    // When a tag repeats, single values and the channel map keep the last element's content, while
    // the vectors append.
    switch (tag) {
    case TAG_VALUE_A:
        setU32(out.valueA);
        break;
    case TAG_VALUE_B:
        setU32(out.valueB);
        break;
    case TAG_WORDS:
        appendWords(out.words, value, length);
        break;
    case TAG_RATIO:
        if (length >= 4)
            out.ratio = {1, ratioOf(value)};
        break;
    case TAG_FLOATS: {
        const std::size_t first = out.floats.size();
        // An odd last byte is dropped: 5 bytes give two floats.
        out.floats.resize(first + length / 2);
        for (std::size_t i = 0; i + 2 <= length; i += 2)
            out.floats[first + i / 2] = wire::be16s(value + i) / TAG_FORM_FLOAT_SCALE;
        break;
    }
    case TAG_LEVEL16:
        if (length >= 2)
            out.level16 = {1, wire::be16(value) / LEVEL16_SCALE};
        break;
    case TAG_COUNT16:
        if (length >= 2)
            out.count16 = {1, wire::be16(value)};
        break;
    case TAG_CHANNELS:
        // The length may exceed the set, and the surplus is ignored. A set that is too short, or a
        // stream without channels, leaves the record's channels untouched.
        if (hasReferenceChannels(input) && length >= bitSetBytes(*input.channels, 1)) {
            out.channels = markedChannels(*input.channels, value, 1);
            out.hasChannels = 1;
        }
        break;
    case TAG_BYTES:
        // An element's length is one byte, so more than 255 bytes need several elements; appending
        // joins them.
        out.bytes.insert(out.bytes.end(), value, value + length);
        break;
    case TAG_WORD_A:
        setU32(out.wordA);
        break;
    case TAG_WORD_B:
        setU32(out.wordB);
        break;
    case TAG_BYTE_B:
        if (length >= 1)
            out.byteB = {1, value[0]};
        break;
    case TAG_WORD_C:
        setU32(out.wordC);
        break;
    case TAG_DBM8:
        // The byte is signed: 0xF8 is -8 and gives -0.5.
        if (length >= 1)
            out.dbm8 = {1, static_cast<std::int8_t>(value[0]) / DBM8_SCALE};
        break;
    case TAG_EXTRA_BYTE:
        // Stored without a presence mark, unlike byteB above.
        if (length >= 1)
            out.extraByte = value[0];
        break;
    case TAG_WORD_D:
        setU32(out.wordD);
        break;
    case TAG_WORDS2:
        appendWords(out.words2, value, length);
        break;
    case TAG_INTS:
        for (std::size_t i = 0; i < length; ++i)
            out.ints.push_back(static_cast<std::int8_t>(value[i]));
        break;
    default:
        break;  // a tag of a newer sensor
    }
}

}  // namespace

StreamMsgPtr<InterfererEventData> decodeInterfererFlags(const DecodeInput& input,
                                                        std::span<const std::uint8_t> message) {
    const Payload payload(message);
    if (payload.size() < FLAG_FORM_MIN_LENGTH)
        return nullptr;
    auto interferer = newEvent(input, payload);
    // A false result may leave the record half filled; returning null releases it through
    // StreamMsgPtr.
    if (!interferer || !readFlaggedValues(input, payload, *interferer))
        return nullptr;
    return interferer;
}

StreamMsgPtr<InterfererEventData> decodeInterfererTags(const DecodeInput& input,
                                                       std::span<const std::uint8_t> message) {
    const Payload payload(message);
    if (payload.size() < TAG_FORM_MIN_LENGTH)
        return nullptr;
    const std::size_t firstElement = payload.u8(VALUES_OFFSET_BYTE);
    // Zero means no elements. Otherwise the first must lie past the 22 fixed bytes; an offset
    // equal to the message size is accepted and yields none.
    if (firstElement != 0 && (firstElement < TAG_FORM_FIRST_ELEMENT || firstElement > payload.size()))
        return nullptr;
    auto interferer = newEvent(input, payload);
    if (!interferer)
        return nullptr;
    // The word that holds the flags in the other form is the template id here, so it is set in
    // each record of this form.
    interferer->templateId = {1, payload.u32(FLAGS_OFFSET)};
    if (firstElement == 0)
        return interferer;

    std::size_t offset = firstElement;
    // Stops when fewer than two bytes remain, so a single trailing byte is ignored.
    while (payload.holds(offset, ELEMENT_HEADER)) {
        const std::uint8_t tag = payload.u8(offset);
        const std::size_t length = payload.u8(offset + 1);
        const std::size_t valueOffset = offset + ELEMENT_HEADER;
        // An overlong element discards the whole record, including elements already applied.
        if (!payload.holds(valueOffset, length))
            return nullptr;
        applyElement(input, tag, payload.at(valueOffset), length, *interferer);
        // Moves on by at least the two header bytes, so the loop ends even if lengths are zero. An
        // element at 22 with length 4 has its value at 24 to 27 and the next element at 28.
        offset = valueOffset + length;
    }
    return interferer;
}

}  // namespace sarn::detail
