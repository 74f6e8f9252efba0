/*
 * Gathers what a crash report needs in one static CrashState, then installs TopLevelFilter for the
 * signals in kFatalSignals. An uncaught exception passes through OnTerminate, which stores its
 * text and aborts, so it reaches the same handler as SIGABRT. The handler writes the report file,
 * composes the message, sends it to the message sink and has a child process show it in a box
 * before the signal ends the process. The constructor fills in defaults; the setters called after
 * it replace single values in the shared state.
 */
#include "diagnostics/BCrashDumper.h"

#include "app/ProgramStrings.h"
#include "diagnostics/CrashMessage.h"
#include "diagnostics/CrashReport.h"
#include "support/ConsoleRegEntry.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <exception>

extern char** environ;

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kAlternateStackSize = 64 * 1024;
constexpr std::size_t kPathCapacity = 4096;
constexpr std::size_t kTextCapacity = 512;

// Fixed buffers filled ahead of a crash: the handler cannot rely on the heap, which the crash may
// have left locked or damaged.
struct CrashState {
    bool installed = false;
    bool fallbackPath = true;  // the temporary file must be new
    char name[kTextCapacity] = {};
    char version[kTextCapacity] = {};
    char caption[kTextCapacity] = {};
    char reportPath[kPathCapacity] = {};
    char program[kPathCapacity] = {};
    int messageSink = STDERR_FILENO;
    char exception[CrashReport::kExceptionCapacity] = {};
    SignalSafeText report;
    SignalSafeText message;
};

CrashState g_crash;
alignas(16) std::array<char, kAlternateStackSize> g_alternateStack;

void CopyUtf8(char* target, std::size_t capacity, const QString& text)
{
    SignalSafeCopy(target, capacity, text.toUtf8().constData());
}

// Keeps the exception's type and text for the report, then aborts into the handler.
[[noreturn]] void OnTerminate()
{
    SignalSafeText text;
    // The type is null when terminate was called without an exception in flight; the stored text
    // then stays empty.
    if (const std::type_info* type = abi::__cxa_current_exception_type()) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        text.Append(status == 0 && demangled != nullptr ? demangled : type->name());
        std::free(demangled);
        // Rethrowing is the way to reach what() from here. An exception not derived from
        // std::exception is reported by its type name alone.
        try {
            std::rethrow_exception(std::current_exception());
        } catch (const std::exception& error) {
            text.Append(": ").Append(error.what());
        } catch (...) {
        }
    }
    SignalSafeCopy(g_crash.exception, sizeof g_crash.exception, text.Data());
    std::abort();
}

// The box, from the program run again; waits for the user's OK.
void ShowMessageBox(const char* caption, const char* text)
{
    if (g_crash.program[0] == '\0') {
        return;
    }
    // _Fork skips the pthread_atfork handlers that fork would run; they may take locks the crashed
    // thread already holds.
    const pid_t child = _Fork();
    if (child == 0) {
        char* arguments[] = {g_crash.program, const_cast<char*>(CrashMessageBox::kOption), const_cast<char*>(caption),
                             const_cast<char*>(text), nullptr};
        execve(g_crash.program, arguments, environ);
        // Reached only when execve failed. _exit leaves out the exit handlers and stream flushing,
        // which belong to the parent.
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

void SetCoreLimit(std::uint32_t flags)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_CORE, &limit) != 0) {
        return;
    }
    // Only the soft limit changes, so a later call can raise it again up to the hard one. Flags
    // 0x40 have bit 0x2 clear and give 0; 0x42 gives rlim_max.
    limit.rlim_cur = (flags & BCrashDumper::kFullMemory) != 0 ? limit.rlim_max : 0;
    setrlimit(RLIMIT_CORE, &limit);
}

}  // namespace

BCrashDumper::BCrashDumper(const char* name)
{
    SignalSafeCopy(g_crash.name, sizeof g_crash.name, name != nullptr ? name : "Application");
    CopyUtf8(g_crash.version, sizeof g_crash.version, ProgramStrings::Text(ProgramStrings::kFileVersionLine));
    // readlink writes no terminator, hence the byte kept free and the line below. On failure the
    // length is -1 and the path becomes empty, which makes ShowMessageBox return at once.
    const ssize_t length = readlink("/proc/self/exe", g_crash.program, sizeof g_crash.program - 1);
    g_crash.program[length > 0 ? length : 0] = '\0';

    // The fallback report: new, in the temporary folder, named for this user and process.
    const char* temporary = std::getenv("TMPDIR");
    SignalSafeText path;
    path.Append(temporary != nullptr && temporary[0] != '\0' ? temporary : "/tmp")
        .Append("/")
        .Append(g_crash.name)
        .Append("-")
        .AppendDecimal(getuid())
        .Append("-")
        .AppendDecimal(getpid())
        .Append(".dmp");
    SignalSafeCopy(g_crash.reportPath, sizeof g_crash.reportPath, path.Data());
    g_crash.fallbackPath = true;

    // backtrace loads its unwinder on first use, which must not happen inside the handler.
    void* frames[1];
    backtrace(frames, 1);

    stack_t stack{};
    stack.ss_sp = g_alternateStack.data();
    stack.ss_size = g_alternateStack.size();
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &BCrashDumper::TopLevelFilter;
    // SA_RESETHAND restores the default action on entry, so the raise at the end of TopLevelFilter
    // ends the process and does not run the handler again. SA_ONSTACK lets an overflow of this
    // thread's stack still be reported, as the handler then runs on the alternate one.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals) {
        sigaction(signal, &action, nullptr);
    }
    std::set_terminate(&OnTerminate);
    g_crash.installed = true;
}

void BCrashDumper::SetReportPath(const std::filesystem::path& path)
{
    SignalSafeCopy(g_crash.reportPath, sizeof g_crash.reportPath, path.c_str());
    // From now on the handler removes an existing file of this name first; the fallback path is
    // never unlinked.
    g_crash.fallbackPath = false;
}

void BCrashDumper::SetCaption(const QString& caption)
{
    CopyUtf8(g_crash.caption, sizeof g_crash.caption, caption);
}

void BCrashDumper::SetDumpFlags(std::uint32_t flags)
{
    // Without the constructor having run, the core limit stays as the process inherited it.
    if (g_crash.installed) {
        SetCoreLimit(flags);
    }
}

std::uint32_t BCrashDumper::ReadDumpFlags()
{
    std::uint32_t flags = regvalue::kDefaultMiniDumpFlags;
    BConsoleRegEntry_CU().GetDWord(regvalue::kMiniDumpFlags, flags);
    return flags;
}

void BCrashDumper::SetMessageSink(int fd)
{
    g_crash.messageSink = fd;
}

void BCrashDumper::SetMessageProgram(const char* path)
{
    SignalSafeCopy(g_crash.program, sizeof g_crash.program, path);
}

void BCrashDumper::TopLevelFilter(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    // The report is always a new file of this user's, readable by no one else: a report of an
    // earlier run under the console's own name goes first (a file someone else made there stays,
    // and then no report is written), and nothing is written through a link.
    if (!g_crash.fallbackPath) {
        unlink(g_crash.reportPath);
    }
    // O_EXCL makes the open fail if the name still exists after the unlink, and mode 0600 applies
    // from the file's creation.
    const int fd = open(g_crash.reportPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        ComposeCrashMessage(g_crash.message, CrashOutcome::FileNotCreated, g_crash.reportPath, errno, signal,
                            g_crash.exception);
    } else {
        CrashReport::Header header{g_crash.name, g_crash.version, g_crash.exception};
        const int error = CrashReport::Write(fd, g_crash.report, header, signal, info, static_cast<ucontext_t*>(context));
        ComposeCrashMessage(g_crash.message, error == 0 ? CrashOutcome::Saved : CrashOutcome::NotSaved,
                            g_crash.reportPath, error, signal, g_crash.exception);
        close(fd);
    }
    const char* caption = g_crash.caption[0] != '\0' ? g_crash.caption : g_crash.name;
    // The report is already written by now, so its buffer is used again for the line; the message
    // has its own buffer, which the box still needs.
    SignalSafeText& line = g_crash.report;
    line.Clear();
    line.Append(caption).Append(": ").Append(g_crash.message.Data()).Append("\n");
    SignalSafeWrite(g_crash.messageSink, line.Data(), line.Size());
    ShowMessageBox(caption, g_crash.message.Data());
    errno = savedErrno;
    // The handler was reset on entry: the signal's default action ends the process.
    raise(signal);
}
