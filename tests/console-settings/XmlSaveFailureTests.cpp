// A save that fails, at the start or part-way, reports false and leaves the old file whole.
// Each failure is provoked by a resource limit in a child process, so that it does not rely on
// permissions (the tests may run as root) and does not touch this process's limits.

#include "SettingsTestSupport.h"

#include "xml/BXmlDocument.h"

#include "common/SmallFileSystem.h"
#include "common/TestRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kSavedTrue = 10;
constexpr int kFalseWithMessage = 11;
constexpr int kFalseWithoutMessage = 12;
constexpr int kSetupFailed = 13;

// Runs limit and then a save of a large document in a child; its exit status tells the result.
int saveInChild(const QString& path, const std::function<bool()>& limit)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        BXmlDocument document("Root");
        for (int i = 0; i < 4000; ++i)
            document.WriteString(QStringLiteral("a value long enough to fill the file quickly"), "Value");
        RecordingNotifier notifier;
        // The sanitizers check a call on a type they have not seen yet with a pipe of their
        // own; one save beside the target and one message before the limit keep them from
        // needing it once no descriptor is left.
        const QString warmUp = path + QStringLiteral(".warm-up");
        if (!document.SaveToFile(warmUp) || !QFile::remove(warmUp))
            _exit(kSetupFailed);
        BMessageNotifier::Show(QStringLiteral("warm-up"), BMessageNotifier::Icon::None);
        notifier.messages.clear();
        if (!limit())
            _exit(kSetupFailed);
        const bool saved = document.SaveToFile(path);
        _exit(saved ? kSavedTrue : notifier.messages.empty() ? kFalseWithoutMessage : kFalseWithMessage);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool noMoreFiles()
{
    // The lowest free descriptor becomes the limit: every descriptor below it is in use.
    const int probe = open("/dev/null", O_RDONLY);
    if (probe < 0)
        return false;
    close(probe);
    const rlimit limit{static_cast<rlim_t>(probe), static_cast<rlim_t>(probe)};
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

bool smallFiles()
{
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

TEST(XmlSaveFailure, OldFileStaysWholeWhenTheSaveCannotComplete)
{
    struct Case {
        const char* what;
        bool (*limit)();
    };
    for (const Case& c : {Case{"temporary cannot be opened", &noMoreFiles}, Case{"write fails part-way", &smallFiles}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("LocalSettings.xml"));
        const QByteArray old = "<?xml version=\"1.0\"?>\n<Root><Old>1</Old></Root>\n";
        WriteWholeFile(path, old);

        EXPECT_EQ(saveInChild(path, c.limit), kFalseWithMessage);
        EXPECT_EQ(ReadWholeFile(path), old);
        EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("LocalSettings.xml")});
    }
}

// The view the user met: a file of a few kilobytes, the disk full. The whole document fits in a
// write buffer, so no write fails before the file is complete: the flush and the sync must be
// checked too, or an empty file replaces the old one.
TEST(XmlSaveFailure, ASmallDocumentOnAFullDiskLeavesTheOldFileWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const int result = testcommon::InSmallFileSystem(folder.path().toStdString(), 256 * 1024, [](const std::string& disk) {
        const QString path = QString::fromStdString(disk + "/B\u00fcro Ansicht.xml");
        const QByteArray old = QByteArray("<?xml version=\"1.0\"?>\n<Root>") + QByteArray(2400, 'x') + "</Root>\n";
        WriteWholeFile(path, old);
        if (!testcommon::FillFileSystem(disk))
            return kSetupFailed;
        BXmlDocument document("Root");
        for (int i = 0; i < 60; ++i)
            document.WriteString(QStringLiteral("a value of the new view"), "Value");
        QString reason;
        if (document.SaveToFile(path, &reason))
            return kSavedTrue;
        const bool kept = ReadWholeFile(path) == old && reason.contains(QStringLiteral("space"));
        const QStringList files = FilesIn(QString::fromStdString(disk));
        return kept && files == QStringList{QStringLiteral("B\u00fcro Ansicht.xml"), QStringLiteral("filler")} ? kFalseWithMessage
                                                                                                        : kFalseWithoutMessage;
    });
    TESTS_REQUIRE_KERNEL(result != testcommon::kNoSmallFileSystem, "no private tmpfs mount in a user namespace");
    EXPECT_EQ(result, kFalseWithMessage);
}

TEST(XmlSaveFailure, TheSameSaveWithoutALimitSucceeds)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("LocalSettings.xml"));
    WriteWholeFile(path, "old");
    EXPECT_EQ(saveInChild(path, [] { return true; }), kSavedTrue);
    EXPECT_GT(ReadWholeFile(path).size(), 4096 * 10);
}

bool SaveSmallDocument(const QString& path)
{
    BXmlDocument document("Root");
    document.WriteString(QStringLiteral("value"), "Value");
    return document.SaveToFile(path);
}

// The user's own link to the user's own file, as a synced or managed settings folder makes, is
// written through: the file it leads to is replaced and the link stays.
TEST(XmlSaveThroughLink, TheUsersOwnLinkToTheUsersOwnFileIsWrittenThrough)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("synced/deeper")));
    const QString target = folder.filePath(QStringLiteral("synced/deeper/LocalSettings.xml"));
    WriteWholeFile(target, "old");
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("LocalSettings")));
    // A relative link, and a second link behind the first.
    const QString middle = folder.filePath(QStringLiteral("synced/current.xml"));
    ASSERT_EQ(symlink("deeper/LocalSettings.xml", middle.toLocal8Bit().constData()), 0);
    const QString path = folder.filePath(QStringLiteral("LocalSettings/LocalSettings.xml"));
    ASSERT_EQ(symlink("../synced/current.xml", path.toLocal8Bit().constData()), 0);

    RecordingNotifier notifier;
    EXPECT_TRUE(SaveSmallDocument(path));
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(QFileInfo(middle).isSymLink());
    EXPECT_TRUE(ReadWholeFile(target).contains("<Value>value</Value>"));
    // The replaced file keeps the owner-only rights it had.
    EXPECT_FALSE(QFile::permissions(target) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_TRUE(QFile::permissions(target) & QFileDevice::WriteOwner);
    EXPECT_EQ(FilesIn(folder.filePath(QStringLiteral("synced/deeper"))), QStringList{QStringLiteral("LocalSettings.xml")});
}

// Any other link under the file's name is not written through: what it names stays whole and
// the save says why it failed.
TEST(XmlSaveThroughLink, EveryOtherLinkIsRefusedAndWhatItNamesStays)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const bool root = geteuid() == 0;
    const QString othersFile = folder.filePath(QStringLiteral("others.txt"));
    WriteWholeFile(othersFile, "kept");
    const QString ownFile = folder.filePath(QStringLiteral("own.txt"));
    WriteWholeFile(ownFile, "kept");
    // Without root rights another owner's file is one the system already has.
    const QString othersTarget = root ? othersFile : QStringLiteral("/etc/passwd");
    if (root) {
        ASSERT_EQ(chown(othersFile.toLocal8Bit().constData(), 65534, 65534), 0);
    }
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("a folder")));
    struct Case {
        const char* what;
        QString target;
        const char* reason;
        bool othersLink;
    };
    const Case cases[] = {
        {"another owner's file", othersTarget, "a link to a file that is not the user's own", false},
        {"a folder", folder.filePath(QStringLiteral("a folder")), "a link to a file that is not the user's own", false},
        {"nothing", folder.filePath(QStringLiteral("missing.xml")), "a link to a file that does not exist", false},
        {"another owner's link", ownFile, "a link that is not the user's own", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.othersLink && !root) {
            continue;  // only root can give a link to another owner
        }
        const QString path = folder.filePath(QStringLiteral("LocalSettings.xml"));
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(c.target, path));
        if (c.othersLink) {
            ASSERT_EQ(lchown(path.toLocal8Bit().constData(), 65534, 65534), 0);
        }
        const QByteArray before = ReadWholeFile(c.target);
        RecordingNotifier notifier;
        EXPECT_FALSE(SaveSmallDocument(path));
        ASSERT_EQ(notifier.messages.size(), 1u);
        EXPECT_EQ(notifier.messages[0].first,
                  path + QStringLiteral(": the name is %1, which is not written through").arg(QLatin1String(c.reason)));
        EXPECT_EQ(ReadWholeFile(c.target), before);
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("missing.xml"))));
    }
}

}  // namespace
