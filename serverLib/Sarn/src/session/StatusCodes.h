#pragma once

#include <cstdint>

namespace sarn::detail {

// Status codes handed to callers' handlers that more than one part of the library reports.
inline constexpr std::uint32_t CODE_OPENED = 0x10000000;
inline constexpr std::uint32_t CODE_IMPLICIT_CLOSE = 0x30000000;
inline constexpr std::uint32_t CODE_ANTENNA_NOT_SUPPORTED = 0x60020000;
inline constexpr std::uint32_t CODE_REFUSED = 0xD8010000;

// Antennas beyond the first need a sensor of at least this protocol version.
inline constexpr std::uint32_t FIRST_ANTENNA_VERSION = 0x01000001;

// The longest sweep time the protocol carries, in microseconds.
inline constexpr unsigned MAX_SWEEP_USECS = 30000;

}  // namespace sarn::detail
