#pragma once
// The number behind a numeric property-grid row, without a widget: its range, its unit kind
// (ValueText's), the text the row shows, how typed text and spin steps become a new value.
// The row decides when to apply what this computes.
#include <QString>

#include <optional>

class NumericItemValue {
public:
    NumericItemValue(int unitKind, double minimum, double maximum, double value);

    int UnitKind() const { return m_unitKind; }
    double Value() const { return m_value; }
    double Minimum() const { return m_minimum; }
    double Maximum() const { return m_maximum; }
    // The row's text: the value formatted by its unit kind.
    QString Text() const;

    // Neither compares the value with the range.
    void SetValue(double value) { m_value = value; }
    void SetRange(double minimum, double maximum, double value);
    // A row whose unit changes with what it shows (dBm or per cent).
    void SetUnitKind(int unitKind) { m_unitKind = unitKind; }
    bool Contains(double value) const { return value >= m_minimum && value <= m_maximum; }

    // What the typed text asks for: the number (with a decimal point or comma), times the unit
    // letter's multiplier (or the one of the current magnitude), held within the range. Empty
    // when the text is not a number, or the number is followed by something other than a unit:
    // the row keeps its value.
    std::optional<double> ReadTyped(const QString& typed) const;
    // The same before it is held within the range.
    std::optional<double> ReadTypedAsIs(const QString& typed) const;
    // The unit typed after the number when the row does not read its values in it ("2.4 GHz"
    // in a row of dBm); empty when the unit belongs to the row, or no number or no unit was typed.
    QString ForeignUnit(const QString& typed) const;
    // The units the row reads its values in, as a note names them ("dBm", "Hz, kHz, MHz or GHz");
    // empty for a row of plain numbers.
    QString UnitNames() const;
    // The value held within the range.
    double Held(double value) const;
    // The multiplier a number typed without a known unit letter gets.
    double DefaultMultiplier() const;

    // One spin step: frequencies by the size of the range's middle, times by a 200th of the
    // range (at least 5), other kinds 1; never below minimumStep.
    double SpinStep(double minimumStep) const;
    // value + steps × step, held at the limit it moves towards.
    double SpinTarget(int steps, double step) const;

private:
    double UnitMultiplier(QChar letter, double otherwise) const;
    // Whether a unit typed after the number belongs to the row (letter case aside).
    bool ReadsUnit(const QString& unit) const;

    int m_unitKind;
    double m_minimum;
    double m_maximum;
    double m_value;
};
