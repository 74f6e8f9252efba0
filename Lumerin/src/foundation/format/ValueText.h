#pragma once
// Numbers as the texts the console shows: values with their unit in axis labels, marker and
// hover texts, property-grid cells and dialogs. Wording, unit names and precision come from
// the string table; the code picks the id for each range and scale and scales the value.
// Every text is formatted in the C numeric locale.

#include <QString>
#include <QStringList>
#include <cstdint>

// Unit kinds chosen by the callers (one per property-grid edit field, one per graph axis).
namespace unitkind {
inline constexpr int kFrequencyHz = 2;     // scaled to Hz, kHz, MHz or GHz
inline constexpr int kDurationUs = 3;      // microseconds, milliseconds or seconds
inline constexpr int kLevel = 4;           // string 221
inline constexpr int kLevel226 = 5;
inline constexpr int kLevel238 = 6;
inline constexpr int kLevel239 = 7;
inline constexpr int kPlainDouble = 8;
inline constexpr int kCount = 9;           // singular and plural wording
}  // namespace unitkind

// Minimum scales of the duration kind.
namespace durationscale {
inline constexpr int kAutomatic = -1;
inline constexpr int kAtLeastMiddle = 3;
inline constexpr int kLargest = 6;
}  // namespace durationscale

QString LoadResString(int stringId);
QString IntToString(int value);
// The value right-aligned in `width` characters (at most ten spaces of padding; 0: no padding).
QString FormatPadded(int value, int width);
// Runs of spaces as one space, none at either end.
QString NormalizeSpaces(const QString& text);

// The id's text with its inserts %1 to %9 filled in one pass: an inserted text is never
// scanned again. "%%" gives "%"; an insert without an argument gives nothing.
QString FormatResourceMessage(int stringId, const QStringList& inserts);
template <typename... Inserts>
QString FormatResourceMessage(int stringId, const Inserts&... inserts)
{
    return FormatResourceMessage(stringId, QStringList{QString(inserts)...});
}
// The same fill on a given pattern.
QString FillMessageInserts(QStringView pattern, const QStringList& inserts);

// 166 to 169 for the traces 0 to 3, else 294.
int GetTraceLabelId(int traceIndex);

QString FormatValueByKind(int kind, double value);
QString FormatValueByKindInt(int kind, std::int64_t value);

QString FormatValueKind2(double hertz);
QString FormatValueKind2Int(std::int64_t hertz);
QString FormatValueKind3(double microseconds, int minimumScale);
QString FormatValueKind3Int(std::int64_t microseconds, int minimumScale);
QString FormatValueKind4(double value);
QString FormatValueKind4Int(std::int64_t value);
QString FormatValueKind5(double value);
QString FormatValueKind5Int(std::int64_t value);
QString FormatValueKind6(double value);
QString FormatValueKind6Int(std::int64_t value);
QString FormatValueKind7(double value);
QString FormatValueKind7Int(std::int64_t value);
QString FormatValueKind9(double count);
QString FormatValueKind9Int(std::int64_t count);

QString FormatInt64Plain(std::int64_t value);
// Negative counts are taken as 0; more than 100 decimals as 100.
QString FormatDoubleDecimals(double value, int decimals);
QString FormatValueString818(double value);
QString FormatValueString318(double value);
QString FormatValueString453(int value);
// Seconds since 1970 UTC through pattern 450, in the display time zone; at most 128 bytes.
QString FormatDateTimeValue(std::int64_t utcSeconds);

namespace format {
// Truncation toward zero that saturates at the type's limits; NaN gives 0.
std::int32_t TruncateToInt32(double value);
std::int64_t TruncateToInt64(double value);
}  // namespace format
