/*
 * Lets the user pick one saved view from a folder's list and hands back its name and the default
 * view's name. FillList fills the list and selects the first entry, later selections update the
 * box and buttons, and OnOK stores both names before it accepts.
 */
#include "savedviews/CViewOpen.h"

#include "savedviews/CViewSave.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

CViewOpen::CViewOpen(const QString& currentName, const QString& defaultName, QWidget* parent)
    : CSavedViewDialog(kTemplate, kList, kHelpButton, kHelpTopic, defaultName, parent), m_selectedName(currentName)
{
    if (!HasControls()) {
        return;
    }
    connect(m_list, &QListWidget::currentRowChanged, this, &CViewOpen::OnSelChange);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CViewOpen::OnOK);
    connect(m_delete, &QPushButton::clicked, this, &CViewOpen::OnDelete);
    connect(m_ok, &QPushButton::clicked, this, &CViewOpen::OnOK);
}

bool CViewOpen::HasSavedViews()
{
    return SavedViewsExist(CViewSave::GetSavedViewPath(QString()));
}

bool CViewOpen::SavedViewsExist(const std::optional<std::filesystem::path>& folder)
{
    return ReportListOutcome(savedviews::ListSavedViews(folder).outcome);
}

void CViewOpen::FillList(const std::optional<std::filesystem::path>& folder)
{
    SetCaption(m_captionId);
    const savedviews::ListOutcome outcome = FillEntries(folder);
    if (!HasControls()) {
        return;
    }
    const bool listed = outcome == savedviews::ListOutcome::Listed;
    m_ok->setEnabled(listed);
    m_delete->setEnabled(listed);
    // ReportListOutcome shows the message itself; the dialog stays open with OK and Delete
    // disabled.
    if (!ReportListOutcome(outcome)) {
        return;
    }
    // With signals blocked OnSelChange does not run for this first selection, so the default box
    // is set by hand below.
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentRow(0);
    m_defaultCheck->setChecked(SelectedName() == m_defaultName);
}

void CViewOpen::OnSelChange()
{
    const QString name = SelectedName();
    if (!name.isEmpty()) {
        ShowChosen(name);
    }
}

void CViewOpen::OnOK()
{
    const QString name = SelectedName();
    // After a deletion nothing is selected, and the dialog stays open without a result.
    if (name.isEmpty()) {
        return;
    }
    m_selectedName = name;
    m_defaultName = savedviews::DefaultAfterChoice(name, m_defaultCheck->isChecked(), m_defaultName);
    accept();
}

void CViewOpen::OnDelete()
{
    if (DeleteSelected()) {
        // DeleteSelected disables Delete but leaves OK to the derived dialog.
        m_ok->setEnabled(false);
    }
}
