#pragma once
// A row with a check box (form 114): a click by the user reports code 100; SetCheck reports
// nothing.
#include "ui/propgrid/CPropGridDlgItem.h"

class CPropGridDlgCheck;

class CPropGridItemCheck : public CPropGridDlgItem {
public:
    CPropGridItemCheck(int captionId, int checkTextId, bool initialState);
    CPropGridItemCheck(const QString& caption, int checkTextId, bool initialState);

    int GetCheck() const;
    void SetCheck(int state);

    void OnCheckChanged(bool state) override;

private:
    CPropGridDlgCheck* m_dialog;
};
