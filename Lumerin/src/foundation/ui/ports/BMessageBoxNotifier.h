#pragma once
// The console's message notifier: a modal message box over the active window.

#include "ports/BMessageNotifier.h"

#include <QString>

class BMessageBoxNotifier : public BMessageNotifier {
public:
    // title: the caption of every box (the application's name).
    explicit BMessageBoxNotifier(QString title) : m_title(std::move(title)) {}

    void ShowMessage(const QString& text, Icon icon) override;

private:
    QString m_title;
};
