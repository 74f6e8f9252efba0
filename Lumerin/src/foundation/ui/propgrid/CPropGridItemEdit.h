#pragma once
// A numeric row: a number with a range and a unit kind, shown as FormatValueByKind's text.
// What the user types is read with its unit letter and held within the range, but only while
// the row is selected: a value typed and left by clicking another row is dropped (Enter keeps
// the row selected and is taken).
#include "propgrid/NumericItemValue.h"
#include "ui/propgrid/CPropGridItem.h"

#include <cstdint>

class NumericValueValidator;

class CPropGridItemEdit : public CPropGridItem {
public:

    CPropGridItemEdit(int captionId, int unitKind, double minimum, double maximum, double value);
    CPropGridItemEdit(const QString& caption, int unitKind, double minimum, double maximum, double value);

    // Typed text: see above. A text that is not a number keeps the value and restores its text,
    // with a note saying so; a value outside the range is held to it, also with a note.
    void SetValue(const QString& text) override;
    // Reported only when the typed text changed the value: a refused text changes nothing.
    void OnValueChanged(const QString& text) override;
    void OnDeselect() override;

    // Value (and range) from code: the text follows, nothing is reported, the range is not
    // checked.
    void SetDoubleValue(double value);
    void SetIntValue(std::int64_t value);
    void SetDoubleRange(double minimum, double maximum, double value);
    void SetIntRange(std::int64_t minimum, std::int64_t maximum, std::int64_t value);
    // The unit kind with its range and value, as one change of the text.
    void SetUnitKindAndRange(int unitKind, std::int64_t minimum, std::int64_t maximum, std::int64_t value);
    int GetUnitKind() const { return m_number.UnitKind(); }
    double GetDoubleValue() const { return m_number.Value(); }
    double GetMinimum() const { return m_number.Minimum(); }
    double GetMaximum() const { return m_number.Maximum(); }

    // Every spin step reports a value change, not only the last of a run.
    void SetNotifyOnEveryStep(bool everyStep) { m_notifyEveryStep = everyStep; }
    // The check asked before the row takes a value; none by default. Not owned.
    void SetValidator(NumericValueValidator* validator) { m_validator = validator; }

    // Takes `value` when the row is writable, the value lies in the range and the validator
    // agrees; reports it when `notify` (or every step is reported). False when refused.
    bool TrySetValue(double value, bool notify);

    // Shows the sentence after the note the row gave for the text typed last (the value held
    // to the range, say), or alone when it gave none: what the change did to other rows.
    void AddToNote(const QString& sentence);

protected:
    const NumericItemValue& Number() const { return m_number; }

private:
    // Asks the validator; on a refusal the focus goes back to the grid.
    bool Validates(double value, bool notify);
    void Note(const QString& note);
    void ShowNumber();

    NumericValueValidator* m_validator = nullptr;
    bool m_inDeselection = false;
    bool m_notifyEveryStep = false;
    NumericItemValue m_number;
    // The note of the text typed last; empty when it needed none.
    QString m_lastNote;
};
