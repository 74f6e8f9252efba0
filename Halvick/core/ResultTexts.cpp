/*
 * Turns computed figures and the current inputs into display texts, leaving rounding and number
 * notation to the NumberText functions so that labels and summary agree.
 */
#include "core/ResultTexts.h"
#include "core/NumberText.h"

namespace halvick {

ResultTexts resultTexts(const Results& results, const QLocale& locale)
{
    ResultTexts texts;
    texts.atten100ft = resultText(results.atten100ft, 3, locale);
    texts.atten100m = resultText(results.atten100m, 3, locale);
    texts.totalAtten = resultText(results.totalAtten, 2, locale);
    texts.avePower = results.avePower ? resultText(*results.avePower, 2, locale) : kNoValueText;
    texts.efficiency = resultText(results.efficiency, 1, locale);
    return texts;
}

QString buildSummary(const QString& productText, double frequencyMHz, double runLengthFeet,
                     const QLocale& locale)
{
    // Both branches end in a space because the next piece starts with "with": no product, 100 feet
    // and 0 MHz give "Make calculations for a product with a run-length of 100 feet at 0 MHz...".
    const QString product = productText.isEmpty() ? QStringLiteral("a product ") : productText + u' ';
    return QStringLiteral("Make calculations for ") + product + QStringLiteral("with a run-length of ")
        + shortestText(runLengthFeet, locale) + QStringLiteral(" feet ") + QStringLiteral("at ")
        + shortestText(frequencyMHz, locale) + QStringLiteral(" MHz...");
}

} // namespace halvick
