/*
 * Loads a form by its template id, fits it into the dialog without margins, and passes on its
 * title, the white background and the OK button's action.
 */
#include "diagnostics/AboutForm.h"

#include "ui/forms/FormLoader.h"

#include <QDialog>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kOkButton = 1;
}

QWidget* diagnostics::LoadAboutForm(QDialog& dialog, int templateId)
{
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* form = FormLoader::Load(templateId, &dialog);
    if (form == nullptr) {
        return nullptr;
    }
    layout->addWidget(form);
    dialog.setWindowTitle(form->windowTitle());
    // Set on the dialog and not on single controls: child widgets inherit these colours unless
    // they have a palette of their own.
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
    if (auto* ok = FormLoader::Control<QPushButton>(*form, kOkButton)) {
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    }
    return form;
}
