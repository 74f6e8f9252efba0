/*
 * Holds the on/off state and three flags that decide what may be clicked, all of them settable
 * before the form exists. OnInitDialog connects the controls and then shows the stored values
 * through ShowState and ApplyEnabled, which the setters reuse later. Radio clicks pass through
 * OnRadioClicked, which stores and reports; the colour button reports directly.
 */
#include "ui/propgrid/CPropGridDlgOnOffClr.h"

#include "ui/propgrid/CPropGridDlgListener.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

CPropGridDlgOnOffClr::CPropGridDlgOnOffClr(CPropGridDlgListener* listener, QString onText, QString offText,
                                           QString colourText)
    : CPropGridDlg(kTemplate, listener),
      m_onText(std::move(onText)),
      m_offText(std::move(offText)),
      m_colourText(std::move(colourText))
{
}

bool CPropGridDlgOnOffClr::OnInitDialog(QWidget& form)
{
    m_onRadio = Control<QRadioButton>(form, kOnRadio);
    m_offRadio = Control<QRadioButton>(form, kOffRadio);
    m_colourButton = Control<QPushButton>(form, kColourButton);
    if (m_onRadio == nullptr || m_offRadio == nullptr || m_colourButton == nullptr) {
        return false;
    }
    m_onRadio->setText(m_onText);
    m_offRadio->setText(m_offText);
    m_colourButton->setText(m_colourText);
    m_colourButton->setVisible(!m_colourText.isEmpty());
    connect(m_onRadio, &QRadioButton::clicked, this, [this] { OnRadioClicked(1); });
    connect(m_offRadio, &QRadioButton::clicked, this, [this] { OnRadioClicked(0); });
    connect(m_colourButton, &QPushButton::clicked, this, [this] {
        if (CPropGridDlgListener* listener = Listener()) {
            listener->OnButtonClicked(kColourButton);
        }
    });
    ShowState();
    ApplyEnabled();
    return true;
}

void CPropGridDlgOnOffClr::LayOut(const QSize& size)
{
    // At width 201 each half is (201 - 40) / 2 = 80, and the colour button starts at 160 with
    // width 201 - 160 - 2 = 39. Taking its start from 2 * half gives it the pixel lost in the
    // division. The room stays reserved when the button is hidden.
    const int half = (size.width() - kColourRoom) / 2;
    m_onRadio->setGeometry(0, 0, half, size.height());
    m_offRadio->setGeometry(half, 0, half, size.height());
    m_colourButton->setGeometry(2 * half, 1, size.width() - 2 * half - 2, size.height() - 2);
}

void CPropGridDlgOnOffClr::OnRadioClicked(int on)
{
    // A click on the radio already selected changes nothing.
    if (m_on == on) {
        return;
    }
    // Stored before the report, so a listener that calls GetOn already sees the new state.
    m_on = on;
    if (CPropGridDlgListener* listener = Listener()) {
        listener->OnCheckChanged(on == 1);
    }
}

void CPropGridDlgOnOffClr::SetOn(int on)
{
    Keep(m_on, on, [this] { ShowState(); });
}

void CPropGridDlgOnOffClr::SetLocked(bool locked)
{
    Keep(m_locked, locked, [this] { ApplyEnabled(); });
}

void CPropGridDlgOnOffClr::EnableColor(bool enabled)
{
    Keep(m_colourEnabled, enabled, [this] { ApplyEnabled(); });
}

void CPropGridDlgOnOffClr::SetReadOnly(bool readOnly)
{
    Keep(m_readOnly, readOnly, [this] { ApplyEnabled(); });
}

void CPropGridDlgOnOffClr::ShowState()
{
    // Keeps the radios' toggled signals quiet while the stored state is shown.
    const QSignalBlocker blockOn(m_onRadio);
    const QSignalBlocker blockOff(m_offRadio);
    (m_on != 0 ? m_onRadio : m_offRadio)->setChecked(true);
}

void CPropGridDlgOnOffClr::ApplyEnabled()
{
    // The lock covers the radios only; the colour button follows read-only and its own flag.
    const bool radios = !m_readOnly && !m_locked;
    m_onRadio->setEnabled(radios);
    m_offRadio->setEnabled(radios);
    m_colourButton->setEnabled(!m_readOnly && m_colourEnabled);
}
