/*
 * Converts between text and doubles for input, file items and display. Reading uses from_chars and
 * writing uses to_chars, neither of which looks at a locale; the decimal separator is swapped in
 * afterwards, for display only.
 */
#include "core/NumberText.h"
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace halvick {

std::optional<double> readNumber(QStringView text)
{
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        // Refused before narrowing, which could fold a foreign character onto an ASCII one: U+0131
        // would become "1".
        if (c.unicode() >= 0x80)
            return std::nullopt;
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    double value = 0;
    const char* end = ascii.data() + ascii.size();
    const auto [stop, error] = std::from_chars(ascii.data(), end, value, std::chars_format::general);
    // The stop test refuses trailing text such as "1.5 ", and isfinite refuses "inf" and "nan",
    // which from_chars accepts.
    if (ascii.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// With 2 decimals, 0.125 scales to 12.5 and gives 0.12, while 0.375 scales to 37.5 and gives 0.38.
double roundHalfEven(double value, int decimals)
{
    // at() throws for decimals outside 0 to 3; a negative count becomes a huge index.
    static constexpr std::array<double, 4> kScales{1, 10, 100, 1000};
    const double scale = kScales.at(static_cast<std::size_t>(decimals));
    // nearbyint in the default rounding mode rounds halves to even.
    return std::nearbyint(value * scale) / scale;
}

QString shortestText(double value, const QLocale& locale)
{
    if (value == 0)
        value = 0; // no "-0"
    // Fixed notation of the largest and the smallest doubles needs a little over 330 characters.
    std::array<char, 400> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed);
    if (error != std::errc())
        return {};
    QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

QString resultText(double value, int decimals, const QLocale& locale)
{
    return shortestText(roundHalfEven(value, decimals), locale);
}

} // namespace halvick
