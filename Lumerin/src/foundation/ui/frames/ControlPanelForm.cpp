/*
 * Loads a form into a panel without margins and gives the panel its theme background, even when no
 * form was found.
 */
#include "ui/frames/ControlPanelForm.h"

#include "ui/UIUtilities.h"
#include "ui/forms/FormLoader.h"

#include <QVBoxLayout>
#include <QWidget>

QWidget* LoadControlPanelForm(QWidget& panel, int templateId)
{
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* form = FormLoader::Load(templateId, &panel);
    if (form != nullptr) {
        layout->addWidget(form);
        // The form must not paint over the panel's colour.
        form->setAutoFillBackground(false);
    }
    panel.setAutoFillBackground(true);
    QPalette background = panel.palette();
    background.setColor(QPalette::Window, UIUtilities::GetThemeColor(2));
    panel.setPalette(background);
    return form;
}
