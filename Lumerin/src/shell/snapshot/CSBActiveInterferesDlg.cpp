/*
 * Loads form 715 into the dialog and connects its control 1 to accept; when the form cannot be
 * loaded, the dialog stays without content.
 */
#include "snapshot/CSBActiveInterferesDlg.h"

#include "ui/forms/FormContent.h"
#include "ui/forms/FormLoader.h"

#include <QPushButton>

namespace {
constexpr int kInterferersOkButton = 1;
}

CSBActiveInterferesDlg::CSBActiveInterferesDlg(QWidget* parent) : QDialog(parent)
{
    QWidget* form = FormLoader::LoadAsContent(kTemplate, *this);
    if (form == nullptr)
        return;
    if (auto* ok = FormLoader::Control<QPushButton>(*form, kInterferersOkButton))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
