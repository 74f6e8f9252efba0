#pragma once
// A row with a drop-down list (form 115): a selection by the user reports code 100. The
// selection set from code is stored only: a list already built keeps showing its entry.
#include "ui/propgrid/CPropGridDlgItem.h"

#include <QStringList>

class CPropGridDlgCombo;

class CPropGridItemCombo : public CPropGridDlgItem {
public:
    CPropGridItemCombo(int captionId, int selection, const QStringList& entries);
    CPropGridItemCombo(const QString& caption, int selection, const QStringList& entries);

    int GetCurSel() const;
    void SetCurSel(int selection);

    void OnSelectionChanged(int index) override;

private:
    CPropGridDlgCombo* m_dialog;
};
