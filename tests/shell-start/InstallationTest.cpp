/*
 * Tests the preparation that compares an installation's id with the user's copy of it and, when
 * they differ, deletes the logs folder and LocalSettings.xml from the data folder. An in-memory
 * store drives the table of id states and the symbolic link cases, while the last test uses the
 * real store on ini files written by the id tool. A run that has an id also brings the user's copy
 * up to date, so the result of one run depends on the runs before it. Tests that run it more than
 * once rely on that order or set the user's id again in between.
 */
#include "app/InstallationPrep.h"

#include "shell-start/ShellTestEnv.h"

#include "common/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// The ids as a table row sets them up; unwritable: the installation id cannot be written.
class TableStore : public InstallationIdStore {
public:
    std::optional<QString> ReadInstallationId() override { return installation; }
    bool WriteInstallationId(const QString& id) override
    {
        // A refused write leaves the stored id as it was, so reading it back still finds none.
        if (!writable) {
            return false;
        }
        installation = id;
        return true;
    }
    std::optional<QString> ReadUserId() override { return user; }
    bool WriteUserId(const QString& id) override
    {
        user = id;
        return true;
    }
    bool WriteInstallDir(const QString& folder) override
    {
        installDir = folder;
        return true;
    }

    std::optional<QString> installation;
    // No value means the user has no copy at all, which the table keeps apart from a copy that is
    // present but empty.
    std::optional<QString> user;
    QString installDir;
    // Affects the installation id alone: the user's id and the installation folder are still
    // written when this is false.
    bool writable = true;
};

enum class Id { Present, Missing, Unwritable };
enum class UserCopy { Equal, Different, Missing };

struct InstallCase {
    Id id;
    UserCopy copy;
    bool deleted;
};

// Makes the parent folders first, because ofstream does not create them. The temporary stream is
// closed at the end of the statement, so the file is complete when the caller goes on.
void Touch(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

class Installation : public ::testing::TestWithParam<InstallCase> {
protected:
    void SetUp() override
    {
        data = fs::path(dir.path().toStdString()) / "data";
        Touch(data / "logs/QVConsole.txt");
        Touch(data / "LocalSettings/LocalSettings.xml");
        Touch(data / "LocalSettings/MyView.xml");
    }
    // Removes the whole tree on destruction. GoogleTest makes a new fixture for each row, so what
    // one case deletes cannot affect the next.
    QTemporaryDir dir;
    fs::path data;
};

TEST_P(Installation, DeletesUserFilesOnlyForAKeptNewId)
{
    const InstallCase& c = GetParam();
    TableStore store;
    if (c.id == Id::Present) {
        store.installation = QStringLiteral("{ID-1}");
    }
    store.writable = c.id != Id::Unwritable;
    if (c.copy == UserCopy::Equal) {
        // Without an installation id, Equal means a present but empty copy; UserCopy::Missing
        // leaves the optional without a value.
        store.user = c.id == Id::Present ? QStringLiteral("{ID-1}") : QString();
    } else if (c.copy == UserCopy::Different) {
        store.user = QStringLiteral("{OTHER}");
    }

    const InstallationResult result = InstallationPrep::Run(store, data);

    EXPECT_EQ(result.deleted, c.deleted);
    EXPECT_EQ(fs::exists(data / "logs"), !c.deleted);
    EXPECT_EQ(fs::exists(data / "LocalSettings/LocalSettings.xml"), !c.deleted);
    // Only LocalSettings.xml goes from this folder. Another file beside it has to survive even a
    // run that deletes.
    EXPECT_TRUE(fs::exists(data / "LocalSettings/MyView.xml"));
    // Holds for the Unwritable rows too: recording the folder does not depend on having an id.
    EXPECT_EQ(store.installDir.toStdString(), data.string());
    if (c.id != Id::Unwritable) {
        // With Present and Different, the copy changes from {OTHER} to {ID-1}, which is what lets
        // the next start keep the files. Unwritable rows are left out because they have no id to
        // copy.
        EXPECT_EQ(store.user, store.installation);
        EXPECT_FALSE(store.installation->isEmpty());
    }
}

// A missing id is written and read back: the user's copy (equal to an empty id) differs.
INSTANTIATE_TEST_SUITE_P(Table, Installation,
                         ::testing::Values(InstallCase{Id::Present, UserCopy::Equal, false},
                                           InstallCase{Id::Present, UserCopy::Different, true},
                                           InstallCase{Id::Present, UserCopy::Missing, true},
                                           InstallCase{Id::Missing, UserCopy::Equal, true},
                                           InstallCase{Id::Missing, UserCopy::Different, true},
                                           InstallCase{Id::Missing, UserCopy::Missing, true},
                                           InstallCase{Id::Unwritable, UserCopy::Equal, false},
                                           InstallCase{Id::Unwritable, UserCopy::Different, false},
                                           InstallCase{Id::Unwritable, UserCopy::Missing, false}));

TEST(InstallationLinks, LinksAreRemovedAsLinksAndLinkedFoldersLeftAlone)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path data = root / "data";
    const fs::path marker = root / "marker";
    Touch(marker / "keep.txt");
    Touch(root / "elsewhere/LocalSettings.xml");
    fs::create_directories(data);
    fs::create_directory_symlink(marker, data / "logs");
    fs::create_directory_symlink(root / "elsewhere", data / "LocalSettings");

    TableStore store;
    store.installation = QStringLiteral("{NEW}");
    EXPECT_TRUE(InstallationPrep::Run(store, data).deleted);
    // Plain exists follows a link, so it would describe the target; symlink_status looks at the
    // link itself and shows whether it is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "logs")));
    EXPECT_TRUE(fs::exists(marker / "keep.txt"));
    // In a real LocalSettings folder this file would be deleted. Here the folder is a link, so the
    // file behind it must stay.
    EXPECT_TRUE(fs::exists(root / "elsewhere/LocalSettings.xml"));

    // A data folder that is itself a link, or relative, is not the user's own.
    fs::create_directory_symlink(data, root / "linked");
    // The run above removed the link at data/logs, so this makes a real folder there. With the
    // link still in place, x.txt would land in marker.
    Touch(data / "logs/x.txt");
    // The first run left {NEW} as the user's copy. An id that differs has to be set again, or the
    // files would be kept for that reason and the test would say nothing about the folder. It is
    // set before each call for the same reason.
    store.user = QStringLiteral("{OLD}");
    EXPECT_FALSE(InstallationPrep::Run(store, root / "linked").deleted);
    store.user = QStringLiteral("{OLD}");
    EXPECT_FALSE(InstallationPrep::Run(store, "data").deleted);
    EXPECT_TRUE(fs::exists(data / "logs/x.txt"));
}

// Installations made as the build and the install rules make them (the id written by the build's
// tool), started in turn by one user: a new one starts with default settings and empty logs,
// the same one again keeps them.
TEST(InstallationsInTurn, ANewInstallationStartsCleanAndTheSameOneKeepsTheUsersFiles)
{
    shelltest::ShellTestEnv env;
    const fs::path data = env.Path("data");
    const auto make = [&](const std::string& folder) {
        const fs::path values = env.Path(folder) / "Lumerin.ini";
        fs::create_directories(values.parent_path());
        const testcommon::ProgramRun run = testcommon::RunProgram({INSTALLATION_ID_TOOL, values.string()});
        EXPECT_EQ(run.status, 0) << run.errors;
        return values;
    };
    // Starts the installation on a user who has used the console: settings and logs exist.
    const auto start = [&](const fs::path& values) {
        // The files are put back before each run, so a later check on them shows what this run did
        // and not an earlier one.
        Touch(data / "logs/QVConsole.txt");
        Touch(data / "LocalSettings/LocalSettings.xml");
        // The variable selects the installation, so it has to be set before the store reads
        // anything.
        qputenv("LUMERIN_INSTALLATION_INI", values.c_str());
        RegistryInstallationIdStore store;
        return InstallationPrep::Run(store, data);
    };
    const fs::path first = make("first");
    const fs::path second = make("second");
    // Built while the variable still names another ini file, so the ids read below come from the
    // first installation only if the store looks the variable up at each read.
    RegistryInstallationIdStore ids;
    qputenv("LUMERIN_INSTALLATION_INI", first.c_str());
    const std::optional<QString> firstId = ids.ReadInstallationId();
    ASSERT_TRUE(firstId && !firstId->isEmpty());
    // Runs the tool a second time on an ini file that already holds an id.
    make("first");
    EXPECT_EQ(ids.ReadInstallationId(), firstId) << "a made installation keeps its id";

    EXPECT_TRUE(start(first).deleted) << "the user's first start of it";
    const InstallationResult again = start(first);
    EXPECT_FALSE(again.deleted);
    EXPECT_EQ(again.installationId, *firstId);
    EXPECT_TRUE(fs::exists(data / "LocalSettings/LocalSettings.xml"));

    const InstallationResult other = start(second);
    EXPECT_TRUE(other.deleted);
    EXPECT_NE(other.installationId, *firstId);
    EXPECT_FALSE(fs::exists(data / "logs"));
    EXPECT_FALSE(fs::exists(data / "LocalSettings/LocalSettings.xml"));
    EXPECT_FALSE(start(second).deleted);
    // One id is remembered per user, that of the last start. The starts first, first, second,
    // second, first therefore give deleted as true, false, true, false, true.
    EXPECT_TRUE(start(first).deleted) << "back to the first: new to this user again";
}

}  // namespace
