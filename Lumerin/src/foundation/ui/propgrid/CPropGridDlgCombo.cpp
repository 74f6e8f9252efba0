/*
 * Fills the list from the stored entries and selection when the form is built. From then on the
 * list's index changes update m_selection, which GetCurSel returns.
 */
#include "ui/propgrid/CPropGridDlgCombo.h"

#include "ui/propgrid/CPropGridDlgListener.h"

#include <QComboBox>

CPropGridDlgCombo::CPropGridDlgCombo(CPropGridDlgListener* listener, int selection, QStringList entries)
    : CPropGridDlg(kTemplate, listener), m_entries(std::move(entries)), m_selection(selection)
{
}

bool CPropGridDlgCombo::OnInitDialog(QWidget& form)
{
    m_list = Control<QComboBox>(form, kList);
    if (m_list == nullptr) {
        return false;
    }
    // Drops entries the form may already hold, so that list indexes match m_entries.
    m_list->clear();
    m_list->addItems(m_entries);
    // With three entries, a stored -1 or 3 becomes 0.
    if (m_selection < 0 || m_selection >= m_entries.size()) {
        m_selection = 0;
    }
    m_list->setCurrentIndex(m_selection);
    m_list->setEnabled(!m_readOnly);
    // Connected after the stored selection is shown: only the user's choices report.
    connect(m_list, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_selection = index;
        if (CPropGridDlgListener* listener = Listener()) {
            listener->OnSelectionChanged(index);
        }
    });
    return true;
}

void CPropGridDlgCombo::LayOut(const QSize& size)
{
    // Only the width follows the cell; the list keeps its own height.
    m_list->setGeometry(0, 1, size.width(), m_list->height());
}

void CPropGridDlgCombo::SetReadOnly(bool readOnly)
{
    Keep(m_readOnly, readOnly, [this] { m_list->setEnabled(!m_readOnly); });
}
