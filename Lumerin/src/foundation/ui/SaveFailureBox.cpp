/*
 * Builds a warning request from the failure's text and asks it through the installed prompts; a
 * write outcome is converted first and takes the same way.
 */
#include "ui/SaveFailureBox.h"

#include "ui/ShellPrompts.h"

namespace savefailure {

void Show(const SaveFailure& failure)
{
    ShellPrompts::Request box;
    box.stringId = kBoxId;
    box.text = SaveFailureText(failure);
    box.icon = ShellPrompts::Icon::Warning;
    ShellPrompts::Installed().Ask(box);
}

void Show(const QString& what, const platform::WriteOutcome& outcome)
{
    Show(SaveFailureOf(what, outcome));
}

}  // namespace savefailure
