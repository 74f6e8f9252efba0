/*
 * Fills a fixed buffer from its end towards its start, so callers write the last field first and
 * each item as content, length, tag. Reserve moves the write position down and is the one place
 * where space is checked. Compound items take a mark from size() before their content, and Header
 * turns the growth since then into the length.
 */
#include "engine/BerWriter.h"

#include "engine/SnmpOid.h"
#include "engine/SnmpTypes.h"

#include <cstring>

namespace {

constexpr std::size_t MAX_LENGTH = 0xFFFF;

}  // namespace

std::uint8_t* BerWriter::Reserve(std::size_t count) {
    if (static_cast<std::size_t>(pos_ - begin_) < count)
        ThrowSnmp(SnmpExceptions::BufferExhausted);
    pos_ -= count;
    return pos_;
}

void BerWriter::Byte(std::uint8_t value) { *Reserve(1) = value; }

void BerWriter::Bytes(const void* bytes, std::size_t count) {
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (count > 0)
        std::memcpy(Reserve(count), bytes, count);
}

void BerWriter::Length(std::size_t length) {
    if (length < 0x80) {
        Byte(static_cast<std::uint8_t>(length));
        return;
    }
    if (length > MAX_LENGTH)
        ThrowSnmp(SnmpExceptions::InvalidArgument);
    // Three octets are reserved at once and filled in reading order: length 200 becomes 82 00 C8.
    std::uint8_t* p = Reserve(3);
    p[0] = 0x82;
    p[1] = static_cast<std::uint8_t>(length >> 8);
    p[2] = static_cast<std::uint8_t>(length);
}

void BerWriter::Integer(std::uint8_t tag, std::uint64_t value, std::uint8_t topOctet) {
    std::uint8_t octets[9];
    octets[0] = topOctet;
    for (int i = 0; i < 8; ++i)
        octets[1 + i] = static_cast<std::uint8_t>(value >> (56 - 8 * i));
    // Drop leading octets while the nine high bits of the rest are all zeros or all ones.
    std::size_t first = 0;
    // 128 stops at 00 80, because dropping the 00 would make it negative, while -128 shrinks to
    // the single octet 80. The last octet is kept in any case, so zero is written as one 00.
    while (first < 8) {
        const unsigned nineBits = (static_cast<unsigned>(octets[first]) << 1) | (octets[first + 1] >> 7);
        if (nineBits != 0 && nineBits != 0x1FF)
            break;
        ++first;
    }
    const std::size_t count = 9 - first;
    Bytes(octets + first, count);
    Byte(static_cast<std::uint8_t>(count));
    Byte(tag);
}

void BerWriter::SignedInteger(std::uint8_t tag, std::int64_t value) {
    Integer(tag, static_cast<std::uint64_t>(value), value < 0 ? 0xFF : 0x00);
}

void BerWriter::UnsignedInteger(std::uint8_t tag, std::uint64_t value) { Integer(tag, value, 0x00); }

void BerWriter::OctetValue(std::uint8_t tag, std::string_view bytes) {
    const std::size_t mark = size();
    Bytes(bytes.data(), bytes.size());
    Header(tag, mark);
}

void BerWriter::Oid(std::string_view text) {
    SnmpOidArcs oid;
    if (!ParseOidText(text, oid))
        ThrowSnmp(SnmpExceptions::MalformedData);
    const std::size_t mark = size();
    // Sub-identifiers last to first; the first two arcs share one.
    for (std::size_t i = oid.count; i-- > 1;) {
        // ParseOidText has bounded the second arc, so this sum fits 32 bits: 2.999 gives 1079.
        std::uint32_t value = i == 1 ? oid.arcs[0] * 40 + oid.arcs[1] : oid.arcs[i];
        std::uint8_t groups[5];
        std::size_t first = sizeof groups - 1;
        groups[first] = static_cast<std::uint8_t>(value & 0x7F);
        // Groups of seven bits fill the array from its end, with the high bit set on all but the
        // last: 1079 becomes 88 37. Five groups hold 35 bits, enough for any arc.
        for (value >>= 7; value != 0; value >>= 7)
            groups[--first] = static_cast<std::uint8_t>(0x80 | (value & 0x7F));
        Bytes(groups + first, sizeof groups - first);
    }
    Header(snmp_tag::OBJECT_IDENTIFIER, mark);
}
