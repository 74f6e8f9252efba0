/*
 * The check state lives in the embedded form, not in the row, so reading and setting it both go
 * there.
 */
#include "ui/propgrid/CPropGridItemCheck.h"

#include "support/StringTable.h"
#include "ui/propgrid/CPropGridDlgCheck.h"
#include "ui/propgrid/PropGrid.h"

CPropGridItemCheck::CPropGridItemCheck(int captionId, int checkTextId, bool initialState)
    : CPropGridItemCheck(StringTable::Instance().Text(captionId), checkTextId, initialState)
{
}

CPropGridItemCheck::CPropGridItemCheck(const QString& caption, int checkTextId, bool initialState)
    : CPropGridDlgItem(caption),
      m_dialog(new CPropGridDlgCheck(this, StringTable::Instance().Text(checkTextId), initialState ? 1 : 0))
{
    AttachDialog(m_dialog);
}

int CPropGridItemCheck::GetCheck() const
{
    return m_dialog->GetCheck();
}

void CPropGridItemCheck::SetCheck(int state)
{
    m_dialog->SetCheck(state);
}

void CPropGridItemCheck::OnCheckChanged(bool)
{
    // The new state is not sent along: the owner gets the row and the code, and reads the state
    // with GetCheck.
    Notify(propgrid::kEditorChanged);
}
