/*
 * Writes the first line of a kind at once and counts the ones that follow too soon. Trace finds
 * the kind by its format, and within the interval passes the line to Hold, which only formats and
 * counts it. The count is told by TellHeld from one of three places: the next line after the
 * interval, Flush, or the destructor, which does not wait for the interval to pass.
 */
#include "agent/SnmpTraceLimiter.h"

#include "support/Trace.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// The format with each conversion as "...", a literal percent sign as itself, and no line feed.
std::string FormatWithoutValues(std::string_view format)
{
    std::string name;
    for (std::size_t at = 0; at < format.size(); ++at) {
        if (format[at] != '%' || at + 1 >= format.size()) {
            name += format[at];
            continue;
        }
        if (format[at + 1] == '%') {
            name += '%';
            ++at;
            continue;
        }
        // Flags, width, precision and length run up to the conversion's letter.
        std::size_t end = at + 1;
        while (end < format.size() && std::string_view("-+ #0123456789.*hlLqjzt").find(format[end]) != std::string_view::npos)
            ++end;
        name += "...";
        // The loop's own step then passes the conversion letter: "PDU 0x%02X received" becomes
        // "PDU 0x... received".
        at = end;
    }
    if (name.ends_with('\n'))
        name.pop_back();
    return name;
}

}  // namespace

SnmpTraceLimiter::~SnmpTraceLimiter()
{
    const Clock::time_point now = Clock::now();
    for (Kind& kind : m_kinds)
        TellHeld(kind, now);
}

void SnmpTraceLimiter::Trace(const char* format, ...)
{
    const Clock::time_point now = Clock::now();
    // Kinds are told apart by the format's text and keep only a view of it, so a format must
    // outlive the limiter, as a string literal does.
    const std::string_view key(format);
    Kind* kind = nullptr;
    for (Kind& known : m_kinds) {
        if (known.format == key)
            kind = &known;
    }
    if (kind != nullptr && now - kind->lastLine < m_interval) {
        va_list arguments;
        va_start(arguments, format);
        Hold(*kind, format, arguments);
        va_end(arguments);
        return;
    }
    if (kind == nullptr)
        kind = &m_kinds.emplace_back(Kind{key, now, 0});
    // A line after a quiet interval: first what was held back, then this one.
    TellHeld(*kind, now);
    kind->lastLine = now;
    BTraceLogSingleton& log = BTraceLogSingleton::GetInstance();
    if (!log.IsEnabled(true, kTraceSnmp))
        return;
    va_list arguments;
    va_start(arguments, format);
    log.TraceFormatted(format, arguments);
    va_end(arguments);
}

void SnmpTraceLimiter::Flush(Clock::time_point now)
{
    for (Kind& kind : m_kinds) {
        if (kind.held != 0 && now - kind.lastLine >= m_interval)
            TellHeld(kind, now);
    }
}

void SnmpTraceLimiter::Hold(Kind& kind, const char* format, va_list arguments)
{
    char text[256];
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    // vsnprintf returns the length before truncation: for a line of 400 characters it says 400
    // while 255 were stored. A negative result, a failure, counts as an empty line.
    const std::string_view line(text, length < 0 ? 0 : std::min<std::size_t>(length, sizeof text - 1));
    if (kind.held == 0) {
        kind.heldText = line;
        kind.heldAlike = true;
    } else if (kind.heldAlike && line != kind.heldText) {
        kind.heldAlike = false;
    }
    ++kind.held;
}

void SnmpTraceLimiter::TellHeld(Kind& kind, Clock::time_point now)
{
    if (kind.held == 0)
        return;
    std::string name = kind.heldAlike ? kind.heldText : FormatWithoutValues(kind.format);
    if (name.ends_with('\n'))
        name.pop_back();
    // The name goes in as an argument, so a percent sign in it is not read as a conversion.
    BTraceLog(true, kTraceSnmp)
        .Trace("%llu more of \"%s\" not traced.\n", static_cast<unsigned long long>(kind.held), name.c_str());
    kind.held = 0;
    kind.heldText.clear();
    // Telling a count starts a new interval: after a Flush that tells one at 5 s, a line of that
    // kind at 7 s is held again.
    kind.lastLine = now;
}
