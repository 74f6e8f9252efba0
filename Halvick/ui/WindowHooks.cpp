/*
 * Answers the window's requests with the real desktop: message boxes, the data-file instructions,
 * the browser and the print dialog. desktopHooks packs them as callables into one WindowHooks, so
 * nothing is shown until a hook is called. The message, update and print hooks run their dialog
 * modally and return once it is closed.
 */
#include "ui/WindowHooks.h"
#include "core/Startup.h"
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace halvick {

namespace {

// The print dialog: the default printer first where one is set up, any other, or a PDF file.
bool askPrinter(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Results"));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

// The caller owns the dialog even when it has a parent, and must release it before that parent
// goes.
std::unique_ptr<QDialog> makeUpdateInformationDialog(QWidget* parent, const QString& dataFolder)
{
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(QStringLiteral("Update Data File"));
    const QString folder = QDir::toNativeSeparators(dataFolder);
    // One arg call fills all the places together. With /data as the folder, %1%2imported reads
    // /data/imported.
    auto* text = new QLabel(
        QStringLiteral("Data files come with the product catalogue.\n\n"
                       "To use a new one, copy it into the folder\n%1%2imported\n"
                       "and write its name, relative to %1, on the first line of\n%1%2%3.\n\n"
                       "The product list is read again when this window closes.")
            .arg(folder, QDir::separator(), kPointerFileName),
        dialog.get());
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(text);
    layout->addWidget(buttons);
    return dialog;
}

WindowHooks desktopHooks()
{
    WindowHooks hooks;
    hooks.message = [](QWidget* parent, const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Halvick"), text, QMessageBox::Ok, parent);
        box.exec();
    };
    hooks.updateDialog = [](QWidget* parent) {
        // The temporary owner lives to the end of this statement, so the dialog is deleted once
        // exec returns.
        makeUpdateInformationDialog(parent, defaultDataLocations().dataFolder)->exec();
    };
    hooks.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    hooks.choosePrinter = askPrinter;
    return hooks;
}

} // namespace halvick
