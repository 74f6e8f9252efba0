/*
 * Ties one handler to F1 and to a Help button. The form's own button is looked for first, and a
 * button box is used only without it. Attach must run once the dialog's controls exist, because
 * findChild sees only those.
 */
#include "ui/help/DialogHelp.h"

#include "ui/UIUtilities.h"
#include "ui/forms/FormLoader.h"

#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace dialoghelp {

void Attach(QWidget& dialog, int topic)
{
    const auto show = [topic] { UIUtilities::ShowHelpTopic(topic); };
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f1, &QShortcut::activated, &dialog, show);

    if (auto* button = dialog.findChild<QPushButton*>(FormLoader::ControlName(kHelpButton))) {
        // Keeps Enter from opening help when this button has the focus.
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, &dialog, show);
        return;
    }
    if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
        if (box->button(QDialogButtonBox::Help) == nullptr)
            box->addButton(QDialogButtonBox::Help);
        QObject::connect(box, &QDialogButtonBox::helpRequested, &dialog, show);
    }
}

}  // namespace dialoghelp
