#pragma once
// Form 114: one check box over the whole cell; a click stores and reports its state.
#include "ui/propgrid/CPropGridDlg.h"

class QCheckBox;

class CPropGridDlgCheck : public CPropGridDlg {
    Q_OBJECT

public:
    static constexpr int kTemplate = 114;
    static constexpr int kCheckBox = 1053;

    CPropGridDlgCheck(CPropGridDlgListener* listener, QString text, int state);

    int GetCheck() const { return m_state; }
    void SetCheck(int state);
    void SetReadOnly(bool readOnly) override;

protected:
    bool OnInitDialog(QWidget& form) override;
    void LayOut(const QSize& size) override;

private:
    void ShowState();

    QCheckBox* m_box = nullptr;
    QString m_text;
    int m_state;
    bool m_readOnly = false;
};
