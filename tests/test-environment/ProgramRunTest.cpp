// The runner of outside programs that the tests share (common/ProgramRun.h, RunningProgram.h):
// arguments reach the program as they stand, its output and errors stay apart, and a program
// that hangs, or leaves something running that holds its output, never holds the test up.

#include "common/ProgramRun.h"
#include "common/ProgramSpawn.h"
#include "common/RunningProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testcommon::ProgramRun;
using testcommon::RunProgram;

// The process whose number the text holds has ended, waiting up to the time given.
bool Ended(const std::string& pidText, std::chrono::milliseconds timeout)
{
    return testcommon::ProcessEnds(std::stoi(pidText), timeout);
}

std::string TextOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ProgramRun, ArgumentsInputOutputErrorsAndStatus)
{
    // No shell between the test and the program: quotes, spaces, $ and empty arguments arrive whole.
    const ProgramRun printed = RunProgram({"printf", "%s|", "a b", "'quoted'", "$HOME", "", "*"});
    EXPECT_TRUE(printed.started);
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.output, "a b|'quoted'|$HOME||*|");

    const ProgramRun piped =
        RunProgram({"sh", "-c", "cat; echo to errors >&2; exit 3"}, {.input = std::string("in\0put\n", 7)});
    EXPECT_EQ(piped.status, 3);
    EXPECT_EQ(piped.output, std::string("in\0put\n", 7));
    EXPECT_EQ(piped.errors, "to errors\n");

    // More than a pipe holds by default, read while the program writes both streams.
    const std::string large(200000, 'x');
    const ProgramRun both = RunProgram({"sh", "-c", "cat; head -c 100000 /dev/zero >&2"}, {.input = large});
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.output, large);
    EXPECT_EQ(both.errors.size(), 100000u);

    const ProgramRun missing = RunProgram({"no-such-program-of-the-tests"});
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.status, -1);
    EXPECT_FALSE(testcommon::ToolPresent("no-such-program-of-the-tests"));
    EXPECT_TRUE(testcommon::ToolPresent("sh"));
}

TEST(ProgramRun, EnvironmentChangesSetAndRemoveNames)
{
    const ProgramRun run = RunProgram({"env"}, {.environment = {"RUNNER_TEST_VALUE=a=b c", "HOME"}});
    const std::string lines = "\n" + run.output;
    EXPECT_NE(lines.find("\nRUNNER_TEST_VALUE=a=b c\n"), std::string::npos) << run.output;
    EXPECT_EQ(lines.find("\nHOME="), std::string::npos) << run.output;
    EXPECT_NE(lines.find("\nPATH="), std::string::npos) << run.output;
}

TEST(ProgramRun, AHungProgramIsKilledWithWhatItStarted)
{
    // It prints the number of what it started, then waits for ever.
    const ProgramRun hung = RunProgram({"sh", "-c", "sleep 600 & echo $!; wait"}, {.timeout = 300ms});
    EXPECT_TRUE(hung.started);
    EXPECT_TRUE(hung.timedOut);
    EXPECT_EQ(hung.status, -1);
    ASSERT_FALSE(hung.output.empty());
    EXPECT_TRUE(Ended(hung.output, 10s));

    // A program that ends while what it started still holds its output: its run ends with it.
    const ProgramRun left = RunProgram({"sh", "-c", "sleep 600 & echo $!"}, {.timeout = 60s});
    EXPECT_FALSE(left.timedOut);
    EXPECT_EQ(left.status, 0);
    ASSERT_FALSE(left.output.empty());
    EXPECT_TRUE(Ended(left.output, 10s));
}

TEST(RunningProgram, WritesIntoItsFilesAndIsStoppedOrWaitedFor)
{
    const fs::path folder = fs::temp_directory_path() / ("running-program-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    {
        testcommon::RunningProgram ends({"sh", "-c", "echo out; echo err >&2; exit 4"}, {}, folder / "out", folder / "err");
        ASSERT_TRUE(ends.started());
        EXPECT_EQ(ends.WaitEnded(30s), 4);
        EXPECT_EQ(TextOf(folder / "out"), "out\n");
        EXPECT_EQ(TextOf(folder / "err"), "err\n");

        testcommon::RunningProgram stays({"sleep", "600"});
        ASSERT_TRUE(stays.started());
        EXPECT_EQ(stays.WaitEnded(50ms), -1);  // still running
        EXPECT_EQ(stays.Stop(), -1);           // ended by the signal
        EXPECT_FALSE(stays.started());

        testcommon::RunningProgram stubborn({"sleep", "600"}, {.timeout = 100ms});
        EXPECT_EQ(stubborn.Stop(SIGCONT), -1);  // a signal it does not end on: killed at the timeout
    }
    fs::remove_all(folder);
}

}  // namespace
