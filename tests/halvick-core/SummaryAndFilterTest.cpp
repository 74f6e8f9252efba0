// The summary line and the text boxes' filters.
#include "core/InputFilter.h"
#include "core/ResultTexts.h"
#include <gtest/gtest.h>

namespace halvick {
namespace {

TEST(Summary, Texts)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // Without a name the text falls back to "a product".
    EXPECT_EQ(buildSummary({}, 0, 100, QLocale::c()),
              "Make calculations for a product with a run-length of 100 feet at 0 MHz...");
    EXPECT_EQ(buildSummary(QStringLiteral("CX 50-5 PTFE"), 2450.5, 12.25, QLocale::c()),
              "Make calculations for CX 50-5 PTFE with a run-length of 12.25 feet at 2450.5 MHz...");
    // The locale changes only the decimal separator; the words stay English.
    EXPECT_EQ(buildSummary(QStringLiteral("CX 50-5 PTFE"), 2450.5, 0, german),
              "Make calculations for CX 50-5 PTFE with a run-length of 0 feet at 2450,5 MHz...");
}

TEST(InputFilter, KeyDownLetsEditingKeysAndDigitsThrough)
{
    // These are key codes, not characters: 8 is backspace, 37 to 40 the arrows, 46 delete and 48
    // to 57 the digits. So 46 passes here as delete, while the point key, 190, does not. The
    // refused 36, 41, 45, 47 and 58 sit right beside the allowed ranges.
    for (int code : {8, 37, 38, 39, 40, 46, 48, 53, 57})
        EXPECT_TRUE(keyDownPasses(code)) << code;
    // Letters, the "." keys of either keyboard part, home/end, space, enter and the keypad digits.
    for (int code : {0, 9, 13, 32, 35, 36, 41, 45, 47, 58, 65, 96, 110, 190})
        EXPECT_FALSE(keyDownPasses(code)) << code;
}

TEST(InputFilter, KeyPressLetsDigitsPointAndBackspaceThrough)
{
    for (char32_t c : {U'\b', U'.', U'0', U'5', U'9'})
        EXPECT_TRUE(keyPressPasses(c)) << static_cast<int>(c);
    // "/" and ":" are the neighbours of "0" and "9" in ASCII.
    for (char32_t c : {U'a', U'A', U',', U'-', U'+', U'e', U' ', U'\r', U'/', U':', U'\u0661'})
        EXPECT_FALSE(keyPressPasses(c)) << static_cast<int>(c);
}

TEST(InputFilter, FrequencyTextOnLeaving)
{
    // Only the characters are checked, so "1.2." passes although readNumber refuses it.
    for (const char16_t* ok : {u"", u"0", u"2450", u"1.2.", u"."})
        EXPECT_TRUE(frequencyTextValid(QStringView(ok)));
    for (const char16_t* bad : {u"12a", u"-1", u"1,5", u" 1", u"1e3"})
        EXPECT_FALSE(frequencyTextValid(QStringView(bad)));
}

} // namespace
} // namespace halvick
