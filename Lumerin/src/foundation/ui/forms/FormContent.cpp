/*
 * Fills a window with one loaded form, takes over its title and fits the result to the screen.
 */
#include "ui/forms/FormContent.h"

#include "ui/forms/ButtonsOnScreen.h"
#include "ui/forms/FormLoader.h"

#include <QVBoxLayout>

namespace FormLoader {

QWidget* LoadAsContent(int templateId, QWidget& window)
{
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* form = Load(templateId, &window);
    if (form == nullptr)
        return nullptr;
    layout->addWidget(form);
    window.setWindowTitle(form->windowTitle());
    // Measures the window through its layout, so the form must be added first.
    KeepButtonsOnScreen(*form, window);
    return form;
}

}  // namespace FormLoader
