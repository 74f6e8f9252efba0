/*
 * Writes a crash report to an open descriptor in stages, composing its own lines in a buffer the
 * caller supplies. Write gathers the header and registers there and flushes them, has the frames
 * written straight to the descriptor, then adds the memory map. The buffer must be flushed before
 * each direct write, or the sections would land out of order. A failed flush ends the report and
 * its errno is returned.
 */
#include "diagnostics/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

constexpr int kMaxFrames = 64;

// Clears the buffer even when the write failed, so the next section starts empty.
int Flush(int fd, SignalSafeText& text)
{
    const int error = SignalSafeWrite(fd, text.Data(), text.Size());
    text.Clear();
    return error;
}

#if defined(__x86_64__)
struct Register {
    const char* name;
    int index;
};
// Pairs each printed name with its index into the context's gregs array; the report lists them in
// this order.
constexpr Register kRegisters[] = {
    {"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP}, {"rax", REG_RAX}, {"rbx", REG_RBX}, {"rcx", REG_RCX},
    {"rdx", REG_RDX}, {"rsi", REG_RSI}, {"rdi", REG_RDI}, {"r8", REG_R8},   {"r9", REG_R9},   {"r10", REG_R10},
    {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13}, {"r14", REG_R14}, {"r15", REG_R15}, {"eflags", REG_EFL},
};
#endif

void AppendRegisters(SignalSafeText& text, const ucontext_t* context)
{
    text.Append("Registers:\n");
#if defined(__x86_64__)
    // Without a context the heading stands alone.
    if (context == nullptr) {
        return;
    }
    for (const Register& reg : kRegisters) {
        text.Append("  ").Append(reg.name).Append(" ")
            .AppendHex(static_cast<std::uint64_t>(context->uc_mcontext.gregs[reg.index])).Append("\n");
    }
#else
    (void)context;
    text.Append("  (not recorded on this architecture)\n");
#endif
}

// Copies /proc/self/maps through the scratch buffer.
int CopyMaps(int fd, SignalSafeText& scratch)
{
    // A map that cannot be opened leaves a line in the report and does not by itself count as an
    // error.
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0) {
        scratch.Append("(maps not readable)\n");
        return Flush(fd, scratch);
    }
    char block[1024];
    int error = 0;
    // The blocks go from the stack straight to the descriptor, so the map's length is not bound by
    // the scratch buffer, which serves only the fallback line above. An interrupted read is
    // repeated.
    for (;;) {
        const ssize_t count = read(maps, block, sizeof block);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        error = SignalSafeWrite(fd, block, static_cast<std::size_t>(count));
        if (error != 0) {
            break;
        }
    }
    close(maps);
    return error;
}

}  // namespace

const char* CrashReport::SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// Traced for 0 seconds: day 719468 falls in era 4 as day 135080, which is year 369 of the era and
// day 306 of a year starting in March. Month index 10 is January, day 1, and the year is 369 +
// 1600 + 1 = 1970.
void CrashReport::AppendUtcTime(SignalSafeText& text, long long seconds)
{
    // Days to a civil date (proleptic Gregorian calendar), by era of 400 years.
    long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    // The division above rounds down, so this stays within 0 to 86399 before 1970 too: -1 second
    // is day -1, second 86399.
    const long long secondOfDay = seconds - days * 86400;
    // Moves day 0 to 1 March of year 0, which puts the leap day at the end of the counted year.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    // Takes out the leap days gone by, so that dividing by 365 gives a year from 0 to 399.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    const unsigned day = static_cast<unsigned>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const unsigned month = static_cast<unsigned>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February close the year that began in March, so they belong to the next calendar
    // year.
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    text.AppendDecimal(year).Append("-").AppendTwoDigits(month).Append("-").AppendTwoDigits(day).Append(" ");
    text.AppendTwoDigits(static_cast<unsigned>(secondOfDay / 3600)).Append(":");
    text.AppendTwoDigits(static_cast<unsigned>(secondOfDay / 60 % 60)).Append(":");
    text.AppendTwoDigits(static_cast<unsigned>(secondOfDay % 60)).Append(" UTC");
}

int CrashReport::Write(int fd, SignalSafeText& scratch, const Header& header, int signal, const siginfo_t* info,
                       const ucontext_t* context)
{
    scratch.Clear();
    scratch.Append(kMarker).Append("\n");
    scratch.Append("Program: ").Append(header.program).Append("\n");
    scratch.Append("Version: ").Append(header.version).Append("\n");
    scratch.Append("Process: ").AppendDecimal(getpid()).Append("\n");
    scratch.Append("Thread: ").AppendDecimal(syscall(SYS_gettid)).Append("\n");
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    scratch.Append("Time: ");
    AppendUtcTime(scratch, now.tv_sec);
    scratch.Append("\n");
    scratch.Append("Signal: ").AppendDecimal(signal).Append(" ").Append(SignalName(signal)).Append("\n");
    if (info != nullptr) {
        scratch.Append("Code: ").AppendDecimal(info->si_code).Append("\n");
        scratch.Append("Fault address: ").AppendHex(reinterpret_cast<std::uintptr_t>(info->si_addr)).Append("\n");
    }
    // A null or empty exception text leaves the line out.
    if (header.exception != nullptr && header.exception[0] != '\0') {
        scratch.Append("Exception: ").Append(header.exception).Append("\n");
    }
    AppendRegisters(scratch, context);
    scratch.Append("Frames:\n");
    int error = Flush(fd, scratch);
    if (error != 0) {
        return error;
    }
    // The trace starts in this function, so the handler's own frames come before those of the
    // crashing code; frames beyond 64 are left out.
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, fd);
    scratch.Append("Memory map:\n");
    error = Flush(fd, scratch);
    return error != 0 ? error : CopyMaps(fd, scratch);
}
