#pragma once
// The rows whose value cell is an embedded form (on/off switch, buttons, check box, list,
// tools): the form is made on the cell's first paint and placed on the cell by the grid from
// then on; it goes with the row. Its reports reach the row as a CPropGridDlgListener.
#include "ui/propgrid/CPropGridDlgListener.h"
#include "ui/propgrid/CPropGridItem.h"

class CPropGridDlg;

class CPropGridDlgItem : public CPropGridItem, public CPropGridDlgListener {
public:
    ~CPropGridDlgItem() override;

    bool OnDrawItemValue(QPainter& painter, const QRect& rect) override;
    void SetReadOnly(bool readOnly) override;

protected:
    using CPropGridItem::CPropGridItem;
    // The row's form; called once from the subclass's constructor.
    void AttachDialog(CPropGridDlg* dialog) { m_dialog = dialog; }
    bool IsEditable() const override { return false; }

private:
    CPropGridDlg* m_dialog = nullptr;  // owned
    bool m_dialogFailed = false;
};
