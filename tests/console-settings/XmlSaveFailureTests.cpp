// A save that fails, at the start or part-way, reports false and leaves the old file whole.
// Each failure is provoked by a resource limit in a child process, so that it does not rely on
// permissions (the tests may run as root) and does not touch this process's limits.

#include "SettingsTestSupport.h"

#include "xml/BXmlDocument.h"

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

TEST(XmlSaveFailure, TheSameSaveWithoutALimitSucceeds)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("LocalSettings.xml"));
    WriteWholeFile(path, "old");
    EXPECT_EQ(saveInChild(path, [] { return true; }), kSavedTrue);
    EXPECT_GT(ReadWholeFile(path).size(), 4096 * 10);
}

// A link planted under the file's name is not written through: the file it names stays whole
// and the save says why it failed.
TEST(XmlSaveThroughLink, IsRefusedAndTheLinkedFileStays)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("elsewhere.txt"));
    WriteWholeFile(target, "kept");
    const QString path = folder.filePath(QStringLiteral("LocalSettings.xml"));
    ASSERT_TRUE(QFile::link(target, path));
    RecordingNotifier notifier;
    BXmlDocument document("Root");
    document.WriteString(QStringLiteral("value"), "Value");
    EXPECT_FALSE(document.SaveToFile(path));
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].first, path + QStringLiteral(": the name is a link, which is not written through"));
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
}

}  // namespace
