// What every test program does around its tests (common/TestRun.h): a missing tool is a skip
// with its reason, or a failure naming it where tools are required, and a program run from the
// build folder keeps to folders of its own, which it removes at its end.

#include "common/ProgramRun.h"
#include "common/TestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Self()
{
    return fs::read_symlink("/proc/self/exe").string();
}

std::vector<std::string> ListOf(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Children of the cases below.
TEST(TestRunChild, DISABLED_NeedsAMissingTool)
{
    TESTS_REQUIRE_TOOLS("sh", "no-such-tool-of-the-tests");
    ADD_FAILURE() << "ran without its tool";
}

TEST(TestRunChild, DISABLED_WritesToItsHomeAndFolders)
{
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"}) {
        const char* folder = std::getenv(variable);
        ASSERT_NE(folder, nullptr) << variable;
        std::ofstream(fs::path(folder) / "written") << variable;
    }
    std::printf("FOLDERS=%s\n", std::getenv("LUMERIN_TEST_PROGRAM_FOLDERS"));
}

TEST(TestRun, AMissingToolIsASkipOrAFailureThatNamesIt)
{
    const std::vector<std::string> child = {Self(), "--gtest_also_run_disabled_tests",
                                            "--gtest_filter=TestRunChild.DISABLED_NeedsAMissingTool"};
    const testcommon::ProgramRun skipped = testcommon::RunProgram(child, {.environment = {"LUMERIN_TESTS_REQUIRE_TOOLS"}});
    EXPECT_EQ(skipped.status, testcommon::kSkippedExit) << skipped.output;
    EXPECT_NE(skipped.output.find("not installed: no-such-tool-of-the-tests"), std::string::npos) << skipped.output;
    EXPECT_NE(skipped.output.find("1 of 1 tests skipped"), std::string::npos) << skipped.output;

    const testcommon::ProgramRun failed =
        testcommon::RunProgram(child, {.environment = {"LUMERIN_TESTS_REQUIRE_TOOLS=1"}});
    EXPECT_EQ(failed.status, 1) << failed.output;
    EXPECT_NE(failed.output.find("not installed: no-such-tool-of-the-tests (the test command installs it)"),
              std::string::npos)
        << failed.output;
}

TEST(TestRun, AProgramRunByHandLeavesTheUsersFoldersAlone)
{
    // The "user's" folders: a program started as ctest starts it, with no folders of a test parent.
    const fs::path user = fs::path(std::getenv("TMPDIR")) / "user";
    for (const char* folder : {"home", "config", "data", "cache", "tmp"})
        fs::create_directories(user / folder);
    std::ofstream(user / "config" / "own-settings.ini") << "[Lumerin]\nSkipSplash=1\n";
    const std::vector<std::string> before = ListOf(user);

    const testcommon::ProgramRun run = testcommon::RunProgram(
        {Self(), "--gtest_also_run_disabled_tests", "--gtest_filter=TestRunChild.DISABLED_WritesToItsHomeAndFolders"},
        {.environment = {"LUMERIN_TEST_PROGRAM_FOLDERS", "HOME=" + (user / "home").string(),
                         "XDG_CONFIG_HOME=" + (user / "config").string(), "XDG_DATA_HOME=" + (user / "data").string(),
                         "XDG_CACHE_HOME=" + (user / "cache").string(), "TMPDIR=" + (user / "tmp").string()}});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(ListOf(user), before);
    const std::size_t at = run.output.find("FOLDERS=");
    ASSERT_NE(at, std::string::npos) << run.output;
    const fs::path theirs = run.output.substr(at + 8, run.output.find('\n', at) - at - 8);
    EXPECT_EQ(theirs.parent_path().filename(), "test-homes");
    EXPECT_FALSE(fs::exists(theirs)) << theirs;
}

}  // namespace
