/*
 * Turns numbers into display texts whose wording comes from the string table. A formatter chooses
 * a string id and a scale from the value, asks for the id's pattern along with the code of the
 * argument it will pass, and prints through the C-locale functions; a pattern that is refused
 * gives an empty text. The by-kind functions dispatch to these formatters, with one version for
 * doubles and one for 64-bit integers, which differ in how they treat large values.
 */
#include "format/ValueText.h"

#include "format/CFormat.h"
#include "format/DisplayTimeZone.h"
#include "format/StringIds.h"
#include "support/StringTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace format {

// Values are held to the range before the cast, since casting a double that does not fit is
// undefined: 3e9 gives 2147483647, -2.9 gives -2 and NaN gives 0.
std::int32_t TruncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

std::int64_t TruncateToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exact in a double; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    // -2^63 itself fits; the test also takes in what lies below it.
    if (value <= -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

}  // namespace format

namespace {

using format::FormatCDynamic;

// The id's pattern for one argument of the given code, or nullopt (with the table's trace line).
std::optional<std::string> PatternOf(int id, const char* declaration)
{
    return StringTable::Instance().Pattern(id, declaration);
}

// The code given to PatternOf must name the type that is passed on: the pattern is not a literal,
// so the compiler cannot check it.
QString WithDouble(int id, double value)
{
    const auto pattern = PatternOf(id, "d");
    return pattern ? FormatCDynamic(pattern->c_str(), value) : QString();
}

QString WithInt(int id, std::int32_t value)
{
    const auto pattern = PatternOf(id, "i");
    return pattern ? FormatCDynamic(pattern->c_str(), static_cast<int>(value)) : QString();
}

QString WithInt64(int id, std::int64_t value)
{
    const auto pattern = PatternOf(id, "l");
    return pattern ? FormatCDynamic(pattern->c_str(), static_cast<long long>(value)) : QString();
}

// A scale step: from lowerBound up, the value is divided by divisor and printed with stringId's
// pattern. Steps can share a divisor, so 45 MHz and 450 MHz have patterns of their own.
struct FrequencyRow
{
    double lowerBound;
    int stringId;
    double divisor;
};

// Tested from the top; the last row also takes NaN.
constexpr FrequencyRow kFrequencyRows[] = {
    {1e9, stringid::kFrequencyGHz, 1e9},
    {1e8, stringid::kFrequencyHundredsMHz, 1e6},
    {1e7, stringid::kFrequencyTensMHz, 1e6},
    {1e6, stringid::kFrequencyMHz, 1e6},
    {1e5, stringid::kFrequencyHundredsKHz, 1e3},
    {1e4, stringid::kFrequencyTensKHz, 1e3},
    {1e3, stringid::kFrequencyKHz, 1e3},
    {1e2, stringid::kFrequencyHundredsHz, 1.0},
    {1e1, stringid::kFrequencyTensHz, 1.0},
};

// Saturates, unlike the integer overload below: 5e9 shows 2147483647 here, while the integer
// 5000000000 shows 705032704.
QString LevelText(int id, double value)
{
    return WithInt(id, format::TruncateToInt32(value));
}

QString LevelText(int id, std::int64_t value)
{
    // The low 32 bits, as the level texts take a 32-bit integer.
    return WithInt(id, static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

QString PlainDouble(double value)
{
    return FormatDoubleDecimals(value, 3);
}

}  // namespace

QString LoadResString(int stringId)
{
    return StringTable::Instance().Text(stringId);
}

QString IntToString(int value)
{
    return format::FormatC("%d", value);
}

QString FormatPadded(int value, int width)
{
    constexpr int kMostPadding = 10;
    const QString digits = IntToString(value);
    if (width == 0)
        return digits;
    // The sign counts as a character: -42 in width 5 gets two spaces. No more than ten are added,
    // so a large width is not reached; a negative width adds none.
    const qsizetype padding = std::min<qsizetype>(width - digits.size(), kMostPadding);
    if (padding <= 0)
        return digits;
    return QString(padding, u' ') + digits;
}

QString NormalizeSpaces(const QString& text)
{
    // Drops spaces at both ends and shrinks inner runs to one; tabs and line ends stay, as only
    // the space character splits.
    return text.split(u' ', Qt::SkipEmptyParts).join(u' ');
}

// One pass over the pattern, so a %1 inside an inserted text stays as it is. With inserts A and B,
// %2 of %1 gives B of A, %3 vanishes, %% gives one percent sign and %10 gives A0.
QString FillMessageInserts(QStringView pattern, const QStringList& inserts)
{
    QString text;
    text.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c != u'%' || i + 1 >= pattern.size()) {
            text.append(c);
            continue;
        }
        const QChar next = pattern[i + 1];
        if (next >= u'1' && next <= u'9') {
            const qsizetype index = next.unicode() - u'1';
            if (index < inserts.size())
                text.append(inserts[index]);
            ++i;
        } else if (next == u'%') {
            text.append(u'%');
            ++i;
        } else {
            // Only the percent sign is copied; the next pass takes the character after it.
            text.append(c);
        }
    }
    return text;
}

QString FormatResourceMessage(int stringId, const QStringList& inserts)
{
    return FillMessageInserts(LoadResString(stringId), inserts);
}

// Index 2 gives 166 + 2 = 168, so the four trace ids must stay consecutive.
int GetTraceLabelId(int traceIndex)
{
    if (traceIndex >= 0 && traceIndex <= 3)
        return stringid::kTraceLabelFirst + traceIndex;
    return stringid::kTraceLabelOther;
}

QString FormatValueKind2(double hertz)
{
    const bool negative = hertz < 0;
    const double magnitude = std::fabs(hertz);
    // Stays for magnitudes below 10 and for NaN, which fails each comparison.
    int id = stringid::kFrequencyHz;
    double divisor = 1.0;
    for (const FrequencyRow& row : kFrequencyRows) {
        if (magnitude >= row.lowerBound) {
            id = row.stringId;
            divisor = row.divisor;
            break;
        }
    }
    // The sign is put before the finished text, so the pattern only sees a magnitude: 2.45e9
    // becomes 2.45 with the GHz text.
    const QString text = WithDouble(id, magnitude / divisor);
    return negative ? QStringLiteral("-") + text : text;
}

QString FormatValueKind2Int(std::int64_t hertz)
{
    return FormatValueKind2(static_cast<double>(hertz));
}

// The magnitude picks the unit and minimumScale can only raise it: 1500 gives 1.5 in milliseconds,
// or 0.0015 in seconds with kLargest.
QString FormatValueKind3(double microseconds, int minimumScale)
{
    const double magnitude = std::fabs(microseconds);
    // NaN has no integer form: it goes with the largest unit, as infinity does.
    if (minimumScale == durationscale::kLargest || magnitude >= 1e6 || std::isnan(magnitude))
        return WithDouble(stringid::kDurationSeconds, microseconds / 1e6);
    if (minimumScale == durationscale::kAtLeastMiddle || magnitude >= 1e3)
        return WithDouble(stringid::kDurationMilliseconds, microseconds / 1e3);
    // The magnitude is below 1000 here; 999.9 shows 999.
    return WithInt64(stringid::kDurationMicroseconds, format::TruncateToInt64(microseconds));
}

QString FormatValueKind3Int(std::int64_t microseconds, int minimumScale)
{
    // The magnitude as a double, so the most negative value needs no negation.
    const double magnitude = std::fabs(static_cast<double>(microseconds));
    if (minimumScale == durationscale::kLargest || magnitude >= 1e6)
        return WithDouble(stringid::kDurationSeconds, static_cast<double>(microseconds) / 1e6);
    if (minimumScale == durationscale::kAtLeastMiddle || magnitude >= 1e3)
        return WithDouble(stringid::kDurationMilliseconds, static_cast<double>(microseconds) / 1e3);
    return WithInt64(stringid::kDurationMicroseconds, microseconds);
}

// The eight level functions differ in string id and, by overload, in how they narrow the value to
// 32 bits.
QString FormatValueKind4(double value) { return LevelText(stringid::kLevelKind4, value); }
QString FormatValueKind4Int(std::int64_t value) { return LevelText(stringid::kLevelKind4, value); }
QString FormatValueKind5(double value) { return LevelText(stringid::kLevelKind5, value); }
QString FormatValueKind5Int(std::int64_t value) { return LevelText(stringid::kLevelKind5, value); }
QString FormatValueKind6(double value) { return LevelText(stringid::kLevelKind6, value); }
QString FormatValueKind6Int(std::int64_t value) { return LevelText(stringid::kLevelKind6, value); }
QString FormatValueKind7(double value) { return LevelText(stringid::kLevelKind7, value); }
QString FormatValueKind7Int(std::int64_t value) { return LevelText(stringid::kLevelKind7, value); }

QString FormatValueKind9Int(std::int64_t count)
{
    // 0, 1 and negative counts take the singular text.
    return WithInt64(count >= 2 ? stringid::kCountPlural : stringid::kCountSingular, count);
}

QString FormatValueKind9(double count)
{
    // Truncated before the choice, so 1.9 counts as 1 and takes the singular text.
    return FormatValueKind9Int(format::TruncateToInt64(count));
}

QString FormatValueByKind(int kind, double value)
{
    switch (kind) {
    case unitkind::kFrequencyHz: return FormatValueKind2(value);
    case unitkind::kDurationUs: return FormatValueKind3(value, durationscale::kAutomatic);
    case unitkind::kLevel: return FormatValueKind4(value);
    case unitkind::kLevel226: return FormatValueKind5(value);
    case unitkind::kLevel238: return FormatValueKind6(value);
    case unitkind::kLevel239: return FormatValueKind7(value);
    case unitkind::kCount: return FormatValueKind9(value);
    // An unknown kind shows three decimals here and plain digits in the integer version.
    default: return PlainDouble(value);
    }
}

QString FormatValueByKindInt(int kind, std::int64_t value)
{
    switch (kind) {
    case unitkind::kFrequencyHz: return FormatValueKind2Int(value);
    case unitkind::kDurationUs: return FormatValueKind3Int(value, durationscale::kAutomatic);
    case unitkind::kLevel: return FormatValueKind4Int(value);
    case unitkind::kLevel226: return FormatValueKind5Int(value);
    case unitkind::kLevel238: return FormatValueKind6Int(value);
    case unitkind::kLevel239: return FormatValueKind7Int(value);
    case unitkind::kCount: return FormatValueKind9Int(value);
    default: return FormatInt64Plain(value);
    }
}

QString FormatInt64Plain(std::int64_t value)
{
    return format::FormatC("%lld", static_cast<long long>(value));
}

QString FormatDoubleDecimals(double value, int decimals)
{
    constexpr int kMostDecimals = 100;
    // Held to 0 to 100 decimals; 3 builds the pattern %.3lf.
    const int count = decimals < 0 ? 0 : (decimals > kMostDecimals ? kMostDecimals : decimals);
    // The pattern is built first and then applied, as the language texts are.
    const QByteArray pattern = format::FormatC("%%.%dlf", count).toLatin1();
    return FormatCDynamic(pattern.constData(), value);
}

QString FormatValueString818(double value) { return WithDouble(stringid::kValueText818, value); }
QString FormatValueString318(double value) { return WithDouble(stringid::kValueText318, value); }
QString FormatValueString453(int value) { return WithInt(stringid::kSecondsText, value); }

QString FormatDateTimeValue(std::int64_t utcSeconds)
{
    constexpr std::size_t kMostBytes = 128;
    const auto pattern = PatternOf(stringid::kDateTimePattern, "t");
    if (!pattern)
        return {};
    // Empty too when the time cannot be converted or its text exceeds 128 bytes.
    return format::DisplayTimeZone::GetInstance().Format(pattern->c_str(), utcSeconds, kMostBytes);
}
