#pragma once
// The colours of a graph window's traces: 17 colours in turn, or, for windows that keep the
// first colour for something else, the other 16 in turn.

#include <cstdint>

namespace tracepalette {

inline constexpr int kColours = 17;

// 0xFFRRGGBB of trace n (n >= 0; a negative n counts as 0).
std::uint32_t TraceColour(int n, bool skipFirstColour);

}  // namespace tracepalette
