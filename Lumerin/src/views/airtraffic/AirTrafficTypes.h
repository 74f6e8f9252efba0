#pragma once
// The air-traffic picture's choices, limits and colours.

#include <cstdint>

// How interferer rows are coloured.
enum AirTrafficColorMode : int {
    kColorNone = 1,
    kColorDutyCycle = 2,
    kColorPowerLevel = 3,
};

// How interferer rows are stacked, the first lowest; any other value keeps the buffer's order.
enum AirTrafficOrder : int {
    kOrderDutyCycle = 1,
    kOrderRecentDiscovery = 2,
    kOrderPowerLevel = 3,
    kOrderUpTime = 4,
};

namespace airtraffic {

inline constexpr int kMostBssBars = 30;
inline constexpr int kMostInterfererRows = 25;
inline constexpr std::uint8_t kBssFillAlpha = 165;

// An opaque colour as 0xFFRRGGBB (the layout QColor takes), kept free of the GUI libraries.
constexpr std::uint32_t Rgb(int red, int green, int blue)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) |
           static_cast<std::uint32_t>(blue);
}
constexpr int Red(std::uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFFu); }
constexpr int Green(std::uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFFu); }
constexpr int Blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFFu); }

}  // namespace airtraffic

// The picture's colours and sizes, fixed at construction.
struct CAirTrafficDisplayColorScheme {
    std::uint32_t background = airtraffic::Rgb(255, 255, 255);
    std::uint32_t bssFill = airtraffic::Rgb(128, 175, 201);
    std::uint32_t bssOutline = airtraffic::Rgb(47, 101, 130);
    int bssOutlineWidth = 1;
    std::uint32_t fillFull = airtraffic::Rgb(216, 51, 16);
    std::uint32_t fillEmpty = airtraffic::Rgb(251, 200, 189);
    std::uint32_t text = airtraffic::Rgb(0, 0, 0);
    std::uint32_t outerFrameBottomRight = airtraffic::Rgb(121, 131, 167);
    std::uint32_t outerFrameTopLeft = airtraffic::Rgb(76, 85, 124);
    std::uint32_t innerFrameBottomRight = airtraffic::Rgb(198, 200, 212);
    std::uint32_t innerFrameTopLeft = airtraffic::Rgb(198, 200, 212);
    std::uint32_t orderBarBottom = airtraffic::Rgb(0, 0, 0);
    std::uint32_t orderBarTop = airtraffic::Rgb(194, 194, 194);
    int stripSize = 20;
    std::uint32_t channelBoxFill = airtraffic::Rgb(0, 0, 0);
    std::uint32_t channelText = airtraffic::Rgb(255, 255, 255);
    std::uint32_t bandSpanFill = airtraffic::Rgb(144, 144, 144);
    std::uint32_t channelBoxFrameTopLeft = airtraffic::Rgb(0, 0, 0);
    std::uint32_t bandSpanFrame = airtraffic::Rgb(144, 144, 144);
    std::uint32_t channelBoxFrameBottomRight = airtraffic::Rgb(255, 255, 255);
};
