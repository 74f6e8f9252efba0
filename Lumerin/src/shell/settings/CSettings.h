#pragma once
// The settings dialog (form 155): the icon list of the pages (1080) on the left and the
// current page right of it. A page is made the first time its item is chosen and kept until
// the dialog goes; leaving a page with unapplied changes asks first (SettingsPageFlow).
#include "settings/SettingsContext.h"
#include "settings/SettingsPageFlow.h"
#include "settings/SettingsPageTable.h"

#include <QDialog>

#include <vector>

class CSettingsBaseDlg;
class QListWidget;
class QStackedWidget;
class SettingsIconDelegate;

class CSettings : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 155;
    static constexpr int kIconList = 1080;
    static constexpr int kCaption = 487;

    CSettings(const SettingsPageTable& table, SettingsContext context, QWidget* parent = nullptr);
    ~CSettings() override;

    bool HasForm() const { return m_list != nullptr; }
    const SettingsContext& Context() const { return m_context; }
    SettingsPageFlow& Flow() { return m_flow; }
    void SetConfirmed() { m_flow.SetConfirmed(); }
    bool IsConfirmed() const { return m_flow.IsConfirmed(); }

    QListWidget* IconList() const { return m_list; }
    // The shown page; null before the first.
    CSettingsBaseDlg* CurrentPage() const;
    int CurrentIndex() const { return m_current; }
    SettingsPageKind KindAt(int position) const { return m_entries[static_cast<std::size_t>(position)].kind; }

    // Ends the dialog with that result (the pages' OK and Cancel).
    void EndDialog(int result) { QDialog::done(result); }
    // Enter and Escape (and the window's close) go to the current page's OK and Cancel.
    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList();
    void onRowChanged(int row);
    void showPage(int position);
    void reselectCurrent();

    SettingsContext m_context;
    SettingsPageFlow m_flow;
    std::vector<SettingsPageEntry> m_entries;
    std::vector<CSettingsBaseDlg*> m_pages;  // owned by the stack; null until first shown
    QListWidget* m_list = nullptr;
    QStackedWidget* m_stack = nullptr;
    SettingsIconDelegate* m_delegate = nullptr;
    int m_current = -1;
    bool m_selecting = false;
};
