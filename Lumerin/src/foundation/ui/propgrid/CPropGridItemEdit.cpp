#include "ui/propgrid/CPropGridItemEdit.h"

#include "propgrid/NumericValueValidator.h"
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
    if (!IsSelected() || m_inDeselection) {
        return;
    }
    const std::optional<double> typed = m_number.ReadTyped(text);
    if (typed && Validates(*typed, true)) {
        m_number.SetValue(*typed);
    }
    // The typed text gives way to the value's own.
    ShowNumber();
}

void CPropGridItemEdit::OnDeselect()
{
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
    CPropGridItem::SetValue(m_number.Text());
}
