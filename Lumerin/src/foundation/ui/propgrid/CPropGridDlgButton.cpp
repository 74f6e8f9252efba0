/*
 * Keeps the two texts and the enabled and read-only flags as members, so they can be set before
 * the buttons exist. OnInitDialog finds the buttons, connects their clicks to Report and applies
 * the stored state. Later setters store first and then refresh the buttons once the form is
 * created.
 */
#include "ui/propgrid/CPropGridDlgButton.h"

#include "ui/propgrid/CPropGridDlgListener.h"

#include <QPushButton>

CPropGridDlgButton::CPropGridDlgButton(CPropGridDlgListener* listener, QString firstText, QString secondText,
                                       bool enabled)
    : CPropGridDlg(kTemplate, listener),
      m_firstText(std::move(firstText)),
      m_secondText(std::move(secondText)),
      m_enabled(enabled)
{
}

bool CPropGridDlgButton::OnInitDialog(QWidget& form)
{
    m_first = Control<QPushButton>(form, kFirstButton);
    m_second = Control<QPushButton>(form, kSecondButton);
    if (m_first == nullptr || m_second == nullptr) {
        return false;
    }
    connect(m_first, &QPushButton::clicked, this, [this] { Report(kFirstButton); });
    connect(m_second, &QPushButton::clicked, this, [this] { Report(kSecondButton); });
    ShowTexts();
    ApplyEnabled();
    return true;
}

void CPropGridDlgButton::LayOut(const QSize& size)
{
    // One pixel stays free above and below. In a cell 200 wide and 22 high the buttons are 20
    // high, the right one starting at 140.
    const int height = size.height() - 2;
    const int right = size.width() - kButtonWidth;
    if (m_secondText.isEmpty()) {
        m_first->setGeometry(right, 1, kButtonWidth, height);
        return;
    }
    m_first->setGeometry(0, 1, kButtonWidth, height);
    m_second->setGeometry(right, 1, kButtonWidth, height);
}

void CPropGridDlgButton::SetTexts(const QString& first, const QString& second)
{
    m_firstText = first;
    m_secondText = second;
    if (IsCreated()) {
        ShowTexts();
        // Whether the second text is empty decides where the first button stands, so new texts
        // need a new layout.
        LayOut(size());
    }
}

void CPropGridDlgButton::EnableButtons(bool enabled)
{
    Keep(m_enabled, enabled, [this] { ApplyEnabled(); });
}

void CPropGridDlgButton::SetReadOnly(bool readOnly)
{
    Keep(m_readOnly, readOnly, [this] { ApplyEnabled(); });
}

void CPropGridDlgButton::ShowTexts()
{
    m_first->setText(m_firstText);
    m_first->setVisible(!m_firstText.isEmpty());
    m_second->setText(m_secondText);
    m_second->setVisible(!m_secondText.isEmpty());
}

void CPropGridDlgButton::ApplyEnabled()
{
    // The two flags stay separate so that lifting read-only does not enable buttons that
    // EnableButtons turned off.
    m_first->setEnabled(m_enabled && !m_readOnly);
    m_second->setEnabled(m_enabled && !m_readOnly);
}

void CPropGridDlgButton::Report(int buttonId)
{
    // The listener is null once the row has detached.
    if (CPropGridDlgListener* listener = Listener()) {
        listener->OnButtonClicked(buttonId);
    }
}
