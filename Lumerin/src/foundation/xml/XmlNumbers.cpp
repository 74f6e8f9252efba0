/*
 * Converts numbers to and from text without regard to the process locale. Output goes through
 * std::to_chars, integer input through a hand-written scan that clamps instead of overflowing, and
 * floating-point input through strtod_l with a C locale. ScanInt32 narrows what ScanInt64 returns,
 * so both accept the same text.
 */
#include "xml/XmlNumbers.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace xmlnumbers {

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// The C locale for strtod_l, made once: the process locale may use a decimal comma.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

QString FormatInteger(std::int64_t value)
{
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString FormatFixed(double value)
{
    // The largest double has 309 integer digits.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return QStringLiteral("0.000000");
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

std::int64_t ScanInt64(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i].unicode()))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulated as a negative number so that the smallest value fits.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        // Tests the next step before it can overflow. At -922337203685477580 a digit 8 still fits
        // and gives the lowest value, while a 9 moves the bound to -922337203685477579 and
        // saturates. The flag stays set, so later digits cannot undo it.
        if (value < (lowest + digit) / 10) {
            saturated = true;
            continue;
        }
        value = value * 10 - digit;
    }
    if (negative)
        return saturated ? lowest : value;
    // The lowest value has no positive counterpart, so negating it would overflow.
    if (saturated || value == lowest)
        return std::numeric_limits<std::int64_t>::max();
    return -value;
}

std::int32_t ScanInt32(QStringView text)
{
    const std::int64_t value = ScanInt64(text);
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

double ScanDouble(QStringView text, qsizetype* length)
{
    const QByteArray bytes = text.toUtf8();
    char* end = nullptr;
    // Reading stops at the first character that does not fit: "1,5" gives 1 with a length of 1.
    // White space before a number counts in the length.
    const double value = strtod_l(bytes.constData(), &end, cLocale());
    // What strtod reads is ASCII: its bytes and the text's characters count alike.
    if (length != nullptr)
        *length = end - bytes.constData();
    return value;
}

}  // namespace xmlnumbers
