#pragma once
// The settings dialog's page protocol without windows: leaving a page with unapplied changes,
// the apply step (with the one-time confirmation of pages that need it), OK and Cancel. The
// questions go through the installed prompts port; the dialog moves the list and the pages.
#include <functional>

// What the protocol needs of a page.
class SettingsFlowPage {
public:
    virtual ~SettingsFlowPage() = default;
    // Applying this page needs the user's confirmation first (once per dialog).
    virtual bool NeedsConfirmation() const = 0;
    // Writes the page's values into the settings; false when it refuses them, after telling why.
    virtual bool Apply() = 0;
    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;
};

class SettingsPageFlow {
public:
    static constexpr int kLeaveQuestion = 488;
    static constexpr int kConfirmQuestion = 490;

    // save: writes the settings file after an accepted apply; false when it could not (the
    // store has told the user).
    explicit SettingsPageFlow(std::function<bool()> save) : m_save(std::move(save)) {}

    // Whether the list may move from the current page (null: none yet) to another. False keeps
    // the current page, its edits and its list item.
    bool MayLeave(SettingsFlowPage* current);
    // The apply step (the page's Apply button, OK, Yes to the leave question): true when the
    // page was applied and saved and is clean again.
    bool ApplyStep(SettingsFlowPage& page);
    // OK on the page: true when the dialog ends.
    bool Ok(SettingsFlowPage& page);
    // Cancel on the page: its changes are dropped; the dialog ends.
    void Cancel(SettingsFlowPage& page) { page.SetModified(false); }

    bool IsConfirmed() const { return m_confirmed; }
    void SetConfirmed() { m_confirmed = true; }

private:
    bool needsQuestion(const SettingsFlowPage& page) const { return page.NeedsConfirmation() && !m_confirmed; }

    std::function<bool()> m_save;
    bool m_confirmed = false;  // never cleared while the dialog lives
    bool m_undoOnce = false;   // the change after a cancelled leave question is undone unasked
};
