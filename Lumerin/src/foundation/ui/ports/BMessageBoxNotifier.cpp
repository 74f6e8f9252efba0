/*
 * Turns each message into a prompt request under the one fixed title and hands it to the prompts
 * installed at the time of the call; save failures bypass that request and go to a box of their
 * own.
 */
#include "ui/ports/BMessageBoxNotifier.h"

#include "ui/SaveFailureBox.h"

ShellPrompts::Icon BMessageBoxNotifier::PromptIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return ShellPrompts::Icon::Information;
    case Icon::Exclamation: return ShellPrompts::Icon::Warning;
    case Icon::Stop: return ShellPrompts::Icon::Error;
    case Icon::None: break;
    }
    return ShellPrompts::Icon::None;
}

void BMessageBoxNotifier::ShowMessage(const QString& text, Icon icon)
{
    ShellPrompts::Request request;
    request.text = text;
    request.caption = m_title;
    request.icon = PromptIcon(icon);
    ShellPrompts::Installed().Ask(request);
}

void BMessageBoxNotifier::ShowSaveFailure(const SaveFailure& failure)
{
    savefailure::Show(failure);
}
