#pragma once
// Helpers of the settings tests: a notifier that records, file helpers and xmllint.

#include "common/RecordingNotifier.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>


QByteArray ReadWholeFile(const QString& path);
void WriteWholeFile(const QString& path, const QByteArray& bytes);

// Exit status of xmllint with arguments (its standard output is dropped; messages stay on
// standard error); -1 when it could not be run.
int RunXmllint(const QStringList& arguments);

// Names of the files in folder.
QStringList FilesIn(const QString& folder);
