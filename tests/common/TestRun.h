#pragma once
// What every test program does around its tests: it runs in folders of its own, and a run whose
// tests were skipped says so instead of passing.
//
// CTest runs each GoogleTest suite as one test, so a suite whose cases skipped would read
// "Passed". A program that skipped a case and failed none exits with kSkippedExit, which CTest
// reports as skipped, listing it in its summary; GoogleTest's own output names each skipped case
// with its reason.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace testcommon {

// The exit code CTest counts as skipped (SKIP_RETURN_CODE of every suite).
constexpr int kSkippedExit = 77;

// A home, configuration, data, cache, runtime and temporary folder made for this process under
// the build folder, named by the environment from construction on and removed with all their
// contents at destruction. Made before anything reads the environment (QApplication, the
// console's registry), so that no test reads or writes the user's own files, however it is run.
// A child process of a test program keeps the folders its parent gave it.
class ProgramFolders {
public:
    ProgramFolders();
    ~ProgramFolders();
    ProgramFolders(const ProgramFolders&) = delete;
    ProgramFolders& operator=(const ProgramFolders&) = delete;

    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

// RUN_ALL_TESTS, with kSkippedExit for a run that skipped a case and failed none.
int RunAllTestsReportingSkips();

// The test command and CI set LUMERIN_TESTS_REQUIRE_TOOLS=1: there a tool or locale a test needs
// is installed by the command itself, so its absence is a failure, not a skip.
bool ToolsRequired();

// Empty when every program is on the PATH; otherwise a sentence naming the missing ones.
std::string MissingTools(std::initializer_list<const char*> programs);

// Adds "program: Suite.Case: reason" to the file LUMERIN_TESTS_KERNEL_SKIPS names, where the
// test command lists the tests this machine's kernel could not run.
void NoteKernelSkip(const std::string& reason);

}  // namespace testcommon

// Ends the test when what it needs is missing: a failure where tools are required, a skip
// with the reason elsewhere. For use in a test body or a fixture's SetUp.
#define TESTS_REQUIRE(condition, reason)                                                   \
    if (!(condition)) {                                                                    \
        if (::testcommon::ToolsRequired())                                                 \
            FAIL() << (reason) << " (the test command installs it)";                      \
        else                                                                               \
            GTEST_SKIP() << (reason);                                                      \
    }

#define TESTS_REQUIRE_TOOLS(...) \
    TESTS_REQUIRE(::testcommon::MissingTools({__VA_ARGS__}).empty(), ::testcommon::MissingTools({__VA_ARGS__}))

// Ends the test with a skip when this machine's kernel lacks a feature it needs (a namespace, a
// private mount): no package installs that, so the skip holds under the test command too, which
// lists it.
#define TESTS_REQUIRE_KERNEL(condition, reason)                                            \
    if (!(condition)) {                                                                    \
        ::testcommon::NoteKernelSkip(reason);                                              \
        GTEST_SKIP() << "this kernel lacks it: " << (reason);                              \
    }
