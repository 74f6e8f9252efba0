/*
 * The state lives in m_state and the box mirrors it, so GetCheck works before the form exists.
 * SetCheck pushes a value to the box, while a click pulls the box's new state back and reports it.
 */
#include "ui/propgrid/CPropGridDlgCheck.h"

#include "ui/propgrid/CPropGridDlgListener.h"

#include <QCheckBox>
#include <QSignalBlocker>

CPropGridDlgCheck::CPropGridDlgCheck(CPropGridDlgListener* listener, QString text, int state)
    : CPropGridDlg(kTemplate, listener), m_text(std::move(text)), m_state(state)
{
}

bool CPropGridDlgCheck::OnInitDialog(QWidget& form)
{
    m_box = Control<QCheckBox>(form, kCheckBox);
    if (m_box == nullptr) {
        return false;
    }
    m_box->setText(m_text);
    // QCheckBox emits clicked for the user's clicks but not for setChecked, so SetCheck never
    // reports.
    connect(m_box, &QCheckBox::clicked, this, [this] {
        m_state = m_box->checkState() == Qt::Checked ? 1 : 0;
        if (CPropGridDlgListener* listener = Listener()) {
            listener->OnCheckChanged(m_state == 1);
        }
    });
    ShowState();
    m_box->setEnabled(!m_readOnly);
    return true;
}

void CPropGridDlgCheck::LayOut(const QSize& size)
{
    m_box->setGeometry(0, 0, size.width(), size.height());
}

void CPropGridDlgCheck::SetCheck(int state)
{
    Keep(m_state, state, [this] { ShowState(); });
}

void CPropGridDlgCheck::SetReadOnly(bool readOnly)
{
    Keep(m_readOnly, readOnly, [this] { m_box->setEnabled(!m_readOnly); });
}

void CPropGridDlgCheck::ShowState()
{
    const QSignalBlocker block(m_box);
    // A state of 2 also shows as checked; the next click clears the box and stores 0.
    m_box->setChecked(m_state != 0);
}
