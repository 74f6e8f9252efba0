// Reading box texts as numbers, rounding halves to even, and the shortest texts.
#include "core/NumberText.h"
#include "core/ResultTexts.h"
#include <gtest/gtest.h>

namespace halvick {
namespace {

TEST(NumberText, ReadsOnlyWholeFiniteNumbers)
{
    struct Case {
        const char16_t* text;
        // Empty when the text must be refused, which keeps a refusal apart from a valid 0.
        std::optional<double> value;
    };
    // A point may lead or trail but needs a digit beside it. 1e999 is refused because it overflows
    // a double, and U+0661 because it is a digit outside ASCII.
    const Case cases[] = {
        {u"100", 100},    {u"0", 0},           {u"2.5", 2.5},     {u".5", 0.5},     {u"7.", 7},
        {u"", {}},        {u".", {}},          {u"1.2.", {}},     {u"12a", {}},     {u" 1", {}},
        {u"1 ", {}},      {u"2,5", {}},        {u"inf", {}},      {u"nan", {}},     {u"1e999", {}},
        {u"abc", {}},     {u"\u0661", {}},     {u"0x10", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readNumber(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(NumberText, HalvesRoundToEvenAfterScaling)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Every value here is exact in binary, so each half is a true half.
    const Case cases[] = {
        {12.25, 1, "12.2"},   {12.75, 1, "12.8"},  {0.5, 0, "0"},      {1.5, 0, "2"},
        {2.125, 2, "2.12"},   {2.375, 2, "2.38"},  {0.0625, 3, "0.062"}, {10.0, 3, "10"},
        {32.80839895013123, 3, "32.808"}, {-0.0004, 3, "0"}, {1234567.0, 2, "1234567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resultText(c.value, c.decimals, QLocale::c()), c.text) << c.value;
}

TEST(NumberText, UsesTheLocalesDecimalSeparator)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(resultText(12.75, 1, german), "12,8");
    EXPECT_EQ(shortestText(0.1, german), "0,1");
    // Neither grouping points nor an exponent may appear.
    EXPECT_EQ(shortestText(1e6, german), "1000000");
    EXPECT_EQ(shortestText(100, QLocale::c()), "100");
}

} // namespace
} // namespace halvick
