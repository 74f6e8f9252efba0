/*
 * Parses dotted OID text into arcs and rebuilds such text from BER content octets. ParseOidText
 * holds the rules for text, and the other two text checks rely on it. DecodeOidContent applies its
 * own limits on arc size and count while it builds the string, so its result needs no second
 * parse.
 */
#include "engine/SnmpOid.h"

#include "engine/SnmpTypes.h"

#include <charconv>

namespace {

constexpr std::uint64_t MAX_SUBIDENTIFIER = 0xFFFFFFFFull;
// 128 arcs of at most ten digits and their dots.
constexpr std::size_t MAX_OID_TEXT = SNMP_OID_MAX_ARCS * 11;

}  // namespace

bool ParseOidText(std::string_view text, SnmpOidArcs& out) {
    out.count = 0;
    std::size_t at = 0;
    for (;;) {
        if (out.count == SNMP_OID_MAX_ARCS)
            return false;
        std::uint64_t value = 0;
        std::size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
            // Testing after each digit keeps value far below the 64-bit limit, however many digits
            // follow.
            if (value > MAX_SUBIDENTIFIER)
                return false;
            ++at;
            ++digits;
        }
        // Catches empty text, a leading dot and doubled dots, and also a trailing one: after
        // "1.3." the loop comes round once more and finds no digit.
        if (digits == 0)
            return false;
        out.arcs[out.count++] = static_cast<std::uint32_t>(value);
        if (at == text.size())
            break;
        if (text[at] != '.')
            return false;
        ++at;
    }
    if (out.count < SNMP_OID_MIN_ARCS)
        return false;
    const std::uint32_t first = out.arcs[0];
    const std::uint32_t second = out.arcs[1];
    if (first > 2)
        return false;
    if (first < 2)
        return second < 40;
    // The encoder adds 80 to this arc, so 4294967215 is the largest that still fits 32 bits.
    return second <= MAX_SUBIDENTIFIER - 80;
}

bool IsValidOidText(std::string_view text) {
    SnmpOidArcs arcs;
    return ParseOidText(text, arcs);
}

void ValidateOidText(std::string_view text) {
    if (!IsValidOidText(text))
        ThrowSnmp(SnmpExceptions::MalformedData);
}

std::string DecodeOidContent(const std::uint8_t* content, std::size_t length) {
    if (length == 0)
        return "0.0";
    // Built in place: at most 128 arcs of ten digits, each with its dot.
    std::array<char, MAX_OID_TEXT + 1> text;
    std::size_t used = 0;
    // Appends a number at used and moves used past its last digit.
    auto number = [&](std::uint64_t v) {
        used = static_cast<std::size_t>(std::to_chars(text.data() + used, text.data() + text.size(), v).ptr - text.data());
    };
    std::size_t arcs = 0;
    std::size_t at = 0;
    while (at < length) {
        const std::size_t start = at;
        std::uint64_t value = 0;
        for (;;) {
            if (at == length)
                ThrowSnmp(SnmpExceptions::MalformedData);  // ends inside a sub-identifier
            const std::uint8_t octet = content[at++];
            value = (value << 7) | (octet & 0x7Fu);
            // The limit is tested before the next shift, so a long run of octets cannot overflow
            // value.
            if (value > MAX_SUBIDENTIFIER)
                ThrowSnmp(SnmpExceptions::MalformedData);
            if ((octet & 0x80) == 0)
                break;
        }
        // The first sub-identifier carries two arcs. A single octet is split by 40, so 43 gives
        // 1.3 and 80 gives 2.0. With more octets the first arc is 2 and the rest is value less 80:
        // 88 37 is 1079, hence 2.999. For one octet below 80 the subtraction wraps, but both arcs
        // are then replaced.
        if (arcs == 0) {
            std::uint64_t firstArc = 2;
            std::uint64_t secondArc = value - 80;
            if (at - start == 1) {
                firstArc = value / 40;
                secondArc = value % 40;
                if (firstArc > 2)
                    ThrowSnmp(SnmpExceptions::MalformedData);
            } else if (value < 0x80) {
                // Several octets must stand for 128 or more: a padded smaller value would wrap
                // the second arc, or give 2.40-2.47, whose one-octet form is refused above.
                ThrowSnmp(SnmpExceptions::MalformedData);
            }
            number(firstArc);
            text[used++] = '.';
            number(secondArc);
            arcs = 2;
        } else {
            // Counting the first sub-identifier as two arcs allows 127 sub-identifiers in all,
            // which also keeps the text within its array.
            if (++arcs > SNMP_OID_MAX_ARCS)
                ThrowSnmp(SnmpExceptions::MalformedData);
            text[used++] = '.';
            number(value);
        }
    }
    return std::string(text.data(), used);
}
