/*
 * The entries and the selection are handed to the embedded form, which answers for the selection
 * afterwards; the row keeps no copy.
 */
#include "ui/propgrid/CPropGridItemCombo.h"

#include "support/StringTable.h"
#include "ui/propgrid/CPropGridDlgCombo.h"
#include "ui/propgrid/PropGrid.h"

CPropGridItemCombo::CPropGridItemCombo(int captionId, int selection, const QStringList& entries)
    : CPropGridItemCombo(StringTable::Instance().Text(captionId), selection, entries)
{
}

CPropGridItemCombo::CPropGridItemCombo(const QString& caption, int selection, const QStringList& entries)
    : CPropGridDlgItem(caption), m_dialog(new CPropGridDlgCombo(this, selection, entries))
{
    AttachDialog(m_dialog);
}

int CPropGridItemCombo::GetCurSel() const
{
    return m_dialog->GetCurSel();
}

void CPropGridItemCombo::SetCurSel(int selection)
{
    m_dialog->SetCurSel(selection);
}

void CPropGridItemCombo::OnSelectionChanged(int)
{
    // The index is dropped here: the owner gets only the row and the code, and asks GetCurSel.
    Notify(propgrid::kEditorChanged);
}
