// Export files and their save-as flow, and deleting folders.
#include "ui/UIUtilities.h"

#include "ScratchFolders.h"
#include "common/ProgramRun.h"
#include "common/ScopedUmask.h"
#include "common/SmallFileSystem.h"
#include "common/TestRun.h"
#include "support/ConsoleRegEntry.h"
#include "support/SaveFailureText.h"
#include "support/StringTable.h"
#include "ui/UiPrompts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <utime.h>

namespace {

// The page of the window an export comes from, which the dialog's F1 opens.
constexpr int kExportTopic = 37;

// Stands in for the user: it answers the save-as question with a value set by the test and keeps
// the request and the messages for checking. An empty answer means that the user cancelled.
class ScriptedPrompts : public UiPrompts
{
public:
    std::optional<QString> answer;
    // Stays empty until the dialog is asked for, which lets a test prove that it was never shown.
    std::optional<SaveFileRequest> request;
    QStringList messages;

    std::optional<QString> AskSaveFileName(const SaveFileRequest& asked) override
    {
        request = asked;
        return answer;
    }
    void ShowMessage(const QString& text) override { messages.append(text); }
};

// A file that cannot be opened also reads as empty, so the tests compare with real content and use
// QFile::exists for absence.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates a file that is already there; a short write counts as failure.
bool Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class ExportFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folders.IsValid());
        StringTable::Instance().Reset();
        auto prompts = std::make_unique<ScriptedPrompts>();
        // The raw pointer is taken before ownership moves to UIUtilities. It is valid until
        // TearDown puts the previous prompts back, which destroys this object.
        m_prompts = prompts.get();
        m_previous = UIUtilities::SetPrompts(std::move(prompts));
    }
    void TearDown() override { UIUtilities::SetPrompts(std::move(m_previous)); }

    // An export with two lines in the given folder (the build tree by default).
    std::unique_ptr<ExportFile> WrittenExport(const QString& folder = QString())
    {
        // An empty folder name stands for the scratch folder.
        auto file = UIUtilities::CreateTempExportFile(folder.isEmpty() ? m_folders.Path() : folder);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failure is
        // recorded here and the caller receives null.
        EXPECT_NE(file, nullptr);
        if (file) {
            file->WriteString(u"Frequency,Level\n");
            file->WriteString(u"2412000000,-71.5\n");
        }
        return file;
    }

    std::optional<QString> RememberedFolder() const
    {
        // Read afresh at each call, so it shows what the save stored; no value gives an empty
        // optional.
        return BConsoleRegEntry_CU().GetString(regvalue::kCaptureDisplayFolder);
    }

    // Built before SetUp runs, so the environment already points at the scratch folders when
    // UIUtilities is first used.
    ScratchFolders m_folders;
    ScriptedPrompts* m_prompts = nullptr;
    std::unique_ptr<UiPrompts> m_previous;
};

TEST_F(ExportFlowTest, TemporaryExportIsPrivateAndWritesCrLf)
{
    auto file = WrittenExport();
    ASSERT_NE(file, nullptr);
    const QString path = file->Path();
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("exp")));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask leaves the permission bits: read and write for the owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A CR LF already given stays as it is, also across two writes.
    file->WriteString(u"a\r");
    file->WriteString(u"\nb\n");
    // The file is closed before it is read back, so that all the text is on disk.
    EXPECT_TRUE(file->Close());
    file.reset();
    EXPECT_EQ(ReadAll(path), QByteArray("Frequency,Level\r\n2412000000,-71.5\r\na\r\nb\r\n"));
    // Destroying a closed export leaves its file in place, so the test removes it.
    EXPECT_TRUE(QFile::exists(path));
    QFile::remove(path);
}

TEST_F(ExportFlowTest, SavesFromSharedMemoryIntoTheBuildFolder)
{
    // Shared memory is usually a different file system from the build tree. A rename cannot cross
    // that border, so the data has to be copied.
    ASSERT_TRUE(QFileInfo(QStringLiteral("/dev/shm")).isWritable());
    auto file = WrittenExport(QStringLiteral("/dev/shm"));
    ASSERT_NE(file, nullptr);
    // The path is noted first because the export object is moved into the save call.
    const QString temporary = file->Path();
    const QString target = m_folders.Path("captures");
    ASSERT_TRUE(QDir().mkpath(target));
    m_prompts->answer = target + QStringLiteral("/levels.csv");

    EXPECT_EQ(UIUtilities::SaveCapturedDisplay(std::move(file), kExportTopic), *m_prompts->answer);
    EXPECT_EQ(ReadAll(*m_prompts->answer), QByteArray("Frequency,Level\r\n2412000000,-71.5\r\n"));
    // After a successful save the temporary file is gone.
    EXPECT_FALSE(QFile::exists(temporary));
    // The folder of the chosen name is what gets remembered, without the file name.
    EXPECT_EQ(RememberedFolder(), target);
    EXPECT_TRUE(m_prompts->messages.isEmpty());
    // No copy is left beside the target.
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{QStringLiteral("levels.csv")});

    // Fatal, because the next line dereferences the request.
    ASSERT_TRUE(m_prompts->request.has_value());
    const SaveFileRequest& request = *m_prompts->request;
    EXPECT_EQ(request.title, StringTable::Instance().Text(732));
    EXPECT_EQ(request.filter, StringTable::Instance().Text(733));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("csv"));
    EXPECT_TRUE(request.promptOverwrite);
    EXPECT_EQ(request.helpTopic, kExportTopic);
    // "Export_" and a time stamp of 15 characters, nothing a file name cannot hold.
    EXPECT_TRUE(request.proposedName.startsWith(StringTable::Instance().Text(731)));
    // The prefix comes from the string table, so its length is added rather than written as a
    // number.
    EXPECT_EQ(request.proposedName.size(), StringTable::Instance().Text(731).size() + 15);
    EXPECT_TRUE(UIUtilities::CheckFileName(request.proposedName));
}

TEST_F(ExportFlowTest, ExistingFileIsReplacedAndARefusedNameTriesNoOtherName)
{
    const QString existing = m_folders.Path("old.csv");
    ASSERT_TRUE(Put(existing, "old data"));
    m_prompts->answer = existing;
    // The name is taken as it is: the dialog was asked to confirm overwriting, so the save itself
    // replaces the old file.
    EXPECT_EQ(UIUtilities::SaveCapturedDisplay(WrittenExport(), kExportTopic), existing);
    EXPECT_TRUE(ReadAll(existing).startsWith("Frequency"));

    // A folder at the name: the files of the user's beside it, at names a numbered retry would
    // take, stay; the box says where the data is. From either file system.
    const QString directory = m_folders.Path("taken.csv");
    ASSERT_TRUE(QDir().mkpath(directory));
    // For "taken.csv" this is "taken.csv.1", the first name a numbered retry would pick. It must
    // keep its content, and "taken.csv.2" must not appear.
    const QString users = directory + QStringLiteral(".1");
    ASSERT_TRUE(Put(users, "the user's own"));
    m_prompts->answer = directory;
    // The empty name puts the temporary file in the scratch folder, beside the target; the other
    // puts it in shared memory. Both ways of moving must fail in the same manner.
    for (const QString& folder : {QString(), QStringLiteral("/dev/shm")}) {
        // The prompts object serves both rounds, so old messages must go before exactly one is
        // expected.
        m_prompts->messages.clear();
        auto file = WrittenExport(folder);
        ASSERT_NE(file, nullptr);
        const QString temporary = file->Path();
        EXPECT_EQ(UIUtilities::SaveCapturedDisplay(std::move(file), kExportTopic), QString());
        EXPECT_EQ(ReadAll(users), QByteArray("the user's own"));
        EXPECT_FALSE(QFile::exists(directory + QStringLiteral(".2")));
        ASSERT_EQ(m_prompts->messages.size(), 1);
        // The whole text is compared: what was being saved, the name that failed, the system's
        // reason for a folder at that name, and where the data still is.
        EXPECT_EQ(m_prompts->messages[0],
                  SaveFailureText({QStringLiteral("The exported data"), directory,
                                   QString::fromLocal8Bit(std::strerror(EISDIR)), true, temporary}));
        EXPECT_TRUE(ReadAll(temporary).startsWith("Frequency"));
        // A failed save keeps the temporary file, and one in shared memory is outside the scratch
        // folder that cleans up after itself.
        QFile::remove(temporary);
    }
}

// A link at the chosen name is replaced by the export; the file it leads to stays.
TEST_F(ExportFlowTest, ALinkAtTheNameIsReplacedNotWrittenThrough)
{
    const QString users = m_folders.Path("notes.txt");
    ASSERT_TRUE(Put(users, "notes"));
    const QString link = m_folders.Path("levels.csv");
    // On Unix this makes a symbolic link, whose target would change if the export were written
    // through it.
    ASSERT_TRUE(QFile::link(users, link));
    m_prompts->answer = link;
    EXPECT_EQ(UIUtilities::SaveCapturedDisplay(WrittenExport(), kExportTopic), link);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(ReadAll(link).startsWith("Frequency"));
    EXPECT_EQ(ReadAll(users), QByteArray("notes"));
}

// The temporary export is private; the saved one is the user's file for colleagues, with the
// rights the umask gives (or those of the file it replaces), from either file system.
TEST_F(ExportFlowTest, TheSavedExportFollowsTheUmask)
{
    const QString existing = m_folders.Path("kept-rights.csv");
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    // Owner-only rights, 0600, which the last case expects to find on the file that replaces this
    // one.
    ASSERT_TRUE(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // New files get 0666 less the umask: 022 gives 0644, 027 gives 0640 and 077 gives 0600. In the
    // last case 022 would give 0644, but the replaced file's 0600 wins.
    const struct {
        mode_t umask;
        const char* temporaryFolder;  // empty: beside the target
        QString target;
        mode_t expected;
    } cases[] = {
        {022, "", m_folders.Path("a.csv"), 0644},
        {027, "", m_folders.Path("b.csv"), 0640},
        {027, "/dev/shm", m_folders.Path("c.csv"), 0640},
        {077, "/dev/shm", m_folders.Path("d.csv"), 0600},
        {022, "", existing, 0600},
    };
    for (const auto& c : cases) {
        // Set before the temporary file is created, so the mask covers the whole export, and
        // undone at the end of each round.
        const testcommon::ScopedUmask mask(c.umask);
        m_prompts->answer = c.target;
        const QString saved =
            UIUtilities::SaveCapturedDisplay(WrittenExport(QString::fromLatin1(c.temporaryFolder)), kExportTopic);
        EXPECT_EQ(saved, c.target);
        EXPECT_EQ(testcommon::FileRights(QFile::encodeName(c.target).constData()), c.expected)
            << c.target.toStdString();
    }
}

// A failed save leaves the temporary file as private as it was made.
TEST_F(ExportFlowTest, FailedMoveNamesTheTemporaryFileThatKeepsTheData)
{
    auto file = WrittenExport(QStringLiteral("/dev/shm"));
    ASSERT_NE(file, nullptr);
    const QString temporary = file->Path();
    // The folder "missing" is never made, so the move has nowhere to go.
    m_prompts->answer = m_folders.Path("missing/levels.csv");

    EXPECT_EQ(UIUtilities::SaveCapturedDisplay(std::move(file), kExportTopic), QString());
    ASSERT_EQ(m_prompts->messages.size(), 1);
    // The message has to name both paths: where the data still is and where it could not be put.
    EXPECT_TRUE(m_prompts->messages[0].contains(temporary)) << m_prompts->messages[0].toStdString();
    EXPECT_TRUE(m_prompts->messages[0].contains(*m_prompts->answer));
    EXPECT_TRUE(ReadAll(temporary).startsWith("Frequency"));
    EXPECT_EQ(testcommon::FileRights(QFile::encodeName(temporary).constData()), 0600u);
    QFile::remove(temporary);
}

// A full disk, where the export is first written and where the user wants it: no part of an
// export is ever saved, the user's earlier file stays whole, and the box says why.
TEST_F(ExportFlowTest, AFullDiskNeverSavesAPartOfTheExportAndTheBoxSaysWhy)
{
    // The body reports by number: 1 to 6 tell which step failed, 11 that the disk could not be
    // prepared, 10 that all went well. The single comparison at the end then shows where it
    // stopped.
    constexpr int kAsExpected = 10;
    constexpr int kSetupFailed = 11;
    const std::string disk = m_folders.Path("disk").toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(disk)));
    // The scratch folder lies outside the small disk, so an export can be written there in full.
    const QString outside = m_folders.Path();
    const int result = testcommon::InSmallFileSystem(disk, 256 * 1024, [&](const std::string& folder) {
        const QString full = QString::fromStdString(folder);
        const QString earlier = full + QStringLiteral("/levels.csv");
        {
            // The inner block closes the file, so the earlier export is written out before the
            // disk is filled.
            QFile file(earlier);
            if (!file.open(QIODevice::WriteOnly) || file.write("earlier export\r\n") < 0)
                return kSetupFailed;
        }
        if (!testcommon::FillFileSystem(folder))
            return kSetupFailed;
        const QString reason = QString::fromLocal8Bit(std::strerror(ENOSPC));

        // Written in a full folder: told before the save-as dialog, and nothing is left.
        auto cut = UIUtilities::CreateTempExportFile(full);
        if (!cut)
            return 1;
        // The result of the write is not looked at here; the failure has to surface in the save
        // call.
        cut->WriteString(u"Frequency,Level\n2412000000,-71.5\n");
        m_prompts->answer = earlier;
        // Four things must hold: no saved name, no save-as dialog, exactly one message, and the
        // system's text for a full disk in it. The answer is set so that a dialog shown by mistake
        // would have led to the earlier file.
        if (!UIUtilities::SaveCapturedDisplay(std::move(cut), kExportTopic).isEmpty() || m_prompts->request
            || m_prompts->messages.size() != 1 || !m_prompts->messages[0].contains(reason))
            return 2;
        // The filler and the earlier export are all that may remain; the list is sorted by name. A
        // leftover temporary file would make it longer.
        if (QDir(full).entryList(QDir::Files) != QStringList({QStringLiteral("filler"), QStringLiteral("levels.csv")}))
            return 3;

        // Written elsewhere, saved over the earlier export on the full disk.
        m_prompts->messages.clear();
        // This time the export is complete and the failure comes when it is moved, so the message
        // must also name the temporary file.
        auto whole = UIUtilities::CreateTempExportFile(outside);
        if (!whole)
            return 4;
        const QString temporary = whole->Path();
        whole->WriteString(u"Frequency,Level\n2412000000,-71.5\n");
        if (!UIUtilities::SaveCapturedDisplay(std::move(whole), kExportTopic).isEmpty() || m_prompts->messages.size() != 1
            || !m_prompts->messages[0].contains(reason) || !m_prompts->messages[0].contains(temporary))
            return 5;
        // Neither side may lose data: the old file is unchanged and the new data is still in the
        // temporary file.
        if (ReadAll(earlier) != "earlier export\r\n" || !ReadAll(temporary).startsWith("Frequency"))
            return 6;
        return kAsExpected;
    });
    // Checked first, so that a system without such a mount is told apart from a failed step.
    TESTS_REQUIRE_KERNEL(result != testcommon::kNoSmallFileSystem, "no private tmpfs mount in a user namespace");
    EXPECT_EQ(result, kAsExpected);
}

TEST_F(ExportFlowTest, CancelDeletesTheTemporaryFile)
{
    auto file = WrittenExport();
    const QString temporary = file->Path();
    // An empty answer is what the prompts return when the user cancels.
    m_prompts->answer.reset();
    EXPECT_EQ(UIUtilities::SaveCapturedDisplay(std::move(file), kExportTopic), QString());
    EXPECT_FALSE(QFile::exists(temporary));
    // Cancelling must not store a folder either.
    EXPECT_FALSE(RememberedFolder().has_value());
}

TEST_F(ExportFlowTest, RememberedFolderIsMadeOfferedAndWrittenOnlyWhenItChanges)
{
    const QString remembered = m_folders.Path("exports");
    // The value is stored, but the folder itself is not created; the save has to do that.
    ASSERT_TRUE(BConsoleRegEntry_CU().SetString(regvalue::kCaptureDisplayFolder, remembered));
    const QByteArray registryFile = QFile::encodeName(m_folders.RegistryFile());
    // The registry file gets an old modification time after the value is stored. A later write
    // would set the current time, so finding 1000000000 again proves that none took place.
    const utimbuf old{1000000000, 1000000000};
    ASSERT_EQ(::utime(registryFile.constData(), &old), 0);

    m_prompts->answer = remembered + QStringLiteral("/a.csv");
    EXPECT_EQ(UIUtilities::SaveCapturedDisplay(WrittenExport(), kExportTopic), *m_prompts->answer);
    EXPECT_TRUE(QFileInfo(remembered).isDir());  // made when missing
    EXPECT_EQ(m_prompts->request->initialFolder, remembered);
    struct stat info {};
    ASSERT_EQ(::stat(registryFile.constData(), &info), 0);
    EXPECT_EQ(info.st_mtime, 1000000000) << "the unchanged folder was written again";

    // A name in another folder, the scratch root, must now change the stored value.
    m_prompts->answer = m_folders.Path("b.csv");
    EXPECT_EQ(UIUtilities::SaveCapturedDisplay(WrittenExport(), kExportTopic), *m_prompts->answer);
    EXPECT_EQ(RememberedFolder(), m_folders.Path());
}

TEST_F(ExportFlowTest, PythonsCsvModuleReadsTheExport)
{
    auto file = WrittenExport();
    // The first field needs its quotes because of the comma, and the doubled quotes stand for
    // single ones inside the second. The umlauts check the encoding as UTF-8.
    file->WriteString(u"\"Gr\u00FC\u00DFe, Bluetooth\",\"say \"\"hi\"\"\"\n");
    m_prompts->answer = m_folders.Path("read.csv");
    ASSERT_EQ(UIUtilities::SaveCapturedDisplay(std::move(file), kExportTopic), *m_prompts->answer);

    // The path goes in as an argument, so it needs no quoting inside the script. With newline=''
    // the csv module sees the CR LF ends itself.
    const testcommon::ProgramRun python = testcommon::RunProgram(
        {"python3", "-c",
         "import csv,sys,json\n"
         "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
         "    print(json.dumps(list(csv.reader(f))))",
         m_prompts->answer->toStdString()});
    ASSERT_EQ(python.status, 0) << python.errors;
    EXPECT_EQ(QString::fromStdString(python.output).trimmed(),
              QStringLiteral("[[\"Frequency\", \"Level\"], [\"2412000000\", \"-71.5\"], "
                             "[\"Gr\\u00fc\\u00dfe, Bluetooth\", \"say \\\"hi\\\"\"]]"));
}

TEST(DeleteFolder, PermanentlyRemovesTheTreeButNotWhatLinksPointTo)
{
    ScratchFolders folders;
    ASSERT_TRUE(folders.IsValid());
    const QString outside = folders.Path("outside.txt");
    // The unnamed QFile creates an empty file and closes it again at the end of the statement.
    QFile(outside).open(QIODevice::WriteOnly);
    const QString tree = folders.Path("tree");
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/sub/deeper")));
    QFile(tree + QStringLiteral("/sub/file.txt")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(outside, tree + QStringLiteral("/sub/link.txt")));
    // This link leads back to the folder that holds the tree. Following it would delete
    // outside.txt and everything else there, so the link itself must be removed instead.
    ASSERT_TRUE(QFile::link(folders.Path(), tree + QStringLiteral("/up")));

    EXPECT_TRUE(UIUtilities::DeleteFolder(tree, true));
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_TRUE(QFileInfo::exists(outside));
    // The tree is gone by now: a missing folder counts as failure, and so does an empty name.
    EXPECT_FALSE(UIUtilities::DeleteFolder(tree, true));
    EXPECT_FALSE(UIUtilities::DeleteFolder(QString(), true));
}

TEST(DeleteFolder, OtherwiseMovesItToTheTrash)
{
    ScratchFolders folders;
    ASSERT_TRUE(folders.IsValid());
    const QString tree = folders.Path("to-trash");
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/inner")));
    EXPECT_TRUE(UIUtilities::DeleteFolder(tree, false));
    EXPECT_FALSE(QFileInfo::exists(tree));
    // The trash lies under XDG_DATA_HOME, which points at the scratch "data" folder, so the user's
    // own trash is not touched. The inner folder shows that the tree was moved whole.
    EXPECT_TRUE(QFileInfo::exists(folders.Path("data/Trash/files/to-trash/inner")));
}

}  // namespace
