/*
 * Relays between the grid's owner and the embedded switch form: state is set and asked on the
 * form, while the user's actions arrive in the three handlers at the end and leave as
 * notifications. The handlers drop their arguments, so the owner reads the state back with GetOn.
 */
#include "ui/propgrid/CPropGridItemOnOffClr.h"

#include "support/StringTable.h"
#include "ui/propgrid/CPropGridDlgOnOffClr.h"
#include "ui/propgrid/PropGrid.h"

CPropGridItemOnOffClr::CPropGridItemOnOffClr(int captionId, int onTextId, int offTextId, int colourTextId)
    : CPropGridItemOnOffClr(StringTable::Instance().Text(captionId), onTextId, offTextId, colourTextId)
{
}

CPropGridItemOnOffClr::CPropGridItemOnOffClr(const QString& caption, int onTextId, int offTextId, int colourTextId)
    : CPropGridDlgItem(caption),
      m_dialog(new CPropGridDlgOnOffClr(this, StringTable::Instance().Text(onTextId),
                                        StringTable::Instance().Text(offTextId),
                                        StringTable::Instance().Text(colourTextId)))
{
    AttachDialog(m_dialog);
}

int CPropGridItemOnOffClr::GetOn() const
{
    return m_dialog->GetOn();
}

void CPropGridItemOnOffClr::SetOn(int on)
{
    m_dialog->SetOn(on);
}

void CPropGridItemOnOffClr::SetOnOffReadOnly(bool locked)
{
    m_dialog->SetLocked(locked);
}

void CPropGridItemOnOffClr::EnableColor(bool enabled)
{
    m_dialog->EnableColor(enabled);
}

bool CPropGridItemOnOffClr::IsColorEnabled() const
{
    return m_dialog->IsColorEnabled();
}

void CPropGridItemOnOffClr::OnSelectionChanged(int)
{
    // The same code as OnCheckChanged sends, so the owner cannot tell from it which kind of
    // control was used.
    Notify(propgrid::kEditorChanged);
}

void CPropGridItemOnOffClr::OnCheckChanged(bool)
{
    Notify(propgrid::kEditorChanged);
}

void CPropGridItemOnOffClr::OnButtonClicked(int)
{
    // The button's own code is not looked at, since the colour button is the only one this row
    // reports.
    Notify(propgrid::kFirstButton);
}
