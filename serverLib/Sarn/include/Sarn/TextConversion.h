#pragma once
// Conversions between the libraries' UTF-16 texts and UTF-8 (log lines, file names), shared
// with the session library.

#include <Sarn/SarnExport.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sarn::detail {

SARN_EXPORT std::u16string toU16(std::string_view utf8);
SARN_EXPORT std::string toUtf8(std::u16string_view text);
// 8-bit characters as the sensor sends them (Latin-1), one unit each.
SARN_EXPORT std::u16string fromLatin1(const std::uint8_t* bytes, std::size_t count);

// Length of a terminated text, at most maxUnits.
SARN_EXPORT std::size_t u16len(const char16_t* text, std::size_t maxUnits = SIZE_MAX);
// Copies at most units - 1 units and always terminates.
SARN_EXPORT void copyToFixed(char16_t* destination, std::size_t units, std::u16string_view text);

// "%u.%u.%u" of (v >> 24, (v >> 16) & 0xFF, v & 0xFFFF).
SARN_EXPORT std::string versionText(std::uint32_t version);
// "%u.%u.%u.%u" of four address bytes in text order.
SARN_EXPORT std::string ipv4Text(const std::uint8_t address[4]);

}  // namespace sarn::detail
