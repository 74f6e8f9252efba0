/*
 * Gathers the facts of a failed save into a SaveFailure and turns them into one text, joined by
 * spaces from the string table's sentences. Both makers leave dataKeptIn empty, so its sentence
 * appears only when the caller fills it in.
 */
#include "support/SaveFailureText.h"

#include "support/StringTable.h"

#include <QFile>

#include <sys/stat.h>

namespace {
constexpr int kNotSaved = 3180;       // what, where
constexpr int kReason = 3181;         // why
constexpr int kPreviousKept = 3182;
constexpr int kNothingWritten = 3183;
constexpr int kDataKeptIn = 3184;     // the file holding the data
}  // namespace

SaveFailure SaveFailureOf(const QString& what, const platform::WriteOutcome& outcome)
{
    SaveFailure failure;
    failure.what = what;
    failure.path = QString::fromStdString(outcome.target);
    failure.reason = QString::fromLocal8Bit(outcome.reason.c_str());
    failure.previousKept = outcome.targetExisted;
    return failure;
}

SaveFailure SaveFailureAt(const QString& what, const QString& path, const QString& reason)
{
    struct stat existing {};
    // lstat does not follow links, so a dangling link at path still counts as kept. Any lstat
    // error reads as nothing there.
    return {what, path, reason, ::lstat(QFile::encodeName(path).constData(), &existing) == 0, QString()};
}

QString SaveFailureText(const SaveFailure& failure)
{
    const StringTable& strings = StringTable::Instance();
    QString text = strings.Format(kNotSaved, failure.what, failure.path);
    if (!failure.reason.isEmpty())
        text += u' ' + strings.Format(kReason, failure.reason);
    // Exactly one of the two sentences is always added, unlike the optional reason and data
    // location around it.
    text += u' ' + strings.Text(failure.previousKept ? kPreviousKept : kNothingWritten);
    if (!failure.dataKeptIn.isEmpty())
        text += u' ' + strings.Format(kDataKeptIn, failure.dataKeptIn);
    return text;
}
