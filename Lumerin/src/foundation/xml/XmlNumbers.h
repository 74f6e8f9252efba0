#pragma once
// Numbers as the settings files hold them, always in the C locale whatever the user's locale:
// decimal integers and fixed-point numbers with six decimals.

#include <QString>
#include <QStringView>

#include <cstdint>

namespace xmlnumbers {

// "%d" / 64-bit decimal.
QString FormatInteger(std::int64_t value);
// "%f": six decimals.
QString FormatFixed(double value);

// Leading white space skipped, an optional sign, then digits up to the first other character;
// no digits give 0. Values beyond the type's range are clamped to it.
std::int64_t ScanInt64(QStringView text);
std::int32_t ScanInt32(QStringView text);

// The longest decimal number at the start of the text after white space (as strtod in the C
// locale); no number gives 0. `length`, when given, receives how many characters it read
// (0 when none).
double ScanDouble(QStringView text, qsizetype* length = nullptr);

}  // namespace xmlnumbers
