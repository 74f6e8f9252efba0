#pragma once
// Xerces-C texts (UTF-16 XMLCh) to and from the library's texts.

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <string>
#include <type_traits>

namespace sarn::detail {

static_assert(std::is_same_v<XMLCh, char16_t>, "Xerces-C must be built with char16_t characters");

std::u16string xmlToU16(const XMLCh* text);
std::u16string xmlToU16(const XMLCh* text, std::size_t length);
std::string xmlToUtf8(const XMLCh* text);

// The text without leading and trailing white space.
std::u16string trimmed(const std::u16string& text);

// A decimal number as the element texts hold it: leading blanks, an optional sign, digits;
// anything else ends the number. No digits or a negative number give 0; a number too large
// for 32 bits gives the largest.
std::uint32_t unsignedValue(const std::u16string& text);

}  // namespace sarn::detail
