#include "support/AppPaths.h"

#include "common/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(AppPaths, FoldersDeriveFromProgramAndDataFolders)
{
    const AppPaths paths = AppPaths::ForFolders("/opt/lumerin", "/home/u/.local/share/Lumerin");
    EXPECT_EQ(paths.ProgramFolder(), "/opt/lumerin");
    EXPECT_EQ(paths.LogsFolder(), "/home/u/.local/share/Lumerin/logs");
    EXPECT_EQ(paths.LocalSettingsFolder(), "/home/u/.local/share/Lumerin/LocalSettings");
    EXPECT_EQ(paths.DefinitionsFolder(), "/opt/lumerin/rfDefinitions");
}

TEST(AppPaths, RunningProgramUsesItsOwnWritableFolder)
{
    const auto paths = AppPaths::ForRunningProgram();
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->ProgramFolder(), fs::read_symlink("/proc/self/exe").parent_path());
    EXPECT_EQ(paths->DataFolder(), paths->ProgramFolder());
}

// Run by the test below in a child process: prints the child's temporary folder.
// Run only as the child of TempFolderIsPrivateAndRemovedAtExit.
TEST(AppPaths, DISABLED_PrintTempFolderForParent)
{
    std::cout << "TEMP=" << AppPaths::ForFolders("/", "/").TempFolder().string() << std::endl;
}

TEST(AppPaths, TempFolderIsPrivateAndRemovedAtExit)
{
    const fs::path& temp = AppPaths::ForFolders("/", "/").TempFolder();
    ASSERT_FALSE(temp.empty());
    struct stat info{};
    ASSERT_EQ(::stat(temp.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(AppPaths::ForFolders("/a", "/b").TempFolder(), temp);  // one per process

    // A forked child that exits leaves its parent's folder alone.
    const pid_t child = ::fork();
    if (child == 0) {
        std::exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(fs::is_directory(temp));

    // Another process gets its own folder, and removes it (with contents) when it ends.
    const testcommon::ProgramRun other =
        testcommon::RunProgram({fs::read_symlink("/proc/self/exe").string(), "--gtest_also_run_disabled_tests",
                                "--gtest_filter=AppPaths.DISABLED_PrintTempFolderForParent"});
    ASSERT_EQ(other.status, 0) << other.errors;
    const std::size_t at = other.output.find("TEMP=");
    ASSERT_NE(at, std::string::npos) << other.output;
    const fs::path theirs = other.output.substr(at + 5, other.output.find('\n', at) - at - 5);
    EXPECT_FALSE(theirs.empty());
    EXPECT_NE(theirs, temp);
    EXPECT_FALSE(fs::exists(theirs));
}

// Run only as the child of AKilledConsolesTempFolderIsRemovedAndALivingOnesIsNot: prints its
// temporary folder and is killed before it can remove it.
TEST(AppPaths, DISABLED_PrintTempFolderAndDie)
{
    std::cout << "TEMP=" << AppPaths::ForFolders("/", "/").TempFolder().string() << std::endl;
    std::raise(SIGKILL);
}

TEST(AppPaths, AKilledConsolesTempFolderIsRemovedAndALivingOnesIsNot)
{
    const fs::path& own = AppPaths::ForFolders("/", "/").TempFolder();
    ASSERT_FALSE(own.empty());
    const testcommon::ProgramRun killed =
        testcommon::RunProgram({fs::read_symlink("/proc/self/exe").string(), "--gtest_also_run_disabled_tests",
                                "--gtest_filter=AppPaths.DISABLED_PrintTempFolderAndDie"});
    ASSERT_TRUE(killed.started);
    EXPECT_EQ(killed.status, -1);  // killed
    const std::size_t at = killed.output.find("TEMP=");
    ASSERT_NE(at, std::string::npos) << killed.output;
    const fs::path theirs = killed.output.substr(at + 5, killed.output.find('\n', at) - at - 5);
    ASSERT_TRUE(fs::is_directory(theirs)) << theirs;

    const std::vector<fs::path> removed = AppPaths::RemoveAbandonedTempFolders();
    EXPECT_NE(std::find(removed.begin(), removed.end(), theirs), removed.end()) << theirs;
    EXPECT_FALSE(fs::exists(theirs));
    // This process's folder, in use, stays.
    EXPECT_EQ(std::find(removed.begin(), removed.end(), own), removed.end());
    EXPECT_TRUE(fs::is_directory(own));
}

}  // namespace
