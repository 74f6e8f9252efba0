/*
 * Passes the form's tool codes to the grid's owner unchanged, without mapping them.
 */
#include "ui/propgrid/CPropGridItemTools.h"

#include "ui/propgrid/CPropGridDlgTools.h"

CPropGridItemTools::CPropGridItemTools(int captionId) : CPropGridDlgItem(captionId)
{
    AttachDialog(new CPropGridDlgTools(this));
}

void CPropGridItemTools::OnButtonClicked(int code)
{
    Notify(code);
}
