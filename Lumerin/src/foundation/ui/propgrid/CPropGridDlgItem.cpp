#include "ui/propgrid/CPropGridDlgItem.h"

#include "ui/propgrid/CPropGridDlg.h"
#include "ui/propgrid/PropGrid.h"

CPropGridDlgItem::~CPropGridDlgItem()
{
    m_dialog->DetachListener();
    if (!m_dialog->IsCreated()) {
        delete m_dialog;
        return;
    }
    // On the grid: hidden now and deleted later, as the row may be going from inside one of
    // the form's own clicks.
    m_dialog->hide();
    m_dialog->deleteLater();
    if (PropGrid* grid = GetGrid()) {
        grid->removeItemWidget(this, PropGrid::kValueColumn);
    }
}

bool CPropGridDlgItem::OnDrawItemValue(QPainter&, const QRect&)
{
    if (m_dialog->IsCreated()) {
        return true;
    }
    PropGrid* grid = GetGrid();
    if (m_dialogFailed || grid == nullptr) {
        return false;
    }
    if (!m_dialog->Create(grid->BackColor())) {
        m_dialogFailed = true;  // traced once; the cell shows the value text
        return false;
    }
    grid->setItemWidget(this, PropGrid::kValueColumn, m_dialog);
    grid->AdoptForm(*m_dialog);
    return true;
}

void CPropGridDlgItem::SetReadOnly(bool readOnly)
{
    CPropGridItem::SetReadOnly(readOnly);
    m_dialog->SetReadOnly(readOnly);
}
