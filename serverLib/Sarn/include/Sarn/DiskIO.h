#pragma once
// Transfer functions of the record format: strings and blocks with a u32 count in front.

#include <Sarn/SarnTypes.h>

#include <string>
#include <vector>

namespace sarn {

constexpr std::uint32_t MAX_STRING_UNITS = 100000;
constexpr std::uint32_t MAX_BLOCK_ITEMS = 1000000;

}  // namespace sarn

// u32 unit count (0 for an empty text), then the UTF-16 units. On reading, a count above
// 100000 is refused with a log line and the text is left untouched.
SARN_EXPORT bool stringIOFunc(sarn::IoFunc io, std::FILE* file, std::u16string& text);
// u32 element count, then count * elementSize bytes. On reading, a count above 1000000 is
// refused with a log line; the block is resized to count * elementSize bytes.
SARN_EXPORT bool dataIOFunc(sarn::IoFunc io, std::FILE* file, std::vector<std::uint8_t>& data,
                            std::uint32_t& count, std::uint32_t elementSize);
