/*
 * Gives a dialog the theme's background colour, then loads a form template into it and takes over
 * the form's title.
 */
#include "map/ui/MapDialogForm.h"

#include "ui/forms/FormContent.h"
#include "ui/UIUtilities.h"

#include <QDialog>

namespace {

constexpr int kDialogThemeBackground = 2;

}  // namespace

QWidget* LoadMapDialogForm(QDialog& dialog, int templateId)
{
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, UIUtilities::GetThemeColor(kDialogThemeBackground));
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
    QWidget* form = FormLoader::LoadAsContent(templateId, dialog);
    // After a failed load the dialog keeps its old title but already has the new palette.
    if (form != nullptr)
        dialog.setWindowTitle(form->windowTitle());
    return form;
}
