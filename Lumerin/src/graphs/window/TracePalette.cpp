/*
 * Gives a trace its opaque colour by wrapping its number around a fixed table, so traces past the
 * end repeat earlier colours.
 */
#include "window/TracePalette.h"

#include <array>
#include <cstddef>

namespace tracepalette {

namespace {

constexpr std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

constexpr std::array<std::uint32_t, kColours> kPalette = {
    Rgb(255, 255, 0),  Rgb(255, 0, 128),   Rgb(0, 255, 255),   Rgb(0, 255, 64),   Rgb(0, 0, 160),
    Rgb(255, 0, 0),    Rgb(128, 64, 64),   Rgb(0, 0, 0),       Rgb(255, 128, 64), Rgb(128, 128, 255),
    Rgb(0, 128, 64),   Rgb(169, 120, 56),  Rgb(0, 128, 255),   Rgb(255, 128, 255), Rgb(0, 64, 64),
    Rgb(128, 0, 255),  Rgb(255, 195, 0),
};

}  // namespace

std::uint32_t TraceColour(int n, bool skipFirstColour)
{
    const int index = n < 0 ? 0 : n;
    // Skipping keeps entry 0 out of the cycle: trace 16 wraps to entry 1, while without skipping
    // it gets entry 16 and trace 17 wraps to entry 0.
    const int entry = skipFirstColour ? 1 + index % (kColours - 1) : index % kColours;
    return kPalette[static_cast<std::size_t>(entry)];
}

}  // namespace tracepalette
