// Children that crash with the handler installed: how they end, the report they leave and the
// message they write (a pipe stands in for stderr; no box is shown).
#include "diagnostics/BCrashDumper.h"
#include "diagnostics/CrashReport.h"
#include "support/ConsoleRegEntry.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// How the message of a crash by a null write ends.
constexpr char kSegv[] = "  Signal SIGSEGV (invalid memory access, 11).";

// The crashes, out of the sanitizers' reach so that the signal itself reaches the handler, and
// out of the optimiser's: it may not know the pointer or the divisor, or it would put a trap of
// its own (another signal) in place of the store and the division.
__attribute__((noinline, no_sanitize("address", "undefined"))) void CrashByNullWrite()
{
    // Both volatile: a plain store through an unknown pointer may still be dropped as dead.
    volatile int* volatile target = nullptr;
    *target = 1;
}

__attribute__((noinline, no_sanitize("undefined"))) int CrashByDivision(int divisor)
{
    volatile int dividend = 1000;
    volatile int unknown = divisor;
    // Kept, or the division goes with its unused result.
    volatile int quotient = dividend / unknown;
    return quotient;
}

__attribute__((noinline)) void CrashByException()
{
    throw std::runtime_error("boom");
}

// The test framework would catch it: a noexcept frame lets it reach std::terminate.
__attribute__((noinline)) void ThrowUncaught() noexcept
{
    CrashByException();
}

void CrashOnThread()
{
    std::thread thread(&CrashByNullWrite);
    thread.join();
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ChildEnd {
    int status = 0;
    pid_t pid = 0;
    std::string message;  // what the handler wrote to its sink
};

// Runs `body` in a forked child whose handler writes its message into a pipe.
ChildEnd RunChild(const std::function<void()>& body)
{
    int sink[2];
    EXPECT_EQ(pipe(sink), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(sink[0]);
        BCrashDumper::SetMessageSink(sink[1]);
        body();
        _exit(0);
    }
    close(sink[1]);
    ChildEnd end;
    end.pid = pid;
    char block[512];
    for (ssize_t count; (count = read(sink[0], block, sizeof block)) > 0;) {
        end.message.append(block, static_cast<std::size_t>(count));
    }
    close(sink[0]);
    waitpid(pid, &end.status, 0);
    return end;
}

class CrashHandler : public ::testing::Test {
protected:
    fs::path Folder() const { return fs::path(m_dir.path().toStdString()); }
    fs::path Logs() const { return Folder() / "logs"; }
    fs::path Report() const { return Logs() / "Lumerin.dmp"; }

    // The handler as the program installs it, reporting to logs/Lumerin.dmp.
    void Install() const
    {
        static BCrashDumper dumper("Lumerin");
        BCrashDumper::SetMessageProgram("");
        BCrashDumper::SetReportPath(Report());
    }

    QTemporaryDir m_dir;
};

// Module-relative addresses of the report's frames in this test program, resolved by addr2line.
std::string ResolveFrames(const std::string& report)
{
    char self[4096] = {};
    EXPECT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string frames = report.substr(report.find("Frames:\n"), report.find("Memory map:\n") - report.find("Frames:\n"));
    unsigned long long base = 0;
    std::istringstream maps(report.substr(report.find("Memory map:\n") + 12));
    for (std::string line; std::getline(maps, line);) {
        unsigned long long start = 0, end = 0, offset = 0;
        char path[4096] = {};
        if (std::sscanf(line.c_str(), "%llx-%llx %*s %llx %*s %*s %4095s", &start, &end, &offset, path) == 4 &&
            std::strcmp(path, self) == 0 && offset == 0) {
            base = start;
            break;
        }
    }
    EXPECT_NE(base, 0u) << "no mapping of " << self;
    std::string command = std::string("addr2line -f -C -e ") + self;
    std::istringstream lines(frames);
    for (std::string line; std::getline(lines, line);) {
        const auto open = line.rfind("[0x");
        if (open == std::string::npos) {
            continue;
        }
        const unsigned long long address = std::stoull(line.substr(open + 1), nullptr, 16);
        if (address > base) {
            // A caller's frame holds the return address, which lies past the call and, after a
            // call that never returns, past the end of the calling function: look one byte back.
            char relative[32];
            std::snprintf(relative, sizeof relative, " 0x%llx", address - base - 1);
            command += relative;
        }
    }
    std::string resolved;
    if (FILE* out = popen(command.c_str(), "r")) {
        char block[512];
        for (std::size_t count; (count = std::fread(block, 1, sizeof block, out)) > 0;) {
            resolved.append(block, count);
        }
        pclose(out);
    }
    return resolved;
}

TEST_F(CrashHandler, EachCrashEndsByItsSignalAndLeavesAReport)
{
    fs::create_directory(Logs());
    const struct {
        const char* name;
        std::function<void()> crash;
        int signal;
        const char* function;  // a frame addr2line must find
        const char* cause;     // the message's end
    } cases[] = {
        {"null write", &CrashByNullWrite, SIGSEGV, "CrashByNullWrite", "  Signal SIGSEGV (invalid memory access, 11)."},
        {"abort", [] { std::abort(); }, SIGABRT, "EachCrashEndsByItsSignalAndLeavesAReport",
         "  Signal SIGABRT (aborted, 6)."},
        // clang unwinds to the noexcept frame before it terminates, g++ does not: the noexcept frame
        // is on the stack under both.
        {"exception", &ThrowUncaught, SIGABRT, "ThrowUncaught", "  Uncaught exception: std::runtime_error: boom."},
        {"division", [] { CrashByDivision(0); }, SIGFPE, "CrashByDivision", "  Signal SIGFPE (arithmetic error, 8)."},
        {"thread", &CrashOnThread, SIGSEGV, "CrashByNullWrite", "  Signal SIGSEGV (invalid memory access, 11)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Report());
        const ChildEnd end = RunChild([&] {
            Install();
            c.crash();
        });
        ASSERT_TRUE(WIFSIGNALED(end.status));
        EXPECT_EQ(WTERMSIG(end.status), c.signal);
        EXPECT_EQ(end.message, "Lumerin: An unhandled exception occurred in the application.  A diagnostic dump file "
                               "was saved to '" + Report().string() + "'." + c.cause + "\n");

        const std::string report = ReadFile(Report());
        EXPECT_EQ(report.rfind(CrashReport::kMarker, 0), 0u);
        EXPECT_NE(report.find("Process: " + std::to_string(end.pid) + "\n"), std::string::npos);
        EXPECT_NE(report.find(std::string(" ") + CrashReport::SignalName(c.signal) + "\n"), std::string::npos);
        EXPECT_NE(report.find("\n  rip 0x"), std::string::npos);
        EXPECT_NE(report.find("Fault address: 0x"), std::string::npos);
        if (c.signal == SIGSEGV) {
            EXPECT_NE(report.find("Fault address: 0x0\n"), std::string::npos);
        }
        const bool exception = std::strcmp(c.name, "exception") == 0;
        const std::string resolved = ResolveFrames(report);
        // clang's terminate stub, which its landing pads call, carries no unwind information in
        // an optimised build: the backtrace ends there, above the noexcept frame.
        const bool endsInClangStub = exception && resolved.find("__clang_call_terminate") != std::string::npos &&
                                     resolved.find(c.function) == std::string::npos;
        EXPECT_TRUE(resolved.find(c.function) != std::string::npos || endsInClangStub) << report;
        EXPECT_EQ(report.find("Exception: std::runtime_error: boom\n") != std::string::npos, exception);

        struct stat status {};
        ASSERT_EQ(stat(Report().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
}

TEST_F(CrashHandler, KeepsNoMemoryContents)
{
    fs::create_directory(Logs());
    constexpr char kSecret[] = "k7Qz2WmX9pLr4TvB8nYc3HsJ6dFg1AeU";
    const ChildEnd end = RunChild([&] {
        Install();
        std::vector<char> held(kSecret, kSecret + 32);
        volatile char* keep = held.data();
        (void)keep;
        CrashByNullWrite();
    });
    ASSERT_TRUE(WIFSIGNALED(end.status));
    const std::string report = ReadFile(Report());
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.find(std::string(kSecret, 32)), std::string::npos);
}

TEST_F(CrashHandler, AReportPathThatCannotBeWrittenThroughGivesTheErrorText)
{
    const std::string failed = "Lumerin: An unhandled exception occurred in the application.  Failed to create dump file '";
    // No logs folder: it is not created.
    ChildEnd end = RunChild([&] {
        Install();
        CrashByNullWrite();
    });
    EXPECT_EQ(end.message, failed + Report().string() + "' (error " + std::to_string(ENOENT) + ")" + kSegv + "\n");
    EXPECT_FALSE(fs::exists(Logs()));

    // A link at the report's name, or an earlier report that others may read: the report is a
    // new file of its own, readable by its owner alone, and the file the link names stays as it was.
    fs::create_directory(Logs());
    const fs::path target = Folder() / "settings.ini";
    std::ofstream(target) << "kept";
    fs::create_symlink(target, Report());
    end = RunChild([&] {
        Install();
        CrashByNullWrite();
    });
    EXPECT_TRUE(WIFSIGNALED(end.status));
    EXPECT_EQ(ReadFile(target), "kept");
    EXPECT_FALSE(fs::is_symlink(Report()));
    EXPECT_EQ(ReadFile(Report()).rfind(CrashReport::kMarker, 0), 0u);
    fs::remove(Report());
    std::ofstream(Report()) << "earlier";
    fs::permissions(Report(), fs::perms::all);
    end = RunChild([&] {
        Install();
        CrashByNullWrite();
    });
    EXPECT_EQ(ReadFile(Report()).rfind(CrashReport::kMarker, 0), 0u);
    struct stat status {};
    ASSERT_EQ(stat(Report().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(CrashHandler, BeforeStartUpTheTemporaryReportMustBeNew)
{
    const std::string tmp = Folder().string();
    // The child plants a file at its own fallback name before installing.
    const ChildEnd planted = RunChild([&] {
        setenv("TMPDIR", tmp.c_str(), 1);
        const fs::path name = Folder() / ("Lumerin-" + std::to_string(getuid()) + "-" + std::to_string(getpid()) + ".dmp");
        std::ofstream(name) << "planted";
        static BCrashDumper dumper("Lumerin");
        BCrashDumper::SetMessageProgram("");
        CrashByNullWrite();
    });
    const fs::path plantedName = Folder() / ("Lumerin-" + std::to_string(getuid()) + "-" + std::to_string(planted.pid) + ".dmp");
    EXPECT_EQ(ReadFile(plantedName), "planted");
    EXPECT_NE(planted.message.find("Failed to create dump file '" + plantedName.string() + "' (error " +
                                   std::to_string(EEXIST) + ")"),
              std::string::npos);
    // The caption is still the program's name.
    EXPECT_EQ(planted.message.rfind("Lumerin: ", 0), 0u);

    const ChildEnd fresh = RunChild([&] {
        setenv("TMPDIR", tmp.c_str(), 1);
        static BCrashDumper dumper("Lumerin");
        BCrashDumper::SetMessageProgram("");
        BCrashDumper::SetCaption(QStringLiteral("Console"));
        CrashByNullWrite();
    });
    const fs::path freshName = Folder() / ("Lumerin-" + std::to_string(getuid()) + "-" + std::to_string(fresh.pid) + ".dmp");
    EXPECT_EQ(fresh.message, "Console: An unhandled exception occurred in the application.  A diagnostic dump file "
                             "was saved to '" + freshName.string() + "'." + kSegv + "\n");
    EXPECT_EQ(ReadFile(freshName).rfind(CrashReport::kMarker, 0), 0u);
}

TEST_F(CrashHandler, OnlyTheFullMemoryFlagAllowsACore)
{
    const std::string config = Folder().string();
    const struct {
        const char* name;
        std::function<void()> write;
        bool core;
    } cases[] = {
        {"absent", [] {}, false},
        {"0x40", [] { BConsoleRegEntry_CU().SetDWord(regvalue::kMiniDumpFlags, 0x40); }, false},
        {"2", [] { BConsoleRegEntry_CU().SetDWord(regvalue::kMiniDumpFlags, 2); }, true},
        {"abc", [] { BConsoleRegEntry_CU().SetString(regvalue::kMiniDumpFlags, QStringLiteral("abc")); }, false},
    };
    rlimit hard{};
    getrlimit(RLIMIT_CORE, &hard);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Folder() / "Lumerin");
        int sink[2];
        ASSERT_EQ(pipe(sink), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            c.write();
            static BCrashDumper dumper("Lumerin");
            BCrashDumper::SetDumpFlags(BCrashDumper::ReadDumpFlags());
            rlimit limit{};
            getrlimit(RLIMIT_CORE, &limit);
            const char verdict = limit.rlim_cur == 0 ? '0' : (limit.rlim_cur == limit.rlim_max ? 'M' : '?');
            (void)!write(sink[1], &verdict, 1);
            _exit(0);
        }
        close(sink[1]);
        char verdict = 0;
        EXPECT_EQ(read(sink[0], &verdict, 1), 1);
        close(sink[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_EQ(verdict, c.core ? 'M' : '0');
    }
}

}  // namespace
