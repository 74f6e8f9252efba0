#pragma once
// A settings file that does not parse would be replaced by the next save. Before that happens
// the damaged file is copied beside it, and the user is told in plain words what the console
// does instead.

#include <QString>

namespace damagedsettings {

// Copies path beside itself as "<name>.damaged-<date and time>.xml" (never over an earlier
// copy). The copy's path, or empty with error set.
QString KeepCopy(const QString& path, QString& error);

struct Outcome {
    QString path;          // the damaged file
    QString reason;        // what the parser said
    bool someKept = false; // settings read whole before the damage are used
    bool saving = false;   // a save replaces the file now with this console's settings
    QString copyPath;      // empty when no copy was made
    QString copyError;     // why the copy failed, when one was wanted
};

// What the user reads.
QString Message(const Outcome& outcome);

}  // namespace damagedsettings
