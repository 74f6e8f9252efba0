#pragma once
// The crash report's text, written from the signal handler: a marker line, the program and its
// version, pid, thread and time, the signal, the registers, the crashing thread's frames, the
// uncaught exception and a copy of /proc/self/maps (frame addresses minus a module's base give
// addr2line's addresses).
#include "diagnostics/SignalSafeText.h"

#include <csignal>
#include <ucontext.h>

namespace CrashReport {
inline constexpr char kMarker[] = "=== Lumerin crash report ===";
inline constexpr std::size_t kExceptionCapacity = 1024;

struct Header {
    const char* program;    // the program's name
    const char* version;    // its version line
    const char* exception;  // the uncaught exception's type and text, or empty
};

// The signal's name ("SIGSEGV"), "signal" for others.
const char* SignalName(int signal);
// Writes the report to `fd`, using `scratch` as its line buffer; 0, or the errno of a write
// that failed.
int Write(int fd, SignalSafeText& scratch, const Header& header, int signal, const siginfo_t* info,
          const ucontext_t* context);
// The date and time of `seconds` since 1970 as "YYYY-MM-DD hh:mm:ss UTC".
void AppendUtcTime(SignalSafeText& text, long long seconds);
}  // namespace CrashReport
