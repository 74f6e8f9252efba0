// The waterfall ring across its wrap: what it shows, a range change, and the pixel -> row
// mapping against the painted picture.
#include "chart/ui/WaterfallImage.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

using chart::ColourMap;
using chart::WaterfallImage;

namespace {

// Feeds numbered sweeps into a ring of image rows and compares what it paints with pictures built
// row by row from the same codes. Since a sweep's codes can be computed again from its number, a
// test can say which sweep belongs on which pixel row. Age 0 is the newest row, drawn at the
// bottom, and the tests fill the ring past its capacity so that its two slices have to join
// without a break.
constexpr int kBins = 8;
// Left wherever the waterfall paints nothing, so uncovered rows can be told from painted ones.
constexpr QRgb kBackground = 0xFFFF00FF;

// Sweep k's codes: neighbouring sweeps differ in every bin by far more than a ramp step.
std::vector<std::uint8_t> SweepCodes(int sweep)
{
    // The steps are odd, so a bin's code returns only after 256 sweeps. Sweep 2 has 2 * 97 + 31 =
    // 225 in bin 1.
    constexpr std::array<int, kBins> kSteps = {53, 97, 131, 17, 211, 7, 151, 89};
    std::vector<std::uint8_t> codes(kBins);
    for (int bin = 0; bin < kBins; ++bin)
        codes[static_cast<std::size_t>(bin)] = static_cast<std::uint8_t>((sweep * kSteps[static_cast<std::size_t>(bin)] + bin * 31) % 256);
    return codes;
}

ColourMap PowerMap(double bottom, double top)
{
    return ColourMap(ColourMap::Codes::PowerDbm, bottom, top, 0xFF000000, 0xFFFFFFFF);
}

void WriteSweep(QImage& image, int y, int sweep, const ColourMap& map)
{
    // Goes through the same colour map as the waterfall, so a difference points to the placing of
    // rows and not to the colours.
    const std::vector<std::uint8_t> codes = SweepCodes(sweep);
    for (int bin = 0; bin < kBins; ++bin)
        image.setPixel(bin, y, map.colour(codes[static_cast<std::size_t>(bin)]));
}

QImage Painted(const WaterfallImage& waterfall, const QRect& target, QSize size)
{
    // The image may be larger than the target, which brings painting outside the target to light.
    QImage image(size, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    waterfall.paint(painter, target);
    return image;
}

TEST(WaterfallImage, TheRowAfterAFullRingDropsTheOldest)
{
    const ColourMap map = PowerMap(-100, 0);
    WaterfallImage waterfall(kBins, WaterfallImage::kMaxRows);
    // Runs up to and including kMaxRows, one sweep more than the ring holds, so sweep 0 is
    // overwritten.
    for (int sweep = 0; sweep <= WaterfallImage::kMaxRows; ++sweep)
        waterfall.addRow(SweepCodes(sweep), map);
    EXPECT_EQ(waterfall.rowCount(), WaterfallImage::kMaxRows);

    // Sweeps 1 to 1000, oldest at the top.
    QImage expected(kBins, WaterfallImage::kMaxRows, QImage::Format_RGB32);
    for (int y = 0; y < WaterfallImage::kMaxRows; ++y)
        WriteSweep(expected, y, y + 1, map);
    const QRect target(0, 0, kBins, WaterfallImage::kMaxRows);
    EXPECT_EQ(Painted(waterfall, target, target.size()), expected);
}

TEST(WaterfallImage, ARangeChangeRecoloursTheHeldRowsAndAddsNone)
{
    constexpr int kCapacity = 200;
    WaterfallImage waterfall(kBins, kCapacity);
    // 300 sweeps into 200 rows leave sweeps 100 to 299, with the oldest in the middle of the ring.
    for (int sweep = 0; sweep < 300; ++sweep)
        waterfall.addRow(SweepCodes(sweep), PowerMap(-100, 0));
    const QRect target(0, 0, kBins, kCapacity);
    const QImage before = Painted(waterfall, target, target.size());

    // The caller's data cache hands the codes back by age.
    const ColourMap narrower = PowerMap(-60, -20);
    // Declared outside the callback because the span returned only points into it. The next call
    // replaces the contents, so a span is good only until then.
    std::vector<std::uint8_t> codes;
    waterfall.recolour(narrower, [&](int age) {
        // Age 0 is sweep 299 and age 199 is sweep 100.
        codes = SweepCodes(299 - age);
        return std::span<const std::uint8_t>(codes);
    });
    EXPECT_EQ(waterfall.rowCount(), kCapacity);

    // Filled exactly once without wrapping, so equal pictures also show that recolouring kept the
    // wrapped ring's order.
    WaterfallImage fresh(kBins, kCapacity);
    for (int sweep = 100; sweep < 300; ++sweep)
        fresh.addRow(SweepCodes(sweep), narrower);
    const QImage after = Painted(waterfall, target, target.size());
    EXPECT_EQ(after, Painted(fresh, target, target.size()));
    // Guards against a comparison that would pass because the new range changed nothing.
    EXPECT_NE(after, before);
}

TEST(WaterfallImage, PixelToRowInvertsThePaintingAtBothSlices)
{
    constexpr int kCapacity = 50;
    constexpr int kTop = 7;
    const ColourMap map = PowerMap(-100, 0);
    struct Case { int rows; int height; };
    // 70 rows wrap the ring of 50: the newest sits at ring row 19, so both slices show.
    const std::vector<Case> cases = {{70, 30}, {70, 49}, {70, 50}, {70, 80}, {70, 150}, {70, 173}, {20, 50}, {20, 120}};
    for (const Case& c : cases) {
        WaterfallImage waterfall(kBins, kCapacity);
        for (int sweep = 0; sweep < c.rows; ++sweep)
            waterfall.addRow(SweepCodes(sweep), map);
        const QRect target(0, kTop, kBins, c.height);
        // Leaves 7 rows above the target and 5 below it, where the mapping has to give a negative
        // age and the background has to remain.
        const QImage picture = Painted(waterfall, target, QSize(kBins, kTop + c.height + 5));

        std::set<int> agesSeen;
        QImage expected(kBins, 1, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            const int age = waterfall.rowAtPixel(target, y);
            if (age < 0) {
                expected.fill(kBackground);
            } else {
                // Turns the age back into a sweep number: with 70 sweeps, age 0 is sweep 69.
                WriteSweep(expected, 0, c.rows - 1 - age, map);
                agesSeen.insert(age);
            }
            ASSERT_EQ(picture.copy(0, y, kBins, 1), expected) << c.rows << " rows, " << c.height << " high, y " << y;
        }
        // The smallest of the three limits: 30 for 70 rows at height 30, 50 at height 150, and 20
        // when only 20 rows were added.
        const int shown = std::min({c.rows, kCapacity, c.height});
        EXPECT_EQ(static_cast<int>(agesSeen.size()), shown) << c.height;
        // With as many distinct ages as rows shown, a largest age of shown - 1 means none is
        // skipped. A low target therefore drops the oldest rows instead of thinning them out.
        EXPECT_EQ(*agesSeen.rbegin(), shown - 1) << c.height;
        EXPECT_EQ(waterfall.rowAtPixel(target, kTop + c.height - 1), 0) << "the newest at the bottom";
    }
}

TEST(WaterfallImage, ShortRowsAndAnEmptyRingDrawSafely)
{
    const ColourMap map = PowerMap(-100, 0);
    WaterfallImage waterfall(kBins, 10);
    const QRect target(0, 0, kBins, 10);
    EXPECT_EQ(Painted(waterfall, target, target.size()).pixel(0, 9), kBackground) << "nothing held";
    EXPECT_EQ(waterfall.rowAtPixel(target, 9), -1);

    const std::vector<std::uint8_t> three = {206, 206, 206};
    // Three times as many codes as bins; the surplus must not run into another row.
    const std::vector<std::uint8_t> tooMany(3 * kBins, 206);
    waterfall.addRow(three, map);
    waterfall.addRow(tooMany, map);
    const QImage picture = Painted(waterfall, target, target.size());
    // The row added last is at the bottom, so y 9 holds the long row and y 8 the short one.
    EXPECT_EQ(picture.pixel(kBins - 1, 9), map.colour(206));
    EXPECT_EQ(picture.pixel(2, 8), map.colour(206));
    EXPECT_EQ(picture.pixel(3, 8), map.belowColour()) << "bins without a code";
    waterfall.clear();
    EXPECT_EQ(waterfall.rowCount(), 0);
}

}  // namespace
