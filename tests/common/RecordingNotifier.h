#pragma once
// Records every message while it lives, in place of the console's message boxes.
// Header only: areas that link the console foundation include it.

#include "ports/BMessageNotifier.h"

#include <QString>

#include <utility>
#include <vector>

class RecordingNotifier : public BMessageNotifier {
public:
    RecordingNotifier() : m_previous(BMessageNotifier::Installed()) { BMessageNotifier::Install(this); }
    ~RecordingNotifier() override { BMessageNotifier::Install(m_previous); }
    RecordingNotifier(const RecordingNotifier&) = delete;
    RecordingNotifier& operator=(const RecordingNotifier&) = delete;

    void ShowMessage(const QString& text, Icon icon) override { messages.emplace_back(text, icon); }

    std::vector<std::pair<QString, Icon>> messages;

private:
    BMessageNotifier* m_previous;
};
