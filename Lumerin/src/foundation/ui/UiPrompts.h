#pragma once
// The dialogs the UI helpers show, behind an interface so that tests answer them.

#include <QString>

#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

struct SaveFileRequest
{
    QString title;
    QString filter;          // Qt form: "Name (*.csv);;All files (*)"
    QString defaultSuffix;   // without the dot
    QString proposedName;
    QString initialFolder;   // empty: the dialog's own choice
    bool promptOverwrite = true;
    int helpTopic = 0;       // the page F1 and the dialog's Help open; 0: none
};

struct OpenFileRequest
{
    QString title;
    QString filter;          // Qt form, as above
    QString defaultSuffix;   // without the dot
    QString initialFolder;   // empty: the dialog's own choice
};

class UiPrompts
{
public:
    virtual ~UiPrompts() = default;
    // The chosen path, or nullopt when the user cancels.
    virtual std::optional<QString> AskSaveFileName(const SaveFileRequest& request) = 0;
    // An existing file the user picks, or nullopt when the user cancels (as answered unless
    // overridden).
    virtual std::optional<QString> AskOpenFileName(const OpenFileRequest& request)
    {
        (void)request;
        return std::nullopt;
    }
    // A message with an OK button.
    virtual void ShowMessage(const QString& text) = 0;
};

// The real dialogs: QFileDialog and QMessageBox, owned by the active window.
class QtUiPrompts : public UiPrompts
{
public:
    // The save dialog AskSaveFileName runs, not yet shown.
    static std::unique_ptr<QFileDialog> MakeSaveFileDialog(const SaveFileRequest& request, QWidget* parent);

    std::optional<QString> AskSaveFileName(const SaveFileRequest& request) override;
    std::optional<QString> AskOpenFileName(const OpenFileRequest& request) override;
    void ShowMessage(const QString& text) override;
};
