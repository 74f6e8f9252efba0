// Value and unit texts: which text id each range and scale takes and what number it receives.
// The test table's texts print their id and their argument in full, so a wrong id, a wrong
// scale or a rounded argument all show.
#include "format/ValueText.h"

#include "support/StringTable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The conversions follow the argument types: %.9g for doubles, %lld for 64-bit and %d for 32-bit
// integers. An id added here needs the conversion that fits what the formatter passes, or the
// printed number is meaningless.
const std::map<int, QString>& ShowingTexts()
{
    static const std::map<int, QString> texts = [] {
        std::map<int, QString> table;
        // Nine digits are just enough to show 999.999999 in full; a shorter conversion would round
        // it to 1000 and hide a wrong range.
        for (int id = 440; id <= 449; ++id)
            table[id] = QString::number(id) + QStringLiteral("[%.9g]");
        for (int id : {265, 266, 318, 818})
            table[id] = QString::number(id) + QStringLiteral("[%.9g]");
        for (int id : {264, 451, 452})
            table[id] = QString::number(id) + QStringLiteral("[%lld]");
        for (int id : {221, 226, 238, 239, 453})
            table[id] = QString::number(id) + QStringLiteral("[%d]");
        return table;
    }();
    return texts;
}

// The call is stored rather than its result, so each run formats with the locale and string table
// in force at that moment. The first member only labels a failure.
struct Case
{
    const char* what;
    std::function<QString()> format;
    const char* expected;
};

// NaN fails every ordered comparison, so a chain of range checks drops through to its last branch:
// 449 for kind 2, 266 for kind 3.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Kind 2 picks its text by magnitude and divides to match. 1e9 gives 440 with 1, while 999999999
// stays in 441 with 999.999999. 10000000 gives 442 with 10, and 2500000 gives 443 with 2.5. 100000
// gives 444 with 100, but 99999 gives 445 with 99.999. Below 1000 nothing is divided: 100, 12 and
// 9.5 take 447, 448 and 449. The minus sign of -2500000 stands before the whole text, whereas kind
// 3 passes it inside the number.
std::vector<Case> Cases()
{
    // For kind 3, -1 lets the size choose the unit and 3 or 6 sets the smallest one: 500 becomes
    // 0.5 with scale 3 and 0.0005 with scale 6. Kinds 4 to 7 keep the low 32 bits of an integer,
    // so 0x10000002A gives 42 and -4294967286, which is 10 - 2^32, gives 10. Doubles are cut
    // toward zero instead, and 1e12 stops at 2147483647. A negative decimal count acts like zero,
    // so 2.25 with -4 gives 2.
    return {
        // Frequencies: the sign goes in front of the finished text; NaN takes the last row.
        {"kind 2 999999999", [] { return FormatValueKind2(999999999.0); }, "441[999.999999]"},
        {"kind 2 1e9", [] { return FormatValueKind2(1e9); }, "440[1]"},
        {"kind 2 100000", [] { return FormatValueKind2(100000.0); }, "444[100]"},
        {"kind 2 99999", [] { return FormatValueKind2(99999.0); }, "445[99.999]"},
        {"kind 2 9.5", [] { return FormatValueKind2(9.5); }, "449[9.5]"},
        {"kind 2 -2500000", [] { return FormatValueKind2(-2500000.0); }, "-443[2.5]"},
        {"kind 2 NaN", [] { return FormatValueKind2(kNaN); }, "449[nan]"},
        {"kind 2 int 5180 MHz", [] { return FormatValueKind2Int(5180000000LL); }, "440[5.18]"},
        {"kind 2 int 10 MHz", [] { return FormatValueKind2Int(10000000); }, "442[10]"},
        {"kind 2 int 1000", [] { return FormatValueKind2Int(1000); }, "446[1]"},
        {"kind 2 int 12", [] { return FormatValueKind2Int(12); }, "448[12]"},
        {"kind 2 int 100", [] { return FormatValueKind2Int(100); }, "447[100]"},
        // Durations with a minimum scale; negatives keep their sign.
        {"kind 3 auto 999", [] { return FormatValueKind3Int(999, -1); }, "264[999]"},
        {"kind 3 auto 1000", [] { return FormatValueKind3Int(1000, -1); }, "265[1]"},
        {"kind 3 auto 2500000", [] { return FormatValueKind3Int(2500000, -1); }, "266[2.5]"},
        {"kind 3 scale 3 500", [] { return FormatValueKind3Int(500, 3); }, "265[0.5]"},
        {"kind 3 scale 6 500", [] { return FormatValueKind3Int(500, 6); }, "266[0.0005]"},
        {"kind 3 auto -999", [] { return FormatValueKind3Int(-999, -1); }, "264[-999]"},
        {"kind 3 auto -1500", [] { return FormatValueKind3Int(-1500, -1); }, "265[-1.5]"},
        {"kind 3 auto -2500000", [] { return FormatValueKind3Int(-2500000, -1); }, "266[-2.5]"},
        {"kind 3 int64 min", [] { return FormatValueKind3Int(std::numeric_limits<std::int64_t>::min(), -1); },
         "266[-9.22337204e+12]"},
        {"kind 3 double 999.9 truncated", [] { return FormatValueKind3(999.9, -1); }, "264[999]"},
        {"kind 3 double -999.9 truncated", [] { return FormatValueKind3(-999.9, -1); }, "264[-999]"},
        {"kind 3 double scale 3", [] { return FormatValueKind3(-500.0, 3); }, "265[-0.5]"},
        {"kind 3 double NaN", [] { return FormatValueKind3(kNaN, -1); }, "266[nan]"},
        // Counts: plural from 2 up; a double is truncated first.
        {"kind 9 0", [] { return FormatValueKind9Int(0); }, "452[0]"},
        {"kind 9 1", [] { return FormatValueKind9Int(1); }, "452[1]"},
        {"kind 9 2", [] { return FormatValueKind9Int(2); }, "451[2]"},
        {"kind 9 -5", [] { return FormatValueKind9Int(-5); }, "452[-5]"},
        {"kind 9 double 1.9", [] { return FormatValueKind9(1.9); }, "452[1]"},
        {"kind 9 beyond 32 bits", [] { return FormatValueKind9Int(5000000000LL); }, "451[5000000000]"},
        // Levels: an integer keeps its low 32 bits, a double is truncated toward zero.
        {"kind 4 beyond 32 bits", [] { return FormatValueKind4Int(0x10000002ALL); }, "221[42]"},
        {"kind 4 low word negative", [] { return FormatValueKind4Int(0x1FFFFFFFFLL); }, "221[-1]"},
        {"kind 4 negative double", [] { return FormatValueKind4(-3.7); }, "221[-3]"},
        {"kind 5 beyond 32 bits", [] { return FormatValueKind5Int(0x300000007LL); }, "226[7]"},
        {"kind 5 negative double", [] { return FormatValueKind5(-80.9); }, "226[-80]"},
        {"kind 6 beyond 32 bits", [] { return FormatValueKind6Int(0x100000064LL); }, "238[100]"},
        {"kind 6 negative double", [] { return FormatValueKind6(-0.5); }, "238[0]"},
        {"kind 7 beyond 32 bits", [] { return FormatValueKind7Int(-4294967286LL); }, "239[10]"},
        {"kind 7 negative double", [] { return FormatValueKind7(-12.99); }, "239[-12]"},
        {"kind 4 huge double saturates", [] { return FormatValueKind4(1e12); }, "221[2147483647]"},
        {"kind 4 NaN", [] { return FormatValueKind4(kNaN); }, "221[0]"},
        // The dispatchers.
        {"by kind 2", [] { return FormatValueByKind(2, 2.4e9); }, "440[2.4]"},
        {"by kind 3 automatic", [] { return FormatValueByKindInt(3, 1500); }, "265[1.5]"},
        {"by kind 4", [] { return FormatValueByKindInt(4, -90); }, "221[-90]"},
        {"by kind 7", [] { return FormatValueByKind(7, 10.0); }, "239[10]"},
        {"by kind 9", [] { return FormatValueByKind(9, 3.0); }, "451[3]"},
        {"plain kind 8 double", [] { return FormatValueByKind(8, 1.23456); }, "1.235"},
        {"plain kind 0 double", [] { return FormatValueByKind(0, -0.0005); }, "-0.001"},
        {"plain kind 1 int", [] { return FormatValueByKindInt(1, -9007199254740993LL); }, "-9007199254740993"},
        {"plain kind 12 int", [] { return FormatValueByKindInt(12, 42); }, "42"},
        // Fixed texts and plain numbers.
        {"text 818", [] { return FormatValueString818(1.5); }, "818[1.5]"},
        {"text 318", [] { return FormatValueString318(-72.25); }, "318[-72.25]"},
        {"text 453", [] { return FormatValueString453(-7); }, "453[-7]"},
        {"int64 plain", [] { return FormatInt64Plain(std::numeric_limits<std::int64_t>::min()); },
         "-9223372036854775808"},
        {"int to string", [] { return IntToString(-2147483647 - 1); }, "-2147483648"},
        {"two decimals", [] { return FormatDoubleDecimals(1.0 / 3.0, 2); }, "0.33"},
        {"no decimals", [] { return FormatDoubleDecimals(2.75, 0); }, "3"},
        {"negative decimal count", [] { return FormatDoubleDecimals(2.25, -4); }, "2"},
    };
}

// Swaps in the revealing texts before each test. Tests that need the English wording reset the
// table themselves or do without this fixture.
class ValueTextTest : public ::testing::Test
{
protected:
    void SetUp() override { StringTable::Instance().Load(ShowingTexts()); }
    void TearDown() override
    {
        // Table and locale both belong to the process; a German locale left behind would change
        // number formatting in later tests.
        StringTable::Instance().Reset();
        std::setlocale(LC_ALL, "C");
    }

    // Failures do not stop the loop, so one run lists every wrong case by its label.
    static void ExpectAllCases()
    {
        for (const Case& c : Cases())
            EXPECT_EQ(c.format().toStdString(), c.expected) << c.what;
    }
};

TEST_F(ValueTextTest, EachRangeAndScaleTakesItsTextAndArgument)
{
    ExpectAllCases();
}

// Runs the same cases under a locale with a decimal comma. The expected texts all have points, so
// a formatter that takes its separator from the locale fails here although it passes in the test
// above.
TEST_F(ValueTextTest, GermanLocaleLeavesNoDecimalComma)
{
    // setlocale returns null when the locale is not installed. Stopping here keeps the test from
    // passing without having tested anything.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing (tools/deps.sh ensure_test_locales makes it)";
    // The locale is really in force: plain printf writes a comma here.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");
    ExpectAllCases();
    // The English wording too.
    StringTable::Instance().Reset();
    // Each value has a fraction in its result (2.412, 1.5, -72.5 and 0.5), so a separator is
    // really printed. The last one goes through the plain path that uses no table text.
    for (const QString& text : {FormatValueKind2(2412000000.0), FormatValueKind3Int(1500, -1),
                                FormatValueString318(-72.5), FormatValueByKind(8, 0.5)}) {
        EXPECT_FALSE(text.contains(u',')) << text.toStdString();
    }
}

// Indexes on either side of the range, 4 and -1, share the fallback id 294.
TEST(TraceLabels, IndexesZeroToThreeHaveTheirOwnCaption)
{
    const std::vector<std::pair<int, int>> cases = {{0, 166}, {1, 167}, {2, 168}, {3, 169}, {4, 294}, {-1, 294}};
    for (const auto& [index, id] : cases)
        EXPECT_EQ(GetTraceLabelId(index), id) << "trace " << index;
}

// After the reset the table holds its built-in English texts, so these checks cover unit and
// wording together with the number. Trailing zeros are dropped (902.75 MHz), -92.8 is cut to -92
// rather than rounded to -93, and trace index 2 reads as Trace 3 because captions count from one.
TEST(EnglishTexts, ReadAsAnEngineerExpects)
{
    StringTable::Instance().Reset();
    EXPECT_EQ(FormatValueKind2Int(2412000000LL), QStringLiteral("2.412 GHz"));
    EXPECT_EQ(FormatValueKind2(902750000.0), QStringLiteral("902.75 MHz"));
    EXPECT_EQ(FormatValueKind2(-312500.0), QStringLiteral("-312.5 kHz"));
    EXPECT_EQ(FormatValueKind3Int(250, -1), QStringLiteral("250 \u00B5s"));
    EXPECT_EQ(FormatValueKind4(-92.8), QStringLiteral("-92 dBm"));
    EXPECT_EQ(FormatValueKind6Int(50), QStringLiteral("50%"));
    EXPECT_EQ(FormatValueKind9Int(1), QStringLiteral("1 device"));
    EXPECT_EQ(FormatValueKind9Int(3), QStringLiteral("3 devices"));
    EXPECT_EQ(LoadResString(GetTraceLabelId(2)), QStringLiteral("Trace 3"));
}

// Guards the agreement between table and code: a pattern is returned only if it fits the declared
// arguments. When a formatter changes the type it passes, its row here must change with it.
TEST(EnglishTexts, EveryFormattedIdDeclaresWhatTheCodePasses)
{
    StringTable::Instance().Reset();
    // The letters match the groups in ShowingTexts: i for the %d ids, l for the %lld ids and d for
    // the floating-point ones. A text with several arguments has one letter for each, as in iii.
    const std::vector<std::pair<int, const char*>> declared = {
        {221, "i"}, {226, "i"}, {238, "i"}, {239, "i"}, {453, "i"}, {264, "l"}, {451, "l"}, {452, "l"},
        {265, "d"}, {266, "d"}, {318, "d"}, {818, "d"}, {450, "t"}, {427, "t"}, {695, "iii"},
    };
    for (int id = 440; id <= 449; ++id)
        EXPECT_TRUE(StringTable::Instance().Pattern(id, "d").has_value()) << id;
    for (const auto& [id, declaration] : declared)
        EXPECT_TRUE(StringTable::Instance().Pattern(id, declaration).has_value()) << id;
    // These texts are only required to exist. The first five are the trace captions, including the
    // fallback.
    for (int id : {166, 167, 168, 169, 294, 455, 700, 731, 732, 733, 32854})
        EXPECT_FALSE(LoadResString(id).isEmpty()) << id;
}

// Inserts may repeat and may be missing, and %% stands for one percent sign. Filling in a single
// pass matters because an insert can itself contain a percent sign and a digit, which must come
// out unchanged.
TEST(ResourceMessage, FillsInsertsInOnePass)
{
    constexpr int kTestId = 990001;
    StringTable::Instance().Load({{kTestId, QStringLiteral("%1 then %2, %1 again; 100%% done %3.")}});
    // An insert that itself holds "%2" is not scanned again; a missing insert gives nothing.
    EXPECT_EQ(FormatResourceMessage(kTestId, QStringLiteral("a%2b"), QStringLiteral("c")),
              QStringLiteral("a%2b then c, a%2b again; 100% done ."));
    // A percent sign without a digit after it stays, both before the space and at the end, while
    // %9 has no insert and vanishes.
    EXPECT_EQ(FillMessageInserts(u"50% of %9%", {}), QStringLiteral("50% of %"));
    // This id was not loaded above, and an id without a text gives an empty result.
    EXPECT_EQ(FormatResourceMessage(990002, QStringList{}), QString());
    // This test has no fixture to clean up after it, so it removes its own text.
    StringTable::Instance().Reset();
}

}  // namespace
