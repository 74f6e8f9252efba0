#pragma once
// Numbers read from the text boxes and the data file, and numbers shown as text.
#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

namespace halvick {

// The whole text as a finite number: "." decimals, C locale, no blanks; anything else is none.
std::optional<double> readNumber(QStringView text);

// value rounded to the given decimals (0 to 3), halves of the scaled binary value to even.
double roundHalfEven(double value, int decimals);

// The shortest fixed-point text that reads back as value, with the locale's decimal separator.
QString shortestText(double value, const QLocale& locale);

// roundHalfEven, then shortestText: the texts of the result labels.
QString resultText(double value, int decimals, const QLocale& locale);

} // namespace halvick
