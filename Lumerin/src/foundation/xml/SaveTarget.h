#pragma once
// The console's saves of whole files in memory (XML documents, encoded pictures) by the one way
// of platform/files: written beside the name and renamed over it only once every write and the
// flush to the disk succeeded.

#include "platform/files/LinkAtName.h"
#include "platform/files/WriteOutcome.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace savetarget {

// bytes as the whole new contents of the file at path. A link at path is replaced, or with
// LinkAtName::FollowOwnLink (the console's own settings file) written through as that allows.
// A new file gets newFileMode (platform::UserFileMode() for a file the user saves), a replaced
// one keeps its rights. On a failure the old file is as it was.
platform::WriteOutcome Write(const QString& path, const QByteArray& bytes, mode_t newFileMode, platform::LinkAtName link);

// As Write; false, with `reason` telling why (the system's words), when anything failed.
bool WriteWhole(const QString& path, const QByteArray& bytes, QString& reason, mode_t newFileMode,
                platform::LinkAtName link = platform::LinkAtName::FollowOwnLink);

}  // namespace savetarget
