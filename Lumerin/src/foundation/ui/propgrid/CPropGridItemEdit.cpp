/*
 * Keeps the number in m_number and treats the row's text as a picture of it, rewritten by
 * ShowNumber. Typed text comes in through OnValueChanged and SetValue, which read it, hold it to
 * the range and ask the validator. TrySetValue refuses a value outside the range instead of
 * holding it, and the plain setters store without asking the validator.
 */
#include "ui/propgrid/CPropGridItemEdit.h"

#include "format/TypedNumber.h"
#include "format/ValueText.h"
#include "propgrid/NumericValueValidator.h"
#include "propgrid/PropGridCodes.h"
#include "support/StringTable.h"
#include "ui/propgrid/PropGrid.h"

CPropGridItemEdit::CPropGridItemEdit(int captionId, int unitKind, double minimum, double maximum, double value)
    : CPropGridItemEdit(StringTable::Instance().Text(captionId), unitKind, minimum, maximum, value)
{
}

CPropGridItemEdit::CPropGridItemEdit(const QString& caption, int unitKind, double minimum, double maximum,
                                     double value)
    : CPropGridItem(caption), m_number(unitKind, minimum, maximum, value)
{
    ShowNumber();
}

void CPropGridItemEdit::SetValue(const QString& text)
{
    m_lastNote.clear();
    if (!IsSelected() || m_inDeselection) {
        return;
    }
    const std::optional<double> asTyped = m_number.ReadTypedAsIs(text);
    if (!asTyped) {
        const QString unitNames = m_number.UnitNames();
        if (!m_number.ForeignUnit(text).isEmpty() && !unitNames.isEmpty()) {
            Note(FormatResourceMessage(kForeignUnitNote, text.trimmed(), unitNames, m_number.Text()));
        } else {
            Note(FormatResourceMessage(kNotANumberNote, text.trimmed(), m_number.Text()));
        }
    } else {
        const double held = m_number.Held(*asTyped);
        // Typing 150 in a 0 to 100 row gives a held value of 100: the note names 150 and both
        // limits, and 100 goes on to the validator.
        if (held != *asTyped) {
            const int kind = m_number.UnitKind();
            Note(FormatResourceMessage(kOutsideRangeNote, FormatValueByKind(kind, *asTyped),
                                       FormatValueByKind(kind, m_number.Minimum()),
                                       FormatValueByKind(kind, m_number.Maximum())));
        }
        if (Validates(held, true)) {
            m_number.SetValue(held);
        }
    }
    // The typed text gives way to the value's own.
    ShowNumber();
}

void CPropGridItemEdit::OnValueChanged(const QString& text)
{
    // Numbers are compared, not texts: 150 typed in a 0 to 100 row already at 100 reports nothing.
    const double before = m_number.Value();
    SetValue(text);
    if (m_number.Value() != before) {
        Notify(propgrid::kValueChanged);
    }
}

void CPropGridItemEdit::AddToNote(const QString& sentence)
{
    // Note stores the joined text, so a second addition follows the first until SetValue clears
    // it.
    Note(m_lastNote.isEmpty() ? sentence : m_lastNote + QLatin1Char(' ') + sentence);
}

void CPropGridItemEdit::Note(const QString& note)
{
    m_lastNote = note;
    if (PropGrid* grid = GetGrid()) {
        grid->ShowNote(*this, note);
    }
}

void CPropGridItemEdit::OnDeselect()
{
    // The base takes the editor's text on the way out; this flag makes SetValue drop it unread.
    m_inDeselection = true;
    CPropGridItem::OnDeselect();
    m_inDeselection = false;
}

void CPropGridItemEdit::SetDoubleValue(double value)
{
    m_number.SetValue(value);
    ShowNumber();
}

void CPropGridItemEdit::SetIntValue(std::int64_t value)
{
    SetDoubleValue(static_cast<double>(value));
}

void CPropGridItemEdit::SetDoubleRange(double minimum, double maximum, double value)
{
    m_number.SetRange(minimum, maximum, value);
    ShowNumber();
}

void CPropGridItemEdit::SetIntRange(std::int64_t minimum, std::int64_t maximum, std::int64_t value)
{
    SetDoubleRange(static_cast<double>(minimum), static_cast<double>(maximum), static_cast<double>(value));
}

void CPropGridItemEdit::SetUnitKindAndRange(int unitKind, std::int64_t minimum, std::int64_t maximum,
                                            std::int64_t value)
{
    // The text is not refreshed between the two calls, so the old number is not shown in the new
    // unit.
    m_number.SetUnitKind(unitKind);
    SetIntRange(minimum, maximum, value);
}

bool CPropGridItemEdit::TrySetValue(double value, bool notify)
{
    if (GetReadOnly() || !m_number.Contains(value) || !Validates(value, notify)) {
        return false;
    }
    m_number.SetValue(value);
    // Stored as given: the text is shown, never read back (it is rounded).
    ShowNumber();
    // Reported even when the value is the one already held; EndSpinRun relies on this when it
    // spins by 0.
    if (notify || m_notifyEveryStep) {
        Notify(propgrid::kValueChanged);
    }
    return true;
}

bool CPropGridItemEdit::Validates(double value, bool notify)
{
    if (m_validator == nullptr || m_validator->Accept(GetID(), value, notify)) {
        return true;
    }
    if (PropGrid* grid = GetGrid()) {
        grid->setFocus();
    }
    return false;
}

void CPropGridItemEdit::ShowNumber()
{
    // The base version is named explicitly: a virtual call would reach this class's SetValue,
    // which ignores text on an unselected row and calls ShowNumber again on a selected one.
    CPropGridItem::SetValue(m_number.Text());
}
