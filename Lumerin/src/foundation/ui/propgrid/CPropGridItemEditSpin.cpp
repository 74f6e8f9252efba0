/*
 * Adds stepping to the numeric row. The spin control and the in-place edit both call SpinBy, which
 * works out the target and leaves the checks and storing to TrySetValue; when the key or button is
 * let go they call EndSpinRun. m_runStart links the two calls: it holds the value from before the
 * first silent step, so the end of the run can tell whether anything changed.
 */
#include "ui/propgrid/CPropGridItemEditSpin.h"

#include "support/StringTable.h"
#include "ui/propgrid/CPropGridItemEditInPlace.h"
#include "ui/propgrid/CPropGridSpinCtrl.h"
#include "ui/propgrid/PropGrid.h"

#include <utility>

CPropGridItemEditSpin::CPropGridItemEditSpin(int captionId, int unitKind, double minimum, double maximum,
                                             double value, double step)
    : CPropGridItemEditSpin(StringTable::Instance().Text(captionId), unitKind, minimum, maximum, value, step)
{
}

CPropGridItemEditSpin::CPropGridItemEditSpin(const QString& caption, int unitKind, double minimum, double maximum,
                                             double value, double step)
    : CPropGridItemEdit(caption, unitKind, minimum, maximum, value), m_step(step)
{
}

CPropGridItemEditSpin::~CPropGridItemEditSpin()
{
    // Here, while the edit is still known as this row's own.
    CloseInplaceEdit();
    if (m_spin != nullptr) {
        // Deleted later: the row may be going from inside the control's own release.
        m_spin->Detach();
        m_spin->hide();
        m_spin->deleteLater();
    }
}

QRect CPropGridItemEditSpin::GetValueRect() const
{
    QRect rect = CPropGridItemEdit::GetValueRect();
    // With a right edge at 199 the cell now ends at 182 and the spin control covers 184 to 199,
    // which leaves one pixel between them.
    rect.setRight(rect.right() - kSpinRoom);
    return rect;
}

void CPropGridItemEditSpin::OnSelect()
{
    // The base goes first because it opens the in-place edit, which ShowSpinCtrl then uses as the
    // focus proxy.
    CPropGridItemEdit::OnSelect();
    if (!GetReadOnly()) {
        ShowSpinCtrl();
    }
}

void CPropGridItemEditSpin::OnDeselect()
{
    // The run is dropped first, so an EndSpinRun that comes later finds no start and reports
    // nothing.
    m_runStart.reset();
    CPropGridItemEdit::OnDeselect();
    if (m_spin != nullptr) {
        m_spin->hide();
    }
}

void CPropGridItemEditSpin::SetReadOnly(bool readOnly)
{
    CPropGridItemEdit::SetReadOnly(readOnly);
    if (readOnly && m_spin != nullptr) {
        m_spin->hide();
    } else if (!readOnly && IsSelected()) {
        ShowSpinCtrl();
    }
}

void CPropGridItemEditSpin::SpinBy(int steps, bool notify)
{
    // Only the first silent step sets the start: going 10, 11, 12 keeps 10.
    if (steps != 0 && !notify && !m_runStart) {
        m_runStart = GetDoubleValue();
    }
    // Worked out again on each call, so a new range or minimum step counts from the next spin.
    m_step = Number().SpinStep(m_minimumStep);
    TrySetValue(Number().SpinTarget(steps, m_step), notify);
}

void CPropGridItemEditSpin::EndSpinRun()
{
    // Cleared before the report, so the owner's handler finds no run open. A run from 10 to 13
    // reports 13; one that goes up and returns to 10 reports nothing.
    const std::optional<double> start = std::exchange(m_runStart, std::nullopt);
    if (start && *start != GetDoubleValue()) {
        SpinBy(0, true);
    }
}

QWidget* CPropGridItemEditSpin::CreateInplaceEdit(QWidget* parent)
{
    return new CPropGridItemEditInPlace(this, parent);
}

void CPropGridItemEditSpin::PlaceInplaceEdit(QWidget& edit)
{
    CPropGridItemEdit::PlaceInplaceEdit(edit);
    // A hidden control stays hidden when the rows move; a visible one is placed again.
    if (m_spin != nullptr && m_spin->isVisible()) {
        ShowSpinCtrl();
    }
}

void CPropGridItemEditSpin::ReleaseInplaceEdit(QWidget& edit)
{
    // The cast relies on CreateInplaceEdit making this type of edit.
    static_cast<CPropGridItemEditInPlace&>(edit).Detach();
}

void CPropGridItemEditSpin::ShowSpinCtrl()
{
    PropGrid* grid = GetGrid();
    if (grid == nullptr) {
        return;
    }
    if (m_spin == nullptr) {
        m_spin = new CPropGridSpinCtrl(this, grid->viewport());
    }
    // A click on the buttons leaves the focus where it is: in the edit, when it has it.
    m_spin->setFocusProxy(GetInplaceEdit());
    // At the right end of the row.
    QRect rect = grid->visualItemRect(this);
    rect.setLeft(rect.right() - kSpinWidth + 1);
    m_spin->setGeometry(rect);
    m_spin->show();
}
