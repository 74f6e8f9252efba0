#pragma once
// The base of every settings page: a child of the settings dialog built from its form, with
// OK (1), Cancel (2), Help (1062) and Apply (1117). The page protocol (apply step, OK, Cancel)
// runs in the dialog's SettingsPageFlow; a page fills its controls in Load and writes them in
// Apply.
#include "settings/SettingsPageFlow.h"

#include <QString>
#include <initializer_list>
#include <QWidget>

class CSettings;
class QPushButton;
struct SettingsContext;

class CSettingsBaseDlg : public QWidget, public SettingsFlowPage {
    Q_OBJECT
public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    static constexpr int kHelp = 1062;
    static constexpr int kApply = 1117;

    // titleId: the page title's string; helpTopic: its help page.
    CSettingsBaseDlg(int templateId, int titleId, int helpTopic, CSettings& dialog);

    // Builds the page's window from its form and runs OnInitDialog; false without the form.
    bool Create();
    int TemplateId() const { return m_templateId; }
    // The page's form; null before Create or when it did not load.
    QWidget* Form() const { return m_form; }

    void SetModified(bool modified) override;
    bool IsModified() const override { return m_modified; }
    // The dialog's confirmed flag.
    void Confirm();
    bool IsConfirmed() const;

    bool NeedsConfirmation() const override { return false; }
    bool Apply() override { return true; }
    virtual void ShowHelp();
    // Fills the controls from the settings; the page is clean afterwards.
    virtual void Load() = 0;
    virtual QString GetTitle() const;

    // The page's buttons; the dialog forwards Enter and Escape to OK and Cancel.
    void OnOK();
    void OnCancel();
    void OnApply();

protected:
    // After the form is built: bind the page's own controls.
    virtual void OnInitDialog() {}

    const SettingsContext& Context() const;
    // The form's control of that id; null (and a trace line) when missing.
    template <typename T>
    T* Control(int id) const
    {
        T* control = m_form != nullptr ? m_form->findChild<T*>(ControlName(id)) : nullptr;
        if (control == nullptr) {
            traceMissing(id);
        }
        return control;
    }
    // Enables or disables the controls of these ids that the form has.
    void EnableControls(std::initializer_list<int> ids, bool enable) const;

    void keyPressEvent(QKeyEvent* event) override;

private:
    static QString ControlName(int id);
    void traceMissing(int id) const;

    int m_templateId;
    int m_titleId;
    int m_helpTopic;
    CSettings& m_dialog;
    QWidget* m_form = nullptr;
    QPushButton* m_apply = nullptr;
    bool m_modified = false;
};
