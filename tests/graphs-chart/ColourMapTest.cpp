// The colour table over sweep codes: which ramp entry a code takes, and the range colours.
#include "chart/ui/ColourMap.h"

#include "ui/UIUtilities.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using chart::ColourMap;

namespace {

// Checks the table that turns an 8-bit sweep code into a colour. A code is first read as a value,
// signed dBm or half per cents, then placed between bottom and top: inside the range it selects a
// ramp entry, outside it takes the below or above colour. The expected colours come from the
// shared ramp itself, so the tests fix which entry is chosen and not what it looks like.
constexpr QRgb kBelow = 0xFF000000;
constexpr QRgb kAbove = 0xFFFFFFFF;

QRgb Ramp(int entry)
{
    // Entries 0 to 100 are used here, so an entry number reads as a percentage of the range.
    return UIUtilities::RampTable()[static_cast<std::size_t>(entry)];
}

TEST(ColourMap, CodesTakeTheRampEntryTheirPlaceBetweenBottomAndTopSelects)
{
    struct Case { ColourMap::Codes codes; double bottom; double top; int code; QRgb expected; };
    using Codes = ColourMap::Codes;
    // The entry is 100 * (value - bottom) / (top - bottom): code 186 is -70, and 20 of the 80 dB
    // from -90 to -10 give 25. Both ends belong to the range.
    const std::vector<Case> cases = {
        // Power codes are signed dBm: 156 is -100, 206 is -50, 231 is -25, 0 is 0.
        {Codes::PowerDbm, -100, 0, 156, Ramp(0)},
        {Codes::PowerDbm, -100, 0, 206, Ramp(50)},
        {Codes::PowerDbm, -100, 0, 231, Ramp(75)},
        {Codes::PowerDbm, -100, 0, 0, Ramp(100)},
        {Codes::PowerDbm, -100, 0, 155, kBelow},
        {Codes::PowerDbm, -100, 0, 128, kBelow},  // -128, the lowest code
        {Codes::PowerDbm, -100, 0, 1, kAbove},
        {Codes::PowerDbm, -100, 0, 127, kAbove},
        {Codes::PowerDbm, -90, -10, 186, Ramp(25)},  // -70 of -90..-10
        // Density codes are half per cent: 100 is 50 %, 200 is 100 %.
        {Codes::DensityPercent, 0, 100, 0, Ramp(0)},
        {Codes::DensityPercent, 0, 100, 100, Ramp(50)},
        {Codes::DensityPercent, 0, 100, 200, Ramp(100)},
        {Codes::DensityPercent, 0, 100, 201, kAbove},
        {Codes::DensityPercent, 0, 100, 255, kAbove},
        {Codes::DensityPercent, 50, 100, 99, kBelow},
        {Codes::DensityPercent, 50, 100, 150, Ramp(50)},
    };
    for (const Case& c : cases) {
        const ColourMap map(c.codes, c.bottom, c.top, kBelow, kAbove);
        EXPECT_EQ(map.colour(static_cast<std::uint8_t>(c.code)), c.expected)
            << c.code << " in " << c.bottom << ".." << c.top;
    }
}

TEST(ColourMap, ATopNotAboveTheBottomGivesEveryCodeTheBelowColour)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Comparisons with NaN are false, so a plain test for top <= bottom would let the last two
    // pairs through.
    for (const auto& [bottom, top] : std::vector<std::pair<double, double>>{{0, 0}, {10, -10}, {nan, 0}, {0, nan}}) {
        const ColourMap map(ColourMap::Codes::PowerDbm, bottom, top, kBelow, kAbove);
        for (int code = 0; code < ColourMap::kCodes; ++code)
            ASSERT_EQ(map.colour(static_cast<std::uint8_t>(code)), kBelow) << bottom << ".." << top << " code " << code;
    }
}

TEST(ColourMap, ARangeOrColourChangeRebuildsTheTable)
{
    ColourMap map(ColourMap::Codes::PowerDbm, -100, 0, kBelow, kAbove);
    map.setRange(-50, 0);
    // -50 is now the bottom, so the code that gave entry 50 gives entry 0.
    EXPECT_EQ(map.colour(206), Ramp(0));
    EXPECT_EQ(map.colour(156), kBelow);
    map.setRangeColours(0xFF101010, 0xFF202020);
    EXPECT_EQ(map.colour(156), 0xFF101010u);
    EXPECT_EQ(map.colour(1), 0xFF202020u);
    // -25 is halfway from -50 to 0: the new colours left the range as it was, and the table is
    // indexed by the code itself.
    EXPECT_EQ(map.table()[231], Ramp(50));
}

}  // namespace
