/*
 * Takes a name for a view, checks it against the folder's existing files and accepts the dialog
 * once the name may be written; the view itself is not written here. The list and the name field
 * work together: choosing an entry copies its name into the field, and OnOK reads the field alone.
 * The static path functions work without a dialog and record the sub folder of the last sensor
 * type asked for, which a derived dialog can reuse through GetSubFolder.
 */
#include "savedviews/CViewSave.h"

#include "format/ValueText.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "ui/ShellPrompts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <filesystem>
#include <system_error>

std::optional<std::filesystem::path> CViewSave::BuildViewPath(const QString& name, const QString& subFolder)
{
    return savedviews::BuildViewPath(BLocalSettings::GetInstance().GetSettingsFolder(), name, subFolder);
}

std::optional<std::filesystem::path> CViewSave::GetSavedViewPath(const QString& name)
{
    const BSensorStateMachine* machine = BSensorStateMachine::Existing();
    // Without a state machine the type is unknown, which SubFolderFor maps to the RFID folder.
    return GetSavedViewPath(name, machine != nullptr ? machine->GetSensorType() : BSensorStateMachine::kSensorTypeUnknown);
}

std::optional<std::filesystem::path> CViewSave::GetSavedViewPath(const QString& name, int sensorType)
{
    // Shared by all dialogs and set before the path is built, so it changes even when no path can
    // be returned.
    s_lastSubFolder = savedviews::SubFolderFor(sensorType);
    return BuildViewPath(name, s_lastSubFolder);
}

CViewSave::CViewSave(const QString& currentName, const QString& defaultName, QWidget* parent)
    : CSavedViewDialog(kTemplate, kList, kHelpButton, kHelpTopic, defaultName, parent), m_name(currentName)
{
    m_nameEdit = Control<QLineEdit>(kNameEdit);
    if (!HasControls() || m_nameEdit == nullptr) {
        // From here on a null m_nameEdit means that some control is missing, and the handlers test
        // just this pointer.
        m_nameEdit = nullptr;
        return;
    }
    connect(m_nameEdit, &QLineEdit::textChanged, this, &CViewSave::OnNameChange);
    connect(m_list, &QListWidget::currentRowChanged, this, &CViewSave::OnSelChange);
    connect(m_delete, &QPushButton::clicked, this, &CViewSave::OnDelete);
    connect(m_ok, &QPushButton::clicked, this, &CViewSave::OnOK);
}

QString CViewSave::GetSubFolder() const
{
    return {};
}

void CViewSave::OnInitDialog()
{
    SetCaption(m_captionId);
    FillEntries(BuildViewPath(QString(), GetSubFolder()));
    if (m_nameEdit == nullptr) {
        return;
    }
    // Both buttons start disabled and stay so when the current view is not in the list, until a
    // name is typed or an entry chosen.
    m_ok->setEnabled(false);
    m_delete->setEnabled(false);
    for (int row = 0; row < m_list->count(); ++row) {
        if (NameAt(row) == m_name) {
            {
                // Keeps OnSelChange from running; the two calls after this block do its work.
                const QSignalBlocker quiet(m_list);
                m_list->setCurrentRow(row);
            }
            m_nameEdit->setText(m_name);
            ShowChosen(m_name);
            return;
        }
    }
}

void CViewSave::OnNameChange()
{
    if (m_nameEdit != nullptr) {
        // Blanks count as text here, so a field of spaces enables OK; OnOK trims it to nothing and
        // shows the missing-name message.
        m_ok->setEnabled(!m_nameEdit->text().isEmpty());
    }
}

void CViewSave::OnSelChange()
{
    const QString name = SelectedName();
    // When the selection is cleared there is no name, and what the user typed must not be
    // overwritten.
    if (m_nameEdit == nullptr || name.isEmpty()) {
        return;
    }
    m_nameEdit->setText(name);
    ShowChosen(name);
}

void CViewSave::OnOK()
{
    if (m_nameEdit == nullptr) {
        return;
    }
    const QString name = m_nameEdit->text().trimmed();
    switch (savedviews::CheckViewName(name)) {
    case savedviews::NameCheck::Refused:
        return;
    case savedviews::NameCheck::Empty:
        ShellPrompts::AskString(savedviews::kNameMissing, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
        return;
    case savedviews::NameCheck::Accepted:
        break;
    }
    // Also makes the folder if it is missing, so an empty result is reported as a bad folder.
    const std::optional<std::filesystem::path> file = BuildViewPath(name, GetSubFolder());
    if (!file) {
        ShellPrompts::AskString(savedviews::kBadViewsFolder, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
        return;
    }
    // Tested before the question below, so the user is not asked to replace a file that would then
    // be refused.
    if (savedviews::IsReadOnly(*file)) {
        ShellPrompts::AskString(savedviews::kReadOnlyNotReplaced, ShellPrompts::Buttons::Ok,
                                ShellPrompts::Icon::Warning);
        return;
    }
    // The name the file is written under: a long one cut to the path limit, as opening cuts it.
    const QString fileName = QString::fromStdString(file->stem().string());
    // The view on screen is saved again without a question; another saved view would be lost, and
    // so would a link there (the save replaces it), whatever it leads to.
    std::error_code error;
    // symlink_status looks at the link itself. If nothing is there, both tests below are false and
    // no question is asked.
    const std::filesystem::file_status there = std::filesystem::symlink_status(*file, error);
    if (fileName != m_name && (std::filesystem::is_regular_file(there) || std::filesystem::is_symlink(there))) {
        ShellPrompts::Request question;
        question.stringId = savedviews::kConfirmReplace;
        question.text = FormatResourceMessage(savedviews::kConfirmReplace, fileName);
        question.buttons = ShellPrompts::Buttons::YesNo;
        question.icon = ShellPrompts::Icon::Question;
        if (ShellPrompts::Installed().Ask(question) != ShellPrompts::Answer::Yes)
            return;
    }
    // The name kept is the one the file has, not the typed one, so that it and the default name
    // match the list entry next time.
    m_name = fileName;
    m_defaultName = savedviews::DefaultAfterChoice(m_name, m_defaultCheck->isChecked(), m_defaultName);
    accept();
}

void CViewSave::OnDelete()
{
    if (m_nameEdit != nullptr && DeleteSelected()) {
        // Clearing the field triggers OnNameChange, which disables OK.
        m_nameEdit->clear();
    }
}
