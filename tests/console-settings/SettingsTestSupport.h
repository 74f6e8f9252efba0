#pragma once
// Helpers of the settings tests: a notifier that records, file helpers and xmllint.

#include "ports/BMessageNotifier.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Records every message while it lives, in place of the message boxes.
class RecordingNotifier : public BMessageNotifier {
public:
    RecordingNotifier() : m_previous(BMessageNotifier::Installed()) { BMessageNotifier::Install(this); }
    ~RecordingNotifier() override { BMessageNotifier::Install(m_previous); }

    void ShowMessage(const QString& text, Icon icon) override { messages.emplace_back(text, icon); }

    std::vector<std::pair<QString, Icon>> messages;

private:
    BMessageNotifier* m_previous;
};

QByteArray ReadWholeFile(const QString& path);
void WriteWholeFile(const QString& path, const QByteArray& bytes);

// Exit status of xmllint with arguments (its standard output is dropped; messages stay on
// standard error); -1 when it could not be run.
int RunXmllint(const QStringList& arguments);

// Names of the files in folder.
QStringList FilesIn(const QString& folder);
