// Text and number helpers of UIUtilities.
#include "ui/UIUtilities.h"

#include "support/StringTable.h"
#include "ui/UiPrompts.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Collects the messages in a list owned by the test, which must outlive this object. A save-as
// question is answered as if the user had cancelled.
class RecordingPrompts : public UiPrompts
{
public:
    explicit RecordingPrompts(QStringList* messages) : m_messages(messages) {}
    std::optional<QString> AskSaveFileName(const SaveFileRequest&) override { return std::nullopt; }
    void ShowMessage(const QString& text) override { m_messages->append(text); }

private:
    QStringList* m_messages;
};

TEST(UiText, EndsWithNoCaseAcceptsTheSuffixAsGivenOrUpperCase)
{
    struct Case { const char* text; const char* suffix; bool expected; };
    // The text must end with the suffix as given or with its upper-case form, so "plot.Xml" fails.
    // It must also be longer than the suffix, so ".xml" alone fails.
    const std::vector<Case> cases = {
        {"plot.XML", ".xml", true}, {"plot.xml", ".xml", true}, {"plot.Xml", ".xml", false},
        {".xml", ".xml", false},    {"ml", ".xml", false},      {"a.qrd", ".QRD", false},  // the text itself is not folded
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIUtilities::EndsWithNoCase(QString::fromUtf8(c.text), QString::fromUtf8(c.suffix)), c.expected)
            << c.text << " / " << c.suffix;
}

TEST(UiText, FormatPaddedPadsUpToTenSpaces)
{
    struct Case { int value; int width; const char* expected; };
    // The width counts the sign: -7 in 4 gets two spaces. At most ten spaces are added, so 42 in
    // 20 comes out 12 characters long; a width of zero or less adds none.
    const std::vector<Case> cases = {
        {42, 5, "   42"}, {42, 1, "42"}, {42, 2, "42"}, {42, 20, "          42"},
        {42, 0, "42"},    {-7, 4, "  -7"}, {5, -3, "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIUtilities::FormatPadded(c.value, c.width).toStdString(), c.expected) << c.value << "/" << c.width;
}

TEST(UiText, NormalizeSpacesJoinsTheWordsWithSingleSpaces)
{
    EXPECT_EQ(UIUtilities::NormalizeSpaces(QStringLiteral("  a   b  ")), QStringLiteral("a b"));
    EXPECT_EQ(UIUtilities::NormalizeSpaces(QString()), QString());
    EXPECT_EQ(UIUtilities::NormalizeSpaces(QStringLiteral("   ")), QString());
    // A tab is not a space here and stays as it is.
    EXPECT_EQ(UIUtilities::NormalizeSpaces(QStringLiteral("one\ttwo")), QStringLiteral("one\ttwo"));
}

TEST(UiText, RoundToMultipleTakesTheNearestMultipleWithHalvesDown)
{
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    struct Case { std::int64_t value; std::int64_t step; std::int64_t expected; };
    // Halves go towards minus infinity, not towards zero: 10 by 4 gives 8 and -6 by 4 gives -8. At
    // the ends of the range the nearest multiple may not fit, so the other neighbour is taken: the
    // maximum ends in 7 and goes down by 7. In the last case 2437000000 / 312500 is 7798.4, so
    // 7798 steps remain.
    const std::vector<Case> cases = {
        {12, 5, 10},   {13, 5, 15},   {15, 5, 15},  {10, 4, 8},    {0, 5, 0},
        {-13, 5, -15}, {-12, 5, -10}, {-6, 4, -8},  {-15, 5, -15},
        {7, 0, 7},     {7, -5, 7},    // no step: the value itself
        {kMax, 10, kMax - 7},         // rounding up would overflow
        {kMin, 10, kMin + 8},         // rounding down would overflow
        {2437000000, 312500, 2436875000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIUtilities::RoundToMultiple(c.value, c.step), c.expected) << c.value << " by " << c.step;
}

TEST(UiText, GetFolderOfPathCutsAtTheLastSlash)
{
    EXPECT_EQ(UIUtilities::GetFolderOfPath(QStringLiteral("/data/x.csv")), QStringLiteral("/data"));
    EXPECT_EQ(UIUtilities::GetFolderOfPath(QStringLiteral("/a/b/c/x.csv")), QStringLiteral("/a/b/c"));
    // A bare name and a file directly under the root both give an empty folder, so a caller cannot
    // tell them apart by the result.
    EXPECT_EQ(UIUtilities::GetFolderOfPath(QStringLiteral("x.csv")), QString());
    EXPECT_EQ(UIUtilities::GetFolderOfPath(QStringLiteral("/x.csv")), QString());
}

TEST(UiText, IsSmallScreenUpTo800By600)
{
    EXPECT_TRUE(UIUtilities::IsSmallScreen(QSize(800, 600)));
    EXPECT_TRUE(UIUtilities::IsSmallScreen(QSize(640, 480)));
    EXPECT_FALSE(UIUtilities::IsSmallScreen(QSize(1024, 768)));
    // Both sides must be within the limit; one pixel too many in either direction is enough to
    // fail.
    EXPECT_FALSE(UIUtilities::IsSmallScreen(QSize(800, 601)));
    EXPECT_FALSE(UIUtilities::IsSmallScreen(QSize(801, 600)));
}

TEST(UiText, FormatSignificantShowsDigitsByMagnitude)
{
    struct Case { double value; int extra; const char* expected; };
    // For the positive finite values other than 0, the digits shown are those before the point
    // plus the extra ones: 1234.56 with 1 has 4 + 1 = 5, so "1234.6". The zero after the point in
    // 0.012345 counts as minus one, so 4 extra leave three digits, "0.0123". The negative cases
    // show up to six digits whatever the extra count is.
    const std::vector<Case> cases = {
        {1234.56, 0, "1235"},   {1234.56, 1, "1234.6"}, {0.012345, 4, "0.0123"}, {9.87654, 1, "9.9"},
        {0.0, 3, "0"},          {-1.5, 0, "-1.5"},      {-123.456789, 9, "-123.457"},
        {std::numeric_limits<double>::infinity(), 2, "inf"},
        {-std::numeric_limits<double>::infinity(), 2, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "nan"},
        {static_cast<float>(3.14159), 3, "3.142"},  // a float widened to double
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIUtilities::FormatSignificant(c.value, c.extra).toStdString(), c.expected) << c.value;
}

TEST(UiText, VersionAndGuidTexts)
{
    StringTable::Instance().Reset();
    EXPECT_EQ(UIUtilities::GetVersionString(), QStringLiteral("Version 1.0.0"));
    const QString guid = UIUtilities::CreateGuidString();
    // Lower-case hexadecimal in groups of 8, 4, 4, 4 and 12, without braces around it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(guid)
                    .hasMatch())
        << guid.toStdString();
    // A second call must give a different text.
    EXPECT_NE(UIUtilities::CreateGuidString(), guid);
}

TEST(UiText, CheckFileNameRefusesForbiddenCharactersWithAMessage)
{
    StringTable::Instance().Reset();
    QStringList messages;
    // The previous prompts are kept so that they can be put back; the prompts are shared by all
    // users of UIUtilities.
    auto previous = UIUtilities::SetPrompts(std::make_unique<RecordingPrompts>(&messages));
    struct Case { QString name; bool ok; };
    // Spaces, dots and umlauts are allowed. The last name starts with a NUL character, which is
    // refused like the visible forbidden ones.
    const std::vector<Case> cases = {
        {QStringLiteral("capture 2024.csv"), true}, {QStringLiteral("Gr\u00FC\u00DFe.csv"), true},
        {QStringLiteral("a/b.csv"), false},         {QStringLiteral("a:b"), false},
        {QStringLiteral("what?"), false},           {QStringLiteral("x\\y"), false},
        {QStringLiteral("\"q\""), false},           {QString(QChar(0)) + QStringLiteral("x"), false},
    };
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_EQ(UIUtilities::CheckFileName(c.name), c.ok) << c.name.toStdString();
        // An accepted name shows no message, a refused one exactly one; the list is cleared before
        // each case to make this count hold.
        EXPECT_EQ(messages.size(), c.ok ? 0 : 1) << c.name.toStdString();
    }
    // The list still holds the message of the last case, which is a refused name; reordering the
    // cases so that an accepted one comes last would break this.
    EXPECT_EQ(messages.value(0), StringTable::Instance().Text(700));
    // Must happen before the list goes out of scope, since the recording prompts point to it.
    UIUtilities::SetPrompts(std::move(previous));
}

}  // namespace
