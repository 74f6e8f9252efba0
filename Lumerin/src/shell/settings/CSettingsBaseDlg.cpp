/*
 * Builds a page's widget from its form, connects the four common buttons and passes their clicks
 * to the dialog's page flow. Create must succeed before controls can be found; it ends with
 * OnInitDialog, where a derived page binds its own. The modified flag lives here and drives the
 * Apply button, while the confirmed flag belongs to the dialog and is shared through it.
 */
#include "settings/CSettingsBaseDlg.h"

#include "settings/CSettings.h"
#include "support/StringTable.h"
#include "support/Trace.h"
#include "ui/UIUtilities.h"
#include "ui/forms/FormLoader.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

CSettingsBaseDlg::CSettingsBaseDlg(int templateId, int titleId, int helpTopic, CSettings& dialog)
    : QWidget(nullptr), m_templateId(templateId), m_titleId(titleId), m_helpTopic(helpTopic), m_dialog(dialog)
{
}

// When the form fails to load, it returns before any layout or connection is made and OnInitDialog
// does not run.
bool CSettingsBaseDlg::Create()
{
    m_form = FormLoader::Load(m_templateId, this);
    if (m_form == nullptr) {
        return false;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
    UIUtilities::EnableThemeDialogTexture(this);
    if (auto* ok = Control<QPushButton>(kOk)) {
        connect(ok, &QPushButton::clicked, this, &CSettingsBaseDlg::OnOK);
    }
    if (auto* cancel = Control<QPushButton>(kCancel)) {
        connect(cancel, &QPushButton::clicked, this, &CSettingsBaseDlg::OnCancel);
    }
    if (auto* help = Control<QPushButton>(kHelp)) {
        connect(help, &QPushButton::clicked, this, &CSettingsBaseDlg::ShowHelp);
    }
    m_apply = Control<QPushButton>(kApply);
    if (m_apply != nullptr) {
        // SetModified may have run before the button existed, so the remembered flag is applied
        // now.
        m_apply->setEnabled(m_modified);
        connect(m_apply, &QPushButton::clicked, this, &CSettingsBaseDlg::OnApply);
    }
    OnInitDialog();
    return true;
}

void CSettingsBaseDlg::SetModified(bool modified)
{
    m_modified = modified;
    if (m_apply != nullptr) {
        m_apply->setEnabled(modified);
    }
}

void CSettingsBaseDlg::Confirm()
{
    m_dialog.SetConfirmed();
}

bool CSettingsBaseDlg::IsConfirmed() const
{
    return m_dialog.IsConfirmed();
}

void CSettingsBaseDlg::ShowHelp()
{
    UIUtilities::ShowHelpTopic(m_helpTopic);
}

QString CSettingsBaseDlg::GetTitle() const
{
    return StringTable::Instance().Text(m_titleId);
}

// The dialog closes only if the flow accepts the page; otherwise it stays open with the page as it
// is.
void CSettingsBaseDlg::OnOK()
{
    if (m_dialog.Flow().Ok(*this)) {
        m_dialog.EndDialog(QDialog::Accepted);
    }
}

// Unlike OnOK, closes whatever the flow does.
void CSettingsBaseDlg::OnCancel()
{
    m_dialog.Flow().Cancel(*this);
    m_dialog.EndDialog(QDialog::Rejected);
}

void CSettingsBaseDlg::OnApply()
{
    m_dialog.Flow().ApplyStep(*this);
}

const SettingsContext& CSettingsBaseDlg::Context() const
{
    return m_dialog.Context();
}

void CSettingsBaseDlg::EnableControls(std::initializer_list<int> ids, bool enable) const
{
    for (const int id : ids) {
        // Controls of another layout of the page (the local sensor form) are simply absent.
        if (auto* control = m_form != nullptr ? m_form->findChild<QWidget*>(ControlName(id)) : nullptr) {
            control->setEnabled(enable);
        }
    }
}

// F1 is consumed here. Other keys go to QWidget, which ignores them by default, so they travel on
// to the parent.
void CSettingsBaseDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString CSettingsBaseDlg::ControlName(int id)
{
    return FormLoader::ControlName(id);
}

void CSettingsBaseDlg::traceMissing(int id) const
{
    BTraceLog(true, kTraceApplication).Trace("Settings page form %d has no control %d.\n", m_templateId, id);
}
