/*
 * Runs the modal file dialogs and message box behind the UiPrompts interface, each placed over the
 * application's active window. A request structure is copied into a QFileDialog, the dialog blocks
 * until it is closed, and the first selected path comes back, or nullopt on cancel. Building the
 * save dialog is kept apart from running it, so it can be examined without being shown.
 */
#include "ui/UiPrompts.h"

#include "session/SessionEventDispatcher.h"
#include "ui/help/DialogHelp.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

std::unique_ptr<QFileDialog> QtUiPrompts::MakeSaveFileDialog(const SaveFileRequest& request, QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(request.filter);
    dialog->setDefaultSuffix(request.defaultSuffix);
    if (!request.promptOverwrite)
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.initialFolder.isEmpty())
        dialog->setDirectory(request.initialFolder);
    // Selected after the directory is set, so that a bare file name is taken relative to that
    // folder.
    dialog->selectFile(request.proposedName);
    if (request.helpTopic > 0) {
        // Qt's own dialog, whose button box takes the Help button and whose keys reach F1.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialoghelp::Attach(*dialog, request.helpTopic);
    }
    return dialog;
}

std::optional<QString> QtUiPrompts::AskSaveFileName(const SaveFileRequest& request)
{
    const std::unique_ptr<QFileDialog> dialog = MakeSaveFileDialog(request, QApplication::activeWindow());
    // An accepted dialog with no selection counts as a cancel, which also keeps constFirst from
    // being called on an empty list.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

std::optional<QString> QtUiPrompts::AskOpenFileName(const OpenFileRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Limits the choice to one file that exists, unlike the save dialog, which takes a new name.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void QtUiPrompts::ShowMessage(const QString& text)
{
    // A session error arriving meanwhile waits for the box (see QtShellPrompts::Ask).
    const SessionEventHold hold;
    // This call returns when the box is closed; the hold above is a local object and so lasts for
    // that whole time.
    QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationDisplayName(), text,
                         QMessageBox::Ok);
}
