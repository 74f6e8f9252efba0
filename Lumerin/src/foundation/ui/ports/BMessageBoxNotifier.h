#pragma once
// The console's message notifier: the foundation's messages through the prompts port, so that
// they are shown as message boxes and tests can answer them.

#include "ports/BMessageNotifier.h"
#include "ui/ShellPrompts.h"

#include <QString>

class BMessageBoxNotifier : public BMessageNotifier {
public:
    // title: the caption of every box (the application's name).
    explicit BMessageBoxNotifier(QString title) : m_title(std::move(title)) {}

    void ShowMessage(const QString& text, Icon icon) override;
    void ShowSaveFailure(const SaveFailure& failure) override;

    // The prompt's icon of a notifier's icon.
    static ShellPrompts::Icon PromptIcon(Icon icon);

private:
    QString m_title;
};
