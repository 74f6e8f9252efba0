#pragma once
// The text of the one box that tells a failed save: what was being saved, where (the full path),
// why (the system's words), and what was kept. Every writer of a file the user keeps tells its
// failure with it (ui/SaveFailureBox.h shows it).

#include "platform/files/WriteOutcome.h"

#include <QString>

struct SaveFailure {
    QString what;    // what was being saved, as a sentence starts: "The display capture"
    QString path;    // the name the user chose, in full
    QString reason;  // the system's words, or why the name was refused; empty when unknown
    // A file was at the name and is as it was; else nothing was written.
    bool previousKept = false;
    // Where the data still is (a temporary file the user can still take it from); empty: nowhere.
    QString dataKeptIn;
};

// The failure of a write by the one way of platform/files.
SaveFailure SaveFailureOf(const QString& what, const platform::WriteOutcome& outcome);

// The failure of a save that leaves the name as it was, told once it failed: whatever is at
// path now was there before, and was kept.
SaveFailure SaveFailureAt(const QString& what, const QString& path, const QString& reason);

QString SaveFailureText(const SaveFailure& failure);
