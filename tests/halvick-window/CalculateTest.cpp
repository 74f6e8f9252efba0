// Start-up and Calculate through the window: its messages, its order and its results.
#include "halvick-window/WindowFixture.h"
#include <QDir>
#include <QTest>

namespace halvick::test {
namespace {

TEST_F(WindowTest, StartUpFillsListDateAndSummary)
{
    ASSERT_TRUE(open());
    QStringList names;
    for (int row = 0; row < products()->count(); ++row)
        names << products()->item(row)->text();
    // The order matters too: the list must show the products as the data file holds them,
    // unsorted.
    EXPECT_EQ(names, (QStringList{"CX 50-5 Solid PE", "CX 75-6 Solid PE", "CX 50-10 Solid PE", "CX 50-10 Foam PE",
                                  "CX 50-5 PTFE"}));
    EXPECT_TRUE(products()->selectedItems().isEmpty());
    EXPECT_EQ(label("lblDataAge")->text(), "The current data file was produced on 2026-12-01");
    EXPECT_EQ(label("lblSummary")->text(), "Make calculations for a product with a run-length of 100 feet at 0 MHz...");
    // The starting frequency of 0 is one that Calculate refuses, so the user has to enter a value
    // first.
    EXPECT_EQ(frequency()->text(), "0");
    EXPECT_EQ(runLength()->text(), "100");
    EXPECT_TRUE(QDir(locations.dataFolder).exists(QStringLiteral("archive")));
    EXPECT_TRUE(QDir(locations.dataFolder).exists(QStringLiteral("imported")));
}

// Each click must give exactly one message, for the first wrong input in the order product,
// frequency, run length. Correcting one input at a time brings up the next message, so six clicks
// give six messages.
TEST_F(WindowTest, CalculateChecksItsInputsInOrder)
{
    ASSERT_TRUE(open());
    showActive();
    const QString noProduct = QStringLiteral("Please choose a product.");
    const QString noFrequency = QStringLiteral("Please enter a frequency exceeding zero.");
    const QString noRunLength = QStringLiteral("Please enter a run length exceeding zero.");
    typeInto(runLength(), QStringLiteral("0"));
    clickCalculate();  // every input is wrong: the product comes first
    selectProduct(QStringLiteral("CX 50-5 Solid PE"));
    clickCalculate();
    // Both texts consist of allowed characters but are not numbers, and they get the same message
    // as zero does.
    for (const char* text : {"1.2.", "."}) {
        typeInto(frequency(), QString::fromLatin1(text));
        clickCalculate();
    }
    // The run length is still 0 from the start of the test, so with a valid frequency its message
    // comes up at last.
    typeInto(frequency(), QStringLiteral("100"));
    clickCalculate();
    typeInto(runLength(), QStringLiteral("."));
    clickCalculate();
    EXPECT_EQ(messages, (QStringList{noProduct, noFrequency, noFrequency, noFrequency, noRunLength, noRunLength}));
    // A refused calculation must leave the result labels empty.
    for (const char* name : {"lblAtten100ft", "lblAtten100m", "lblTotalAtten", "lblAvePower", "lblEfficiency"})
        EXPECT_EQ(label(name)->text(), "") << name;
}

TEST_F(WindowTest, KnownValuesThroughTheWindow)
{
    struct Case {
        const char* product;
        const char* frequency;
        const char* runLength;
        const char* expected[5];  // 100 ft, 100 m, total, power, efficiency
    };
    // Rows of the core's known-values table.
    const Case cases[] = {
        {"CX 50-10 Solid PE", "100", "100", {"1.904", "6.246", "1.9", "1.21", "64.5"}},
        {"CX 50-10 Solid PE", "1000", "1000", {"6.876", "22.56", "68.76", "0.33", "0"}},
        {"CX 50-5 PTFE", "400", "1000", {"8.437", "27.679", "84.37", "0.69", "0"}},
        {"CX 50-5 PTFE", "1000", "100", {"13.635", "44.736", "13.64", "0.43", "4.3"}},
    };
    // One window serves all the cases, so each calculation must also replace the results of the
    // one before it. The first two rows share a product but differ in every result.
    ASSERT_TRUE(open());
    showActive();
    for (const Case& c : cases) {
        selectProduct(QString::fromLatin1(c.product));
        typeInto(frequency(), QString::fromLatin1(c.frequency));
        typeInto(runLength(), QString::fromLatin1(c.runLength));
        clickCalculate();
        // Must keep the order of the expected texts in Case, because both are read with the same
        // index.
        const char* labels[] = {"lblAtten100ft", "lblAtten100m", "lblTotalAtten", "lblAvePower", "lblEfficiency"};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(label(labels[i])->text(), shown(c.expected[i])) << c.product << " " << c.frequency << " " << labels[i];
    }
    // No input here may be refused. A message would also explain a mismatch above, since the
    // labels would then not have been updated for that case.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

} // namespace
} // namespace halvick::test
