/*
 * Turns typed text and spin steps into candidate values for a numeric row, and the held value into
 * the row's text. Typed text is split into a number and a rest; the rest must pass ReadsUnit
 * before its first letter picks a multiplier, and a bare number takes the magnitude of the value
 * held now. The reading and stepping methods store nothing, so a caller has to put an accepted
 * result back through a setter.
 */
#include "propgrid/NumericItemValue.h"

#include "format/ValueText.h"
#include "format/TypedNumber.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kKilo = 1e3;
constexpr double kMega = 1e6;
constexpr double kGiga = 1e9;
constexpr double kMinimumDurationStep = 5.0;
constexpr double kDurationStepsPerRange = 200.0;
// The units a frequency and a duration row read, as a note names them.
constexpr int kFrequencyUnitNames = 3141;
constexpr int kDurationUnitNames = 3142;
}  // namespace

NumericItemValue::NumericItemValue(int unitKind, double minimum, double maximum, double value)
    : m_unitKind(unitKind), m_minimum(minimum), m_maximum(maximum), m_value(value)
{
}

QString NumericItemValue::Text() const
{
    return FormatValueByKind(m_unitKind, m_value);
}

void NumericItemValue::SetRange(double minimum, double maximum, double value)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_value = value;
}

// An empty result means that the text was refused. A readable number outside the range still gives
// a result: with limits 0 and 100 in a row without multipliers, a typed 250 yields 100.
std::optional<double> NumericItemValue::ReadTyped(const QString& typed) const
{
    const std::optional<double> value = ReadTypedAsIs(typed);
    if (!value) {
        return std::nullopt;
    }
    return Held(*value);
}

// The maximum is tested last, so it wins should the limits ever be crossed.
double NumericItemValue::Held(double value) const
{
    if (value < m_minimum) {
        value = m_minimum;
    }
    if (value > m_maximum) {
        value = m_maximum;
    }
    return value;
}

std::optional<double> NumericItemValue::ReadTypedAsIs(const QString& typed) const
{
    const std::optional<TypedNumber> number = ReadTypedNumber(typed);
    // Text that is no number, or a number followed by something other than one of the row's
    // units, is refused: guessing a value from it would change the row behind the user's back.
    if (!number || !ReadsUnit(number->rest)) {
        return std::nullopt;
    }
    const QString unit = number->rest.toLower();
    // One letter is enough here because ReadsUnit has already checked the whole unit: "2.4 GHz"
    // gives 2.4 times 1e9. A plain "5" in a frequency row that now holds 2.4e9 becomes 5e9.
    const double multiplier = unit.isEmpty() ? DefaultMultiplier() : UnitMultiplier(unit.front(), DefaultMultiplier());
    return number->value * multiplier;
}

QString NumericItemValue::ForeignUnit(const QString& typed) const
{
    const std::optional<TypedNumber> number = ReadTypedQuantity(typed);
    if (!number || number->rest.isEmpty() || ReadsUnit(number->rest)) {
        return {};
    }
    return number->rest;
}

QString NumericItemValue::UnitNames() const
{
    if (m_unitKind == unitkind::kFrequencyHz) {
        return LoadResString(kFrequencyUnitNames);
    }
    if (m_unitKind == unitkind::kDurationUs) {
        return LoadResString(kDurationUnitNames);
    }
    // The unit the row's own text shows after its number ("0 dBm", "0%/div", "0 devices").
    const QString shown = FormatValueByKind(m_unitKind, 0.0);
    // Skips the digits, minus sign and point at the front, so "0 dBm" leaves "dBm" and a text of
    // digits alone leaves an empty name.
    qsizetype at = 0;
    while (at < shown.size() && (shown[at].isDigit() || shown[at] == u'-' || shown[at] == u'.')) {
        ++at;
    }
    return shown.mid(at).trimmed();
}

bool NumericItemValue::ReadsUnit(const QString& typed) const
{
    const QString unit = typed.trimmed().toLower();
    if (unit.isEmpty()) {
        return true;
    }
    if (m_unitKind == unitkind::kFrequencyHz) {
        static const QStringList kFrequencyUnits = {QStringLiteral("hz"), QStringLiteral("khz"), QStringLiteral("mhz"), QStringLiteral("ghz"),
                                                     QStringLiteral("k"),  QStringLiteral("m"),   QStringLiteral("g"),   QStringLiteral("h")};
        return kFrequencyUnits.contains(unit);
    }
    if (m_unitKind == unitkind::kDurationUs) {
        static const QStringList kDurationUnits = {QStringLiteral("s"), QStringLiteral("ms"), QStringLiteral("us"), QStringLiteral("\u00b5s"), QStringLiteral("m"), QStringLiteral("u")};
        return kDurationUnits.contains(unit);
    }
    // Each sample value is one digit, which mid(1) cuts off to leave the wording for one and for
    // several.
    if (m_unitKind == unitkind::kCount) {
        // Singular and plural wording both name the row's unit.
        return unit == FormatValueByKind(m_unitKind, 1.0).mid(1).trimmed().toLower() ||
               unit == FormatValueByKind(m_unitKind, 2.0).mid(1).trimmed().toLower();
    }
    const QString own = UnitNames().toLower();
    // Spaces are dropped on both sides, so "% / div" matches "%/div". A row without a unit of its
    // own refuses whatever follows the number.
    return !own.isEmpty() && QString(unit).remove(u' ') == QString(own).remove(u' ');
}

// A value on a boundary takes the larger unit: with 1e6 held, a typed 3 means 3 MHz in a frequency
// row and 3 s in a duration row; with 999 held it means 3 Hz or 3 microseconds.
double NumericItemValue::DefaultMultiplier() const
{
    if (m_unitKind == unitkind::kFrequencyHz) {
        if (m_value >= kGiga) {
            return kGiga;
        }
        if (m_value >= kMega) {
            return kMega;
        }
        return m_value >= kKilo ? kKilo : 1.0;
    }
    if (m_unitKind == unitkind::kDurationUs) {
        if (m_value >= kMega) {
            return kMega;
        }
        return m_value >= kKilo ? kKilo : 1.0;
    }
    return 1.0;
}

// Expects a lower-case letter, which ReadTypedAsIs sees to. The letter m depends on the kind: "3m"
// is 3,000,000 Hz in a frequency row but 3,000 microseconds in a duration row.
double NumericItemValue::UnitMultiplier(QChar letter, double otherwise) const
{
    if (m_unitKind == unitkind::kFrequencyHz) {
        switch (letter.unicode()) {
        case u'g': return kGiga;
        case u'm': return kMega;
        case u'k': return kKilo;
        case u'h': return 1.0;
        default: return otherwise;
        }
    }
    if (m_unitKind == unitkind::kDurationUs) {
        // Durations are held in microseconds.
        switch (letter.unicode()) {
        case u's': return kMega;
        case u'm': return kKilo;
        case u'u': return 1.0;
        default: return otherwise;
        }
    }
    return otherwise;
}

double NumericItemValue::SpinStep(double minimumStep) const
{
    double step = 1.0;
    if (m_unitKind == unitkind::kFrequencyHz) {
        // The comparisons are strict: a range of 2.4e9 to 2.5e9 has its middle at 2.45e9 and steps
        // by 1e6, while a middle of exactly 1e9 steps by 1e5.
        const double middle = (m_minimum + m_maximum) / 2;
        if (middle > kGiga) {
            step = kMega;
        } else if (middle > 1e8) {
            step = 1e5;
        } else if (middle > 1e7) {
            step = 1e4;
        } else {
            step = kKilo;
        }
    } else if (m_unitKind == unitkind::kDurationUs) {
        // A range of 10,000 microseconds steps by 50; a range of 600 would give 3 and is raised to
        // 5.
        step = std::max((m_maximum - m_minimum) / kDurationStepsPerRange, kMinimumDurationStep);
    }
    return std::max(step, minimumStep);
}

// Negative steps move down. From 95 with a maximum of 100, three steps of 2 reach 101 and are held
// at 100.
double NumericItemValue::SpinTarget(int steps, double step) const
{
    const double target = m_value + steps * step;
    return steps > 0 ? std::min(target, m_maximum) : std::max(target, m_minimum);
}
