#pragma once
// Colours of the graph windows' settings and set-up are written as 0x00BBGGRR words (red in
// the low byte: 0xFF8000 is a blue); the console draws with 0xAARRGGBB (the QRgb layout).

#include <cstdint>

// 0x00BBGGRR to the opaque 0xFFRRGGBB; the unused top byte of the word is dropped.
constexpr std::uint32_t FromColorRef(std::uint32_t colorRef)
{
    const std::uint32_t red = colorRef & 0xFFu;
    const std::uint32_t green = (colorRef >> 8) & 0xFFu;
    const std::uint32_t blue = (colorRef >> 16) & 0xFFu;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

static_assert(FromColorRef(0xFF8000) == 0xFF0080FFu, "0xFF8000 is the plots' blue");
static_assert(FromColorRef(0x0000FF) == 0xFFFF0000u, "0x0000FF is red");
