#include "common/TestRun.h"

#include "common/ProgramRun.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testcommon {

namespace {

constexpr char kFoldersVariable[] = "LUMERIN_TEST_PROGRAM_FOLDERS";

// The build folder: test programs live in its bin/ folder.
fs::path BuildFolder()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return fs::temp_directory_path();
    return program.parent_path().parent_path();
}

}  // namespace

ProgramFolders::ProgramFolders()
{
    // A test program that runs itself (or another) as a child has made the folders already, and
    // may have pointed one of them elsewhere on purpose.
    if (std::getenv(kFoldersVariable) != nullptr)
        return;
    const std::string name = fs::read_symlink("/proc/self/exe").filename().string();
    m_root = BuildFolder() / "test-homes" / (name + "." + std::to_string(::getpid()));
    fs::remove_all(m_root);
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {{"HOME", "home"},          {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
                   {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "runtime"}, {"TMPDIR", "tmp"}};
    for (const auto& entry : folders) {
        const fs::path folder = m_root / entry.folder;
        fs::create_directories(folder);
        ::setenv(entry.variable, folder.c_str(), 1);
    }
    ::setenv(kFoldersVariable, m_root.c_str(), 1);
    // Qt and the named events want a runtime folder only its owner reaches.
    fs::permissions(m_root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
}

ProgramFolders::~ProgramFolders()
{
    if (m_root.empty())
        return;
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

int RunAllTestsReportingSkips()
{
    const int status = RUN_ALL_TESTS();
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (status != 0 || unit.skipped_test_count() == 0)
        return status;
    std::printf("%d of %d tests skipped (see [  SKIPPED ] above for why)\n", unit.skipped_test_count(),
                unit.test_to_run_count());
    return kSkippedExit;
}

bool ToolsRequired()
{
    const char* value = std::getenv("LUMERIN_TESTS_REQUIRE_TOOLS");
    return value != nullptr && std::string(value) == "1";
}

std::string MissingTools(std::initializer_list<const char*> programs)
{
    std::string missing;
    for (const char* program : programs) {
        if (ToolPresent(program))
            continue;
        missing += missing.empty() ? "" : ", ";
        missing += program;
    }
    return missing.empty() ? missing : "not installed: " + missing;
}

void NoteKernelSkip(const std::string& reason)
{
    const char* file = std::getenv("LUMERIN_TESTS_KERNEL_SKIPS");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (file == nullptr || *file == '\0' || test == nullptr)
        return;
    std::error_code error;
    const std::string program = fs::read_symlink("/proc/self/exe", error).filename().string();
    const std::string line =
        program + ": " + test->test_suite_name() + "." + test->name() + ": " + reason + "\n";
    // One write on a file opened for appending: programs running side by side never split a line.
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "cannot note a kernel skip in %s\n", file);
        return;
    }
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        std::fprintf(stderr, "cannot note a kernel skip in %s\n", file);
    ::close(fd);
}

}  // namespace testcommon
