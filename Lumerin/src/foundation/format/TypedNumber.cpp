#include "format/TypedNumber.h"

#include "xml/XmlNumbers.h"

#include <cmath>

namespace {

// The position of a decimal comma inside the leading number ("-30,5"), or -1: a comma right
// after the first run of digits, itself followed by a digit, when no point came first.
qsizetype DecimalComma(const QString& text)
{
    qsizetype at = 0;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        ++at;
    const qsizetype digitsStart = at;
    while (at < text.size() && text[at].isDigit())
        ++at;
    if (at == digitsStart || at + 1 >= text.size())
        return -1;
    return text[at] == u',' && text[at + 1].isDigit() ? at : -1;
}

}  // namespace

std::optional<TypedNumber> ReadTypedNumber(QStringView typed)
{
    QString text = typed.trimmed().toString();
    if (const qsizetype comma = DecimalComma(text); comma >= 0)
        text[comma] = u'.';
    qsizetype length = 0;
    const double value = xmlnumbers::ScanDouble(text, &length);
    // Beyond the double's range reads as infinite, which the field holds at its limit.
    if (length == 0 || std::isnan(value))
        return std::nullopt;
    return TypedNumber{value, text.mid(length).trimmed()};
}

std::optional<TypedNumber> ReadTypedQuantity(QStringView text)
{
    std::optional<TypedNumber> typed = ReadTypedNumber(text);
    if (typed && !typed->rest.isEmpty() && !typed->rest.front().isLetter())
        return std::nullopt;
    return typed;
}
