#pragma once
// Where a save under a file name writes. A save replaces the file it writes whole, so a link
// under the name is followed only where that cannot reach anyone else's file or a file the
// user did not put there: the user's own link (and every link after it) to the user's own
// regular file, as a synced or managed settings folder makes. Every other link is refused.

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace savetarget {

// The path to write: `path` itself when it is no link (or does not exist yet), else the
// regular file the link leads to. nullopt, with `refusal` telling why, for any other link.
std::optional<QString> Resolve(const QString& path, QString& refusal);

// The one way the console saves a file for the user: bytes as the whole new contents of the file
// at path (through the user's own link as Resolve allows), written beside it and renamed over it
// only once every write and the flush to the disk succeeded. False, with `reason` telling why
// (the system's words), when anything failed: the old file is then as it was. A new file gets
// newFileMode (platform::UserFileMode() for a file the user saves), a replaced one keeps its rights.
bool WriteWhole(const QString& path, const QByteArray& bytes, QString& reason, mode_t newFileMode);

}  // namespace savetarget
