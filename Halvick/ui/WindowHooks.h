#pragma once
// What the calculator window asks of the desktop, replaceable so that tests can answer it.
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QDialog;
class QPrinter;
class QWidget;

namespace halvick {

struct WindowHooks {
    // Every message box of the window (OK button only).
    std::function<void(QWidget* parent, const QString& text)> message;
    // The modal data-file update dialog; the start-up runs again when it returns.
    std::function<void(QWidget* parent)> updateDialog;
    // Opens a web page in the default browser; false when it could not.
    std::function<bool(const QUrl& url)> openUrl;
    // Lets the user choose where the printer prints (a printer, or a PDF file): false when the
    // user cancels.
    std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter;
};

// Message boxes, the stub update dialog, the desktop's browser and the print dialog.
WindowHooks desktopHooks();

// The update dialog of desktopHooks: data files come with the catalogue; it says where one goes.
std::unique_ptr<QDialog> makeUpdateInformationDialog(QWidget* parent, const QString& dataFolder);

} // namespace halvick
