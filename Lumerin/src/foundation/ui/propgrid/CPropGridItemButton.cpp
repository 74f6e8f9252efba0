/*
 * Ties a row to an embedded two-button form: the constructor builds the form and attaches it to
 * the base row, and later changes of text or state go straight to it. In the other direction,
 * OnButtonClicked turns the form's button code into the code that the grid's owner receives.
 */
#include "ui/propgrid/CPropGridItemButton.h"

#include "support/StringTable.h"
#include "ui/propgrid/CPropGridDlgButton.h"
#include "ui/propgrid/PropGrid.h"

CPropGridItemButton::CPropGridItemButton(int captionId, int firstTextId, bool enabled, int secondTextId)
    : CPropGridItemButton(StringTable::Instance().Text(captionId), firstTextId, enabled, secondTextId)
{
}

CPropGridItemButton::CPropGridItemButton(const QString& caption, int firstTextId, bool enabled, int secondTextId)
    : CPropGridDlgItem(caption),
      m_dialog(new CPropGridDlgButton(this, StringTable::Instance().Text(firstTextId),
                                      StringTable::Instance().Text(secondTextId), enabled))
{
    AttachDialog(m_dialog);
}

void CPropGridItemButton::EnableButtons(bool enabled)
{
    m_dialog->EnableButtons(enabled);
}

void CPropGridItemButton::SetButtonTexts(int firstTextId, int secondTextId)
{
    SetButtonTexts(StringTable::Instance().Text(firstTextId), StringTable::Instance().Text(secondTextId));
}

void CPropGridItemButton::SetButtonTexts(const QString& first, const QString& second)
{
    m_dialog->SetTexts(first, second);
}

void CPropGridItemButton::OnButtonClicked(int code)
{
    // The form's codes and the owner's are separate sets; a code other than the form's first
    // button counts as the second.
    Notify(code == CPropGridDlgButton::kFirstButton ? propgrid::kFirstButton : propgrid::kSecondButton);
}
