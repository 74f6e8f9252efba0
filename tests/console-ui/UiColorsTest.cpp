// Theme colours, blending, the intensity ramp and the painting helpers.
#include "ui/UIUtilities.h"

#include "ScratchFolders.h"
#include "support/ConsoleRegEntry.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Text such as "227,236,252" makes a failed comparison readable; alpha is left out.
std::string Rgb(const QColor& color)
{
    return std::to_string(color.red()) + "," + std::to_string(color.green()) + "," + std::to_string(color.blue());
}

std::string Rgb(QRgb rgb)
{
    return Rgb(QColor::fromRgb(rgb));
}

TEST(UiColors, BlendWeightsArePerCentBelowHundredElsePerMille)
{
    // 300 is 30% of the first colour: red is 162 * 0.3 + 255 * 0.7 = 227.1, so 227.
    EXPECT_EQ(Rgb(UIUtilities::BlendColors(QColor(162, 192, 246), Qt::white, 300)), "227,236,252");
    // Half and half rounds up.
    EXPECT_EQ(Rgb(UIUtilities::BlendColors(QColor(10, 0, 255), QColor(11, 1, 0), 50)), "11,1,128");
    EXPECT_EQ(Rgb(UIUtilities::BlendColors(QColor(10, 0, 255), QColor(11, 1, 0), 500)), "11,1,128");
    // The scale changes between 99 and 100: 99 is per cent and gives 200 * 0.99 = 198, whereas 100
    // is per mille and gives 200 * 0.1 = 20.
    EXPECT_EQ(Rgb(UIUtilities::BlendColors(QColor(200, 100, 0), QColor(0, 0, 0), 99)), "198,99,0");
    EXPECT_EQ(Rgb(UIUtilities::BlendColors(QColor(200, 100, 0), QColor(0, 0, 0), 100)), "20,10,0");
    EXPECT_EQ(Rgb(UIUtilities::BlendColors(QColor(200, 100, 0), QColor(0, 50, 0), 1000)), "200,100,0");
}

TEST(UiColors, RampRunsFromBlueThroughGreenToRed)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Fractions outside 0 to 1 take the colour of the nearer end, and NaN takes that of 0. For
    // 0.999 the expected colour is read from entry 99 of the ramp table itself.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0,12,255"},  {0.25f, "0,243,243"}, {0.5f, "12,255,12"}, {0.75f, "243,243,0"},
        {1.0f, "255,12,0"},  {1.5f, "255,12,0"},   {-0.2f, "0,12,255"}, {nan, "0,12,255"},
        {0.999f, Rgb(UIUtilities::RampTable()[99])},
    };
    for (const auto& [fraction, expected] : cases)
        EXPECT_EQ(Rgb(UIUtilities::GetRampColor(fraction)), expected) << fraction;
}

TEST(UiColors, ThemeRowComesFromTheRegistryValue)
{
    // Must exist before the registry is written, so that the values land in the scratch
    // configuration folder.
    ScratchFolders folders;
    ASSERT_TRUE(folders.IsValid());
    const BConsoleRegEntry_CU registry;
    struct Case { const char* what; std::function<void()> store; int row; const char* base; };
    // The cases run in order and leave their value behind, so "missing" has to come first. An
    // unknown row number and a text in place of a number both fall back to row 0.
    const std::vector<Case> cases = {
        {"missing", [] {}, 0, "162,192,246"},
        {"row 1", [&] { registry.SetDWord(UIUtilities::kThemeRowValue, 1); }, 1, "208,222,170"},
        {"row 2", [&] { registry.SetDWord(UIUtilities::kThemeRowValue, 2); }, 2, "217,217,230"},
        {"row 3", [&] { registry.SetDWord(UIUtilities::kThemeRowValue, 3); }, 0, "162,192,246"},
        {"a name", [&] { registry.SetString(UIUtilities::kThemeRowValue, QStringLiteral("homestead")); }, 0,
         "162,192,246"},
    };
    for (const Case& c : cases) {
        c.store();
        UIUtilities::DetectTheme();
        EXPECT_EQ(UIUtilities::ThemeIndex(), c.row) << c.what;
        EXPECT_EQ(Rgb(UIUtilities::GetThemeColor(0)), c.base) << c.what;
        // Colour 1 is the same in all the rows tested; the row changes colour 0.
        EXPECT_EQ(Rgb(UIUtilities::GetThemeColor(1)), "255,194,115") << c.what;
    }
    EXPECT_EQ(UIUtilities::ThemeName(1), QStringLiteral("HomeStead"));
    // The detected row outlives this test's folders, so row 0 is stored and detected once more for
    // the tests that follow.
    registry.SetDWord(UIUtilities::kThemeRowValue, 0);
    UIUtilities::DetectTheme();
}

TEST(UiColors, GradientRunsFromTheLightBlendToTheBaseColour)
{
    UIUtilities::DetectTheme();
    QWidget window;
    // With 101 rows, row 100 is the last one and lies close enough to the end of the gradient to
    // show the exact base colour.
    window.resize(40, 101);
    QImage image(window.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    EXPECT_FALSE(UIUtilities::PaintGradient(nullptr, &window));
    EXPECT_FALSE(UIUtilities::PaintGradient(&painter, nullptr));
    ASSERT_TRUE(UIUtilities::PaintGradient(&painter, &window));
    // The painter has to finish before the image is read.
    painter.end();
    // The first row lies half a pixel into the gradient.
    const QColor top = image.pixelColor(20, 0);
    // The start is the 300 per mille blend of the base colour with white, 227,236,252, as in the
    // blend test; the tolerance of 1 covers the half pixel.
    EXPECT_NEAR(top.red(), 227, 1);
    EXPECT_NEAR(top.green(), 236, 1);
    EXPECT_NEAR(top.blue(), 252, 1);
    EXPECT_EQ(Rgb(image.pixel(20, 100)), "162,192,246");
    image.save(QStringLiteral(TEST_BINARY_DIR "/console-ui-gradient.png"));
}

TEST(UiColors, RegionUsesOddEvenFillOrAOnePixelFrame)
{
    // A five-pointed star drawn in one stroke: its centre is covered twice, so odd-even
    // filling leaves it empty.
    const std::vector<QPoint> star = {{50, 5}, {79, 95}, {3, 39}, {97, 39}, {21, 95}};
    QImage filled(100, 100, QImage::Format_RGB32);
    filled.fill(Qt::white);
    QPainter painter(&filled);
    UIUtilities::PaintRegion(&painter, star.data(), static_cast<int>(star.size()), Qt::red, true);
    painter.end();
    EXPECT_EQ(Rgb(filled.pixel(50, 20)), "255,0,0");     // a tip
    EXPECT_EQ(Rgb(filled.pixel(50, 55)), "255,255,255"); // the centre
    EXPECT_EQ(Rgb(filled.pixel(5, 5)), "255,255,255");   // outside
    filled.save(QStringLiteral(TEST_BINARY_DIR "/console-ui-region.png"));

    const std::vector<QPoint> square = {{10, 10}, {60, 10}, {60, 60}, {10, 60}};
    QImage framed(100, 100, QImage::Format_RGB32);
    framed.fill(Qt::white);
    // The painter may be used for a second image because end() released the first.
    painter.begin(&framed);
    UIUtilities::PaintRegion(&painter, square.data(), static_cast<int>(square.size()), Qt::blue, false);
    painter.end();
    EXPECT_EQ(Rgb(framed.pixel(10, 30)), "0,0,255");
    EXPECT_EQ(Rgb(framed.pixel(30, 10)), "0,0,255");
    // Without filling, the inside keeps the white background.
    EXPECT_EQ(Rgb(framed.pixel(30, 30)), "255,255,255");
    // Two pixels in from the left edge at x = 10, so a frame that reached this far inwards would
    // fail here.
    EXPECT_EQ(Rgb(framed.pixel(12, 30)), "255,255,255");
}

}  // namespace
