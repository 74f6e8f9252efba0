#pragma once
// What the saved-view open and save dialogs share: the form with its help button and F1, the
// list whose entries carry their view's pure name, the default-view box, Delete and OK, the
// deletion of a view, and the set-up that runs once when the dialog is first shown
// (OnInitDialog).
#include "ui/forms/FormLoader.h"
#include "savedviews/SavedViews.h"

#include <QDialog>
#include <QString>

#include <filesystem>
#include <optional>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class CSavedViewDialog : public QDialog {
    Q_OBJECT
public:
    // Controls both forms have.
    static constexpr int kDefaultCheck = 1015;
    static constexpr int kDeleteButton = 1017;
    static constexpr int kOkButton = 1;

    bool HasForm() const { return m_form != nullptr; }
    int TemplateId() const { return m_templateId; }
    // The default view's name: given by the caller, kept up to date, read back after closing.
    const QString& GetDefaultName() const { return m_defaultName; }

protected:
    CSavedViewDialog(int templateId, int listId, int helpButton, int helpTopic, const QString& defaultName,
                     QWidget* parent);

    // The form's control of that id; null without the form or the control.
    template <typename T>
    T* Control(int controlId) const;
    // The list, the box, Delete and OK are all there (else the handlers do nothing).
    bool HasControls() const { return m_list != nullptr; }

    // Runs once, before the dialog first shows.
    virtual void OnInitDialog() {}
    void showEvent(QShowEvent* event) override;

    // The caption of the string id; the form's own title for 0.
    void SetCaption(int captionId);
    // Lists the folder's views (EntryText against the default view), each entry holding its
    // view's name, without change notices; remembers the folder for deleting. The outcome.
    savedviews::ListOutcome FillEntries(const std::optional<std::filesystem::path>& folder);
    // The name of the view of the entry in that row, or of the selected entry; empty for none.
    QString NameAt(int row) const;
    QString SelectedName() const;
    // An entry was chosen: the box shows whether it is the default view; Delete and OK enabled.
    void ShowChosen(const QString& name);
    // Deletes the selected view after asking (471): a read-only view, or one that cannot be
    // deleted, shows 472 and stays. Once deleted the entry goes, nothing is selected, Delete is
    // disabled, the box unchecked and a deleted default forgotten. True when deleted.
    bool DeleteSelected();

    // Shows 467 for NoViews and 468 for BadFolder; true for Listed.
    static bool ReportListOutcome(savedviews::ListOutcome outcome);

    QString m_defaultName;
    QListWidget* m_list = nullptr;
    QCheckBox* m_defaultCheck = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_ok = nullptr;

private:
    QWidget* m_form = nullptr;
    int m_templateId;
    bool m_initialised = false;
    std::optional<std::filesystem::path> m_folder;
};

template <typename T>
T* CSavedViewDialog::Control(int controlId) const
{
    return m_form != nullptr ? FormLoader::Control<T>(*m_form, controlId) : nullptr;
}
