/*
 * Lays out the report as a fixed sequence of styled lines and decides whether there is enough to
 * print. Both functions work on the same PrintInputs, whose texts are used as given, so no figure
 * is computed or rounded again here.
 */
#include "core/PrintReport.h"

namespace halvick {

namespace {
// "Make " is left off the summary in the report: it reads "calculations for ...".
constexpr qsizetype kSummaryPrefixLength = 5;
}

std::vector<PrintLine> printLines(const PrintInputs& in)
{
    const ResultTexts& r = in.results;
    // Each entry gives point size, underline and text, in the order of PrintLine's fields; {} as
    // the text makes a blank line.
    return {
        {6, false, in.dateText},
        {6, false, {}},
        {16, false, QStringLiteral("Attenuation & Power Handling Calculations")},
        {10, false, QStringLiteral("Created with Norrell Technologies BRK HLVK")},
        {10, false, {}},
        {10, false, {}},
        {12, true, QStringLiteral("Overview")},
        {12, false, in.summary.mid(kSummaryPrefixLength)},
        {12, false, {}},
        {12, false, QStringLiteral("Product:  ") + in.product},
        {12, false, QStringLiteral("Run Length:  ") + in.runLength},
        {12, false, QStringLiteral("Frequency:  ") + in.frequency},
        {12, false, {}},
        {12, true, QStringLiteral("Results")},
        {12, false, QStringLiteral("Attenuation per 100 feet:  ") + r.atten100ft},
        {12, false, QStringLiteral("Attenuation per 100 meters:  ") + r.atten100m},
        {12, false, QStringLiteral("Total Attenuation:  ") + r.totalAtten},
        {12, false, QStringLiteral("Average Power:  ") + r.avePower},
        {12, false, QStringLiteral("Efficiency:  ") + r.efficiency},
    };
}

bool printEnabled(const PrintInputs& in)
{
    const ResultTexts& r = in.results;
    // The date and the summary are not tested. A power without a value is shown as kNoValueText,
    // which is not empty, so such a calculation can still be printed.
    for (const QString* text : {&in.product, &in.runLength, &in.frequency, &r.atten100ft, &r.atten100m,
                                &r.totalAtten, &r.avePower, &r.efficiency}) {
        if (text->isEmpty())
            return false;
    }
    return true;
}

} // namespace halvick
