/*
 * Loads a form, finds the controls both saved-view dialogs need and runs the work they share on
 * the list of views. The set-up waits for the first show, when the derived class fills the list
 * through FillEntries; that call also remembers the folder DeleteSelected later deletes from. The
 * selection is the current row of the list, and the view's name is read back from the entry's
 * data. m_list doubles as the sign that the controls are complete, so handlers test HasControls
 * before touching them.
 */
#include "savedviews/CSavedViewDialog.h"

#include "ports/BSpectrumViewFiles.h"
#include "support/StringTable.h"
#include "ui/ShellPrompts.h"
#include "ui/UIUtilities.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <system_error>

namespace {
constexpr int kNameRole = Qt::UserRole;
}  // namespace

CSavedViewDialog::CSavedViewDialog(int templateId, int listId, int helpButton, int helpTopic,
                                   const QString& defaultName, QWidget* parent)
    : QDialog(parent), m_defaultName(defaultName), m_templateId(templateId)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [helpTopic] { UIUtilities::ShowHelpTopic(helpTopic); });
    m_form = FormLoader::Load(templateId, this);
    // Without a form m_list stays null, so HasControls is false and the derived constructors
    // connect nothing.
    if (m_form == nullptr) {
        return;
    }
    layout->addWidget(m_form);
    setWindowTitle(m_form->windowTitle());
    if (auto* button = Control<QPushButton>(helpButton)) {
        connect(button, &QPushButton::clicked, this, [helpTopic] { UIUtilities::ShowHelpTopic(helpTopic); });
    }
    if (auto* cancel = Control<QPushButton>(FormLoader::kCancelButtonId)) {
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    m_list = Control<QListWidget>(listId);
    m_defaultCheck = Control<QCheckBox>(kDefaultCheck);
    m_delete = Control<QPushButton>(kDeleteButton);
    m_ok = Control<QPushButton>(kOkButton);
    // One missing control counts as all missing: clearing m_list lets the single test in
    // HasControls cover the box and both buttons as well.
    if (m_defaultCheck == nullptr || m_delete == nullptr || m_ok == nullptr) {
        m_list = nullptr;
    }
}

void CSavedViewDialog::showEvent(QShowEvent* event)
{
    // A dialog can be shown more than once, so the flag keeps the set-up to the first time. It
    // cannot run in the constructor, where the virtual call would not reach the derived class.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CSavedViewDialog::SetCaption(int captionId)
{
    if (captionId != 0) {
        setWindowTitle(StringTable::Instance().Text(captionId));
    }
}

savedviews::ListOutcome CSavedViewDialog::FillEntries(const std::optional<std::filesystem::path>& folder)
{
    m_folder = folder;
    const savedviews::SavedViewList listed = savedviews::ListSavedViews(folder);
    if (!HasControls()) {
        return listed.outcome;
    }
    // Clearing and filling can change the current row; blocked signals keep the selection handlers
    // from running on a half-filled list.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const savedviews::SavedView& view : listed.views) {
        auto* item = new QListWidgetItem(savedviews::EntryText(view, m_defaultName), m_list);
        // The visible text may end in the read-only or default mark, so the pure name is stored
        // apart from it.
        item->setData(kNameRole, view.name);
    }
    return listed.outcome;
}

QString CSavedViewDialog::NameAt(int row) const
{
    // A row that does not exist, such as -1 when nothing is current, yields no item and so an
    // empty name.
    const QListWidgetItem* item = HasControls() ? m_list->item(row) : nullptr;
    return item != nullptr ? item->data(kNameRole).toString() : QString();
}

QString CSavedViewDialog::SelectedName() const
{
    return HasControls() ? NameAt(m_list->currentRow()) : QString();
}

void CSavedViewDialog::ShowChosen(const QString& name)
{
    // Uses the controls untested: callers must already know that HasControls is true, which a name
    // from SelectedName that is not empty proves.
    m_defaultCheck->setChecked(name == m_defaultName);
    m_delete->setEnabled(true);
    m_ok->setEnabled(true);
}

bool CSavedViewDialog::DeleteSelected()
{
    const QString name = SelectedName();
    if (name.isEmpty()) {
        return false;
    }
    if (ShellPrompts::AskString(savedviews::kConfirmDelete, ShellPrompts::Buttons::OkCancel,
                                ShellPrompts::Icon::Question) != ShellPrompts::Answer::Ok) {
        return false;
    }
    const std::filesystem::path file = m_folder ? BSpectrumViewFiles::SavedViewFile(*m_folder, name) : std::filesystem::path();
    // unlink ignores the file's mode: a read-only view is kept here.
    std::error_code error;
    // Without a folder the path is empty and ends in the same message. remove also returns false
    // when the file is already gone, so that case is reported too and the entry stays.
    if (file.empty() || savedviews::IsReadOnly(file) || !std::filesystem::remove(file, error)) {
        ShellPrompts::AskString(savedviews::kNotDeleted, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
        return false;
    }
    {
        // Deleting the current item makes the list move on to a neighbour. With signals on, the
        // selection handler would treat that as a choice and enable Delete again.
        const QSignalBlocker quiet(m_list);
        delete m_list->currentItem();
        m_list->setCurrentRow(-1);
        m_list->clearSelection();
    }
    m_delete->setEnabled(false);
    m_defaultCheck->setChecked(false);
    // Passing false drops the default if it was this view: deleting "Lab" with default "Lab"
    // leaves an empty name, with default "Hall" it leaves "Hall".
    m_defaultName = savedviews::DefaultAfterChoice(name, false, m_defaultName);
    return true;
}

bool CSavedViewDialog::ReportListOutcome(savedviews::ListOutcome outcome)
{
    switch (outcome) {
    case savedviews::ListOutcome::Listed:
        return true;
    case savedviews::ListOutcome::NoViews:
        ShellPrompts::AskString(savedviews::kNoSavedViews, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Information);
        return false;
    case savedviews::ListOutcome::BadFolder:
        ShellPrompts::AskString(savedviews::kBadViewsFolder, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
        return false;
    }
    return false;
}
