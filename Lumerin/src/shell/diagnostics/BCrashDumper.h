#pragma once
// The crash handler: on a fatal signal or an uncaught exception, on any thread, it writes a text
// report (signal, registers, frames, the exception, the memory map for addr2line) and tells the
// user where it went, on stderr and in a box shown by the program run again. It keeps no memory
// contents: the process holds the protocol's signing key in the clear.
//
// Everything the handler needs waits in static buffers set here; the handler itself allocates
// nothing and calls only open, read, write, close, backtrace_symbols_fd, _Fork, execve, waitpid
// and raise. Construct it as the first statement of main.
#include <QString>

#include <csignal>
#include <cstdint>
#include <filesystem>

class BCrashDumper {
public:
    // Installs the handler for the program `name` ("Application" when null).
    explicit BCrashDumper(const char* name);
    BCrashDumper(const BCrashDumper&) = delete;
    BCrashDumper& operator=(const BCrashDumper&) = delete;

    // Where the report goes; until set, "<name>-<uid>-<pid>.dmp" in $TMPDIR or /tmp, made new.
    static void SetReportPath(const std::filesystem::path& path);
    // The box's caption; the program name while empty.
    static void SetCaption(const QString& caption);
    // Only the full-memory bit 0x2 allows a core file; otherwise the core limit is 0.
    static void SetDumpFlags(std::uint32_t flags);
    // The user's MiniDumpFlags, 0x40 when missing or not a number.
    static std::uint32_t ReadDumpFlags();
    // Where the message is written (stderr by default), and the program that shows its box
    // (this program by default; empty shows none).
    static void SetMessageSink(int fd);
    static void SetMessageProgram(const char* path);

    static constexpr std::uint32_t kFullMemory = 0x2;

    // The handler of the fatal signals.
    static void TopLevelFilter(int signal, siginfo_t* info, void* context);
};
