#pragma once
// Form 113: one or two push buttons. With a second text the first button stands at the left
// and the second at the right; without it the first stands alone at the right. A button
// without text is hidden. Each click reports the button's id.
#include "ui/propgrid/CPropGridDlg.h"

class QPushButton;

class CPropGridDlgButton : public CPropGridDlg {
    Q_OBJECT

public:
    static constexpr int kTemplate = 113;
    static constexpr int kFirstButton = 1052;
    static constexpr int kSecondButton = 1053;
    static constexpr int kButtonWidth = 60;

    CPropGridDlgButton(CPropGridDlgListener* listener, QString firstText, QString secondText, bool enabled);

    void SetTexts(const QString& first, const QString& second);
    void EnableButtons(bool enabled);
    void SetReadOnly(bool readOnly) override;

protected:
    bool OnInitDialog(QWidget& form) override;
    void LayOut(const QSize& size) override;

private:
    void ShowTexts();
    void ApplyEnabled();
    void Report(int buttonId);

    QPushButton* m_first = nullptr;
    QPushButton* m_second = nullptr;
    QString m_firstText;
    QString m_secondText;
    bool m_enabled;
    bool m_readOnly = false;
};
