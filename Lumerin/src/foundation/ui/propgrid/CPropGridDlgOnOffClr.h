#pragma once
// Form 112: an on and an off radio side by side and, for traces, a colour button at the right.
// Only a click on the radio not yet selected reports (OnCheckChanged); the colour button
// reports its id.
#include "ui/propgrid/CPropGridDlg.h"

class QPushButton;
class QRadioButton;

class CPropGridDlgOnOffClr : public CPropGridDlg {
    Q_OBJECT

public:
    static constexpr int kTemplate = 112;
    static constexpr int kOnRadio = 1049;
    static constexpr int kOffRadio = 1050;
    static constexpr int kColourButton = 1051;
    // Room of the colour button beside the two halves.
    static constexpr int kColourRoom = 40;

    // An empty colour text: no colour button.
    CPropGridDlgOnOffClr(CPropGridDlgListener* listener, QString onText, QString offText, QString colourText);

    int GetOn() const { return m_on; }
    void SetOn(int on);
    // Locked radios stay disabled whatever the read-only state.
    void SetLocked(bool locked);
    void EnableColor(bool enabled);
    bool IsColorEnabled() const { return m_colourEnabled; }
    void SetReadOnly(bool readOnly) override;

protected:
    bool OnInitDialog(QWidget& form) override;
    void LayOut(const QSize& size) override;

private:
    void OnRadioClicked(int on);
    void ShowState();
    void ApplyEnabled();

    QRadioButton* m_onRadio = nullptr;
    QRadioButton* m_offRadio = nullptr;
    QPushButton* m_colourButton = nullptr;
    QString m_onText;
    QString m_offText;
    QString m_colourText;
    int m_on = 0;
    bool m_locked = false;
    bool m_colourEnabled = true;
    bool m_readOnly = false;
};
