#pragma once
// Form 115: a drop-down list across the cell. It takes the stored selection when it is built
// (entry 0, stored back, when the selection lies outside the entries); a selection the user
// makes is stored and reported. Setting the selection later stores it only.
#include "ui/propgrid/CPropGridDlg.h"

#include <QStringList>

class QComboBox;

class CPropGridDlgCombo : public CPropGridDlg {
    Q_OBJECT

public:
    static constexpr int kTemplate = 115;
    static constexpr int kList = 1054;

    CPropGridDlgCombo(CPropGridDlgListener* listener, int selection, QStringList entries);

    int GetCurSel() const { return m_selection; }
    void SetCurSel(int selection) { m_selection = selection; }
    void SetReadOnly(bool readOnly) override;

protected:
    bool OnInitDialog(QWidget& form) override;
    void LayOut(const QSize& size) override;

private:
    QComboBox* m_list = nullptr;
    QStringList m_entries;
    int m_selection;
    bool m_readOnly = false;
};
