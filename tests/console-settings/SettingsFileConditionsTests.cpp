// The settings file under each condition a save can meet: a full disk, a read-only folder, a
// removed folder, a link at its name, files of the user's at names beside it. A failed save says
// where and why in one box and leaves the file as it was; nothing else in the folder is touched.

#include "SettingsTestSupport.h"

#include "common/OrdinaryUser.h"
#include "common/SmallFileSystem.h"
#include "common/TestRun.h"
#include "settings/BLocalSettings.h"
#include "support/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bytes matter, not just the value: after a refused save, OldFileAloneIn compares the file
// with this text byte for byte.
const QByteArray kOldFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LocalSettings>\n<FifoInterval>5</FifoInterval>\n</LocalSettings>\n";

enum class Where { Plain, FullDisk, ReadOnlyFolder };

// One condition and what a save under it must lead to. SaveAChange calls prepare after loading and
// after once the save has been checked, both with the settings folder.
struct Row {
    const char* condition;
    // Picks the surroundings in the test's switch: Plain calls SaveAChange directly, the other two
    // pass it as a callback to a testcommon helper.
    Where where;
    // After the console started on the old file, before it saves its change.
    std::function<void(const QString& folder)> prepare;
    // Steers three checks in SaveAChange: what Save returns, whether a box appears, and whether
    // the box's text is looked at.
    bool saved;
    // Part of the reason the box gives when the save fails.
    const char* reason;
    // The folder afterwards.
    std::function<bool(const QString& folder)> after;
};

QString FileIn(const QString& folder)
{
    return folder + QStringLiteral("/LocalSettings.xml");
}

// FilesIn lists hidden files too, so a temporary file left behind by the failed save breaks this
// as surely as a changed byte does.
bool OldFileAloneIn(const QString& folder)
{
    return ReadWholeFile(FileIn(folder)) == kOldFile && FilesIn(folder) == QStringList{QStringLiteral("LocalSettings.xml")};
}

// Looks for the one element only, since a successful save may write other elements around it: for
// 9 it seeks <FifoInterval>9</FifoInterval>.
bool Holds(const QString& path, int fifoInterval)
{
    return ReadWholeFile(path).contains(QByteArray("<FifoInterval>") + QByteArray::number(fifoInterval) + "</FifoInterval>");
}

// A console on the old file changes one value and saves: 0 when everything the row expects
// holds, else the number of the first check that failed.
int SaveAChange(const QString& folder, const Row& row)
{
    QDir().mkpath(folder);
    WriteWholeFile(FileIn(folder), kOldFile);
    // Made before the store, so a message during loading is recorded as well and would make check
    // 3 fail in a row that expects success.
    RecordingNotifier notifier;
    BLocalSettings store(folder.toStdU16String());
    if (!store.Load(QString(), true))
        return 1;
    // Loading ends before prepare runs, so the condition meets a console that already has its
    // values and strikes the save alone.
    store.KeepStartingValues();
    row.prepare(folder);
    // Differs from the 5 in kOldFile, so Holds(path, 9) can tell the new file from the old one.
    store.SetFifoInterval(9);
    if (store.Save() != row.saved)
        return 2;
    // A failed save that showed no box returns 3 here, which also guarantees that messages[0]
    // exists below.
    if (row.saved != notifier.messages.empty())
        return 3;
    if (!row.saved) {
        const QString& text = notifier.messages[0].first;
        if (notifier.messages.size() != 1 || !text.startsWith(StringTable::Instance().Text(3109))
            || !text.contains(FileIn(folder)) || !text.contains(QString::fromUtf8(row.reason)))
            return 4;
    }
    return row.after(folder) ? 0 : 5;
}

TEST(SettingsFileConditions, EachConditionEndsInAWholeFileAndAFailureIsTold)
{
    const Row rows[] = {
        {"a full file system", Where::FullDisk,
         [](const QString& folder) { testcommon::FillFileSystem(QFileInfo(folder).path().toStdString()); }, false,
         "No space left on device",
         [](const QString& folder) {
             // The filler lies in the parent folder, so it plays no part in the listing that
             // OldFileAloneIn makes.
             QFile::remove(QFileInfo(folder).path() + QStringLiteral("/filler"));
             return OldFileAloneIn(folder);
         }},
        {"a read-only folder", Where::ReadOnlyFolder,
         [](const QString& folder) { chmod(folder.toLocal8Bit().constData(), 0555); }, false, "Permission denied",
         [](const QString& folder) { return OldFileAloneIn(folder); }},
        {"a removed folder: made again", Where::Plain, [](const QString& folder) { QDir(folder).removeRecursively(); },
         true, "", [](const QString& folder) { return Holds(FileIn(folder), 9); }},
        {"the user's own link to the user's own file elsewhere: written through", Where::Plain,
         [](const QString& folder) {
             // The target lies outside the settings folder, so the listing afterwards must show
             // the link alone. The rename comes first because a link cannot be made at a name
             // still in use.
             const QString synced = QFileInfo(folder).path() + QStringLiteral("/synced.xml");
             QFile::rename(FileIn(folder), synced);
             QFile::link(synced, FileIn(folder));
         },
         true, "",
         [](const QString& folder) {
             // isSymLink looks at the link itself: a save that replaced it with a regular file
             // would fail here even with the right contents.
             return QFileInfo(FileIn(folder)).isSymLink() && Holds(QFileInfo(folder).path() + QStringLiteral("/synced.xml"), 9)
                    && FilesIn(folder) == QStringList{QStringLiteral("LocalSettings.xml")};
         }},
        {"a link to nothing: refused", Where::Plain,
         [](const QString& folder) {
             QFile::remove(FileIn(folder));
             QFile::link(QFileInfo(folder).path() + QStringLiteral("/nothing.xml"), FileIn(folder));
         },
         false, "link",
         [](const QString& folder) {
             // The target's own path is tested, so a save that had created the missing file
             // through the link would be noticed.
             return QFileInfo(FileIn(folder)).isSymLink() && !QFileInfo::exists(QFileInfo(folder).path() + QStringLiteral("/nothing.xml"));
         }},
        {"files of the user's at names beside it", Where::Plain,
         [](const QString& folder) {
             // Names a save might choose for its own temporary or backup file; each gets contents
             // that the check afterwards can recognize.
             for (const char* name : {".LocalSettings.xml.tmp", "LocalSettings.xml.tmp", "LocalSettings.xml~",
                                      ".LocalSettings.xml.AAAAAA", "LocalSettings.xml.new"})
                 WriteWholeFile(folder + QLatin1Char('/') + QLatin1String(name), "the user's");
         },
         true, "",
         [](const QString& folder) {
             for (const QString& name : FilesIn(folder)) {
                 if (name != QStringLiteral("LocalSettings.xml") && ReadWholeFile(folder + QLatin1Char('/') + name) != "the user's")
                     return false;
             }
             // Five planted files and the settings file make six. The loop finds overwritten
             // files, and the count finds one that was removed.
             return FilesIn(folder).size() == 6 && Holds(FileIn(folder), 9);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.condition);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // Not a value SaveAChange returns, so a row whose case assigned nothing would fail.
        int result = -1;
        switch (row.where) {
        case Where::Plain:
            // A subfolder, not the temporary folder itself, so rows can remove it or put files
            // beside it.
            result = SaveAChange(dir.filePath(QStringLiteral("LocalSettings")), row);
            break;
        case Where::FullDisk:
            result = testcommon::InSmallFileSystem(dir.path().toStdString(), 256 * 1024, [&](const std::string& disk) {
                return SaveAChange(QString::fromStdString(disk) + QStringLiteral("/LocalSettings"), row);
            });
            // The helper's own result is told apart from the numbers of SaveAChange, so a missing
            // mount is not taken for a failed check.
            TESTS_REQUIRE(result != testcommon::kNoSmallFileSystem, "this kernel allows no private tmpfs mount");
            break;
        case Where::ReadOnlyFolder:
            // Root is not held back by permission bits, so the save has to run as an ordinary user
            // for mode 0555 to refuse it.
            result = testcommon::AsOrdinaryUser(dir.path().toStdString(), [&] {
                return SaveAChange(dir.filePath(QStringLiteral("LocalSettings")), row);
            });
            TESTS_REQUIRE(result != testcommon::kNoOrdinaryUser, "no ordinary user can reach the temporary folder");
            break;
        }
        // Any other number names the check in SaveAChange that failed: 5, for example, means the
        // folder afterwards was not as expected.
        EXPECT_EQ(result, 0);
    }
}

}  // namespace
