/*
 * Decides whether the dialog may change pages or end, by asking the user and running the page's
 * Apply and then the save callback. MayLeave and Ok both apply through ApplyStep, which clears the
 * modified mark only when both succeed. Two flags outlast a call: m_confirmed spares later
 * confirmations, and m_undoOnce makes one later MayLeave refuse without asking.
 */
#include "settings/SettingsPageFlow.h"

#include "ui/ShellPrompts.h"

namespace {
ShellPrompts::Answer AskQuestion(int stringId, ShellPrompts::Buttons buttons)
{
    return ShellPrompts::AskString(stringId, buttons, ShellPrompts::Icon::Question);
}
}  // namespace

bool SettingsPageFlow::MayLeave(SettingsFlowPage* current)
{
    if (current == nullptr || !current->IsModified()) {
        return true;
    }
    if (m_undoOnce) {
        m_undoOnce = false;
        return false;
    }
    const int question = needsQuestion(*current) ? kConfirmQuestion : kLeaveQuestion;
    switch (AskQuestion(question, ShellPrompts::Buttons::YesNoCancel)) {
    case ShellPrompts::Answer::Yes:
        // Yes to the confirmation question is recorded first, or ApplyStep would ask it again.
        if (current->NeedsConfirmation()) {
            m_confirmed = true;
        }
        // A refused or unsaved apply keeps the page and the edits the user asked to apply.
        return ApplyStep(*current);
    case ShellPrompts::Answer::No:
        return true;
    case ShellPrompts::Answer::Cancel:
    case ShellPrompts::Answer::Ok:
        break;
    }
    m_undoOnce = true;
    return false;
}

bool SettingsPageFlow::ApplyStep(SettingsFlowPage& page)
{
    if (needsQuestion(page)) {
        if (AskQuestion(kConfirmQuestion, ShellPrompts::Buttons::YesNo) != ShellPrompts::Answer::Yes) {
            return false;
        }
        m_confirmed = true;
    }
    // Saving runs only after an accepted apply; if either fails, the page stays marked as
    // modified.
    if (!page.Apply() || !m_save()) {
        return false;
    }
    page.SetModified(false);
    return true;
}

bool SettingsPageFlow::Ok(SettingsFlowPage& page)
{
    if (page.IsModified()) {
        if (needsQuestion(page)) {
            switch (AskQuestion(kConfirmQuestion, ShellPrompts::Buttons::YesNoCancel)) {
            case ShellPrompts::Answer::Yes:
                m_confirmed = true;
                ApplyStep(page);
                break;
            case ShellPrompts::Answer::No:
                page.SetModified(false);
                break;
            case ShellPrompts::Answer::Cancel:
            case ShellPrompts::Answer::Ok:
                return false;
            }
        } else {
            ApplyStep(page);
        }
    }
    // The mark carries the result of ApplyStep: a refused apply or failed save leaves it set, and
    // the dialog stays open.
    return !page.IsModified();
}
