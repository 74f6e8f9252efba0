/*
 * Checks the string table at two levels: the English entries as a whole, and lookup, formatting
 * and language loading on a small table of its own. The fixture starts the trace log in a
 * temporary folder, because a refused use returns an empty or English text and gives its reason
 * only in the log. The log singleton is shared by the process and is released after each fixture
 * test.
 */
#include "support/PatternCheck.h"
#include "support/StringTable.h"
#include "support/Trace.h"

#include "console-base/LogFile.h"
#include "console-base/QStringPrint.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <set>

namespace {

TEST(EnglishStrings, EveryDeclaredPatternTakesItsArguments)
{
    std::set<int> ids;
    for (const StringEntry& entry : EnglishStringEntries()) {
        // The second member of insert's result is false for an id already in the set, which
        // reveals duplicates.
        EXPECT_TRUE(ids.insert(entry.id).second) << "id " << entry.id << " is in two string files";
        ASSERT_NE(entry.text, nullptr) << "id " << entry.id;
        // A null declaration marks a plain text that is never formatted, so its percent signs need
        // no check.
        if (entry.args != nullptr) {
            EXPECT_TRUE(patterns::IsValidDeclaration(entry.args)) << "id " << entry.id << ": " << entry.args;
            EXPECT_TRUE(patterns::Matches(entry.text, entry.args))
                << "id " << entry.id << ": \"" << entry.text << "\" against \"" << entry.args << '"';
        }
    }
    // With an empty table the loop would check nothing and still pass.
    EXPECT_FALSE(ids.empty());
}

// Entry 12 has no declaration and is plain text. Entry 14 declares an empty argument list, so it
// is formatted and its %% becomes a single percent sign.
constexpr StringEntry kTestEnglish[] = {
    {10, "Threshold %d dBm crossed", "i"},
    {11, "%s has %lld devices at %.1f MHz", "sld"},
    {12, "Traces"},
    {13, "%1 of %2", "#2"},
    {14, "Done 100%%", ""},
};

class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        BTraceLogSingleton::GetInstance(m_dir.filePath("logs").toStdString());
    }
    void TearDown() override { BTraceLogSingleton::ReleaseInstance(); }
    // The file is read while the log is still open, so a traced line must have reached it by then.
    QString Log() const { return testlog::ReadLog(m_dir.filePath("logs/QVConsole.txt").toStdString()); }

    QTemporaryDir m_dir;
    StringTable m_table{kTestEnglish};
};

TEST_F(StringTableTest, FormatsDeclaredPatterns)
{
    EXPECT_EQ(m_table.Format(10, -72), "Threshold -72 dBm crossed");
    // 1 << 40 needs more than 32 bits, so a value cut to an int would show; 2412.04 is rounded to
    // one decimal.
    EXPECT_EQ(m_table.Format(11, QString::fromUtf8("Kanal ü"), std::int64_t{1} << 40, 2412.04),
              QString::fromUtf8("Kanal ü has 1099511627776 devices at 2412.0 MHz"));
    EXPECT_EQ(m_table.Format(14), "Done 100%");
    EXPECT_EQ(m_table.Text(12), "Traces");
    EXPECT_EQ(m_table.Text(99), "");
    EXPECT_EQ(m_table.Pattern(13, "#2"), "%1 of %2");
    const QString longText(3000, QLatin1Char('x'));
    EXPECT_EQ(m_table.Format(11, longText, 1LL, 0.0), longText + " has 1 devices at 0.0 MHz");
}

TEST_F(StringTableTest, CodeThatDisagreesWithTheDeclarationGetsNothing)
{
    // The C++ argument types decide: 2.5 counts as d and an int64_t as l, and neither is the
    // declared i, even though 7 would fit an int.
    EXPECT_EQ(m_table.Format(10, 2.5), "");
    EXPECT_EQ(m_table.Format(10, std::int64_t{7}), "");
    EXPECT_EQ(m_table.Format(12), "");  // a plain text is never a pattern
    EXPECT_EQ(m_table.Format(99, 1), "");
    EXPECT_FALSE(m_table.Pattern(13, "ii"));
    EXPECT_TRUE(Log().contains("String 10 is used with the arguments \"d\" but declares \"i\"."));
    EXPECT_TRUE(Log().contains("String 99 is used with the arguments \"i\" but declares none."));
}

TEST_F(StringTableTest, LanguageTextWithWrongConversionsFallsBackToEnglish)
{
    const std::size_t refused = m_table.Load({
        {10, QStringLiteral("Schwelle %s dBm")},         // would read an int as a pointer
        {11, QStringLiteral("%s hat %lld Geräte bei %.1f MHz")},
        {12, QStringLiteral("Spuren 100%")},             // plain: taken as it is
        {13, QStringLiteral("%1")},                      // drops an insert
        {20, QStringLiteral("Nur in der Sprache")},
    });
    // Only 10 and 13 count as refused. Text 20 has no English entry to disagree with and is taken.
    EXPECT_EQ(refused, 2u);
    EXPECT_EQ(m_table.Format(10, 5), "Threshold 5 dBm crossed");
    EXPECT_EQ(m_table.Format(11, "A", 2LL, 1.0), QString::fromUtf8("A hat 2 Geräte bei 1.0 MHz"));
    EXPECT_EQ(m_table.Text(12), "Spuren 100%");
    EXPECT_EQ(m_table.Text(13), "%1 of %2");
    EXPECT_EQ(m_table.Text(20), "Nur in der Sprache");
    const QString log = Log();
    EXPECT_TRUE(log.contains("String 10 of the language does not take the arguments \"i\"; the English text is used."));
    EXPECT_TRUE(log.contains("String 13 of the language"));

    // Reset drops the loaded language, so 11 is English again and 20, which only the language had,
    // is gone.
    m_table.Reset();
    EXPECT_EQ(m_table.Format(11, "A", 2LL, 1.0), "A has 2 devices at 1.0 MHz");
    EXPECT_FALSE(m_table.Contains(20));
}

}  // namespace
