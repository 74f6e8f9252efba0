#pragma once
// Object identifiers as dotted decimal text without a leading dot ("1.3.6.1.2.1.1.3.0"), and
// their BER content octets.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr std::size_t SNMP_OID_MIN_ARCS = 2;
constexpr std::size_t SNMP_OID_MAX_ARCS = 128;

struct SnmpOidArcs {
    // Only the first count are meaningful; left uninitialised, as zeroing costs more than parsing.
    std::array<std::uint32_t, SNMP_OID_MAX_ARCS> arcs;
    std::size_t count = 0;
};

// Valid text: 2 to 128 decimal arcs of at most 32 bits, the first 0, 1 or 2, the second below 40
// unless the first is 2 (and small enough that first * 40 + second still fits 32 bits).
bool ParseOidText(std::string_view text, SnmpOidArcs& out);
bool IsValidOidText(std::string_view text);
// Throws MalformedData for invalid text.
void ValidateOidText(std::string_view text);

// The content octets of an OBJECT IDENTIFIER back to text; throws MalformedData.
std::string DecodeOidContent(const std::uint8_t* content, std::size_t length);
