// The printed report's lines and when Print Results is offered.
#include "core/PrintReport.h"
#include <gtest/gtest.h>

namespace halvick {
namespace {

// A complete set of inputs, with the known results for this product at 100 MHz and 100 feet. Tests
// change a fresh copy, so each one starts from a state in which printing is allowed.
PrintInputs filledInputs()
{
    PrintInputs in;
    in.dateText = QStringLiteral("12/14/26");
    in.summary = QStringLiteral("Make calculations for CX 50-5 PTFE with a run-length of 100 feet at 100 MHz...");
    in.product = QStringLiteral("CX 50-5 PTFE");
    in.runLength = QStringLiteral("100");
    in.frequency = QStringLiteral("100");
    in.results = {QStringLiteral("4.138"), QStringLiteral("13.575"), QStringLiteral("4.14"),
                  QStringLiteral("1.42"), QStringLiteral("38.6")};
    return in;
}

TEST(PrintReport, LinesInOrderWithTheirFonts)
{
    // The whole list is compared, so a missing, extra or moved line fails too. Blank lines are
    // entries with a size of their own, since they take up height on the page. The flag is true
    // only for the two headings, and the summary is printed without its leading "Make".
    const std::vector<PrintLine> expected{
        {6, false, "12/14/26"},
        {6, false, ""},
        {16, false, "Attenuation & Power Handling Calculations"},
        {10, false, "Created with Norrell Technologies BRK HLVK"},
        {10, false, ""},
        {10, false, ""},
        {12, true, "Overview"},
        {12, false, "calculations for CX 50-5 PTFE with a run-length of 100 feet at 100 MHz..."},
        {12, false, ""},
        {12, false, "Product:  CX 50-5 PTFE"},
        {12, false, "Run Length:  100"},
        {12, false, "Frequency:  100"},
        {12, false, ""},
        {12, true, "Results"},
        {12, false, "Attenuation per 100 feet:  4.138"},
        {12, false, "Attenuation per 100 meters:  13.575"},
        {12, false, "Total Attenuation:  4.14"},
        {12, false, "Average Power:  1.42"},
        {12, false, "Efficiency:  38.6"},
    };
    EXPECT_EQ(printLines(filledInputs()), expected);
}

TEST(PrintReport, DisabledWhileAnyNeededTextIsEmpty)
{
    // Checked first: if the full inputs were refused already, the refusals below would prove
    // nothing.
    EXPECT_TRUE(printEnabled(filledInputs()));
    // Pointers to members let one loop empty each field in turn. Every round starts from full
    // inputs, so the refusal can only come from the field just emptied.
    const std::vector<QString PrintInputs::*> inputs{&PrintInputs::product, &PrintInputs::runLength,
                                                     &PrintInputs::frequency};
    for (auto field : inputs) {
        PrintInputs in = filledInputs();
        in.*field = QString();
        EXPECT_FALSE(printEnabled(in));
    }
    // A needed field added to ResultTexts has to be added here by hand, or its check is left out.
    const std::vector<QString ResultTexts::*> results{&ResultTexts::atten100ft, &ResultTexts::atten100m,
                                                      &ResultTexts::totalAtten, &ResultTexts::avePower,
                                                      &ResultTexts::efficiency};
    for (auto field : results) {
        PrintInputs in = filledInputs();
        in.results.*field = QString();
        EXPECT_FALSE(printEnabled(in));
    }
    // The summary and the date do not matter.
    PrintInputs in = filledInputs();
    in.summary.clear();
    in.dateText.clear();
    EXPECT_TRUE(printEnabled(in));
}

} // namespace
} // namespace halvick
