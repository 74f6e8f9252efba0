#include "agent/SnmpTraceLimiter.h"

#include "support/Trace.h"

#include <cstdarg>

SnmpTraceLimiter::~SnmpTraceLimiter()
{
    const Clock::time_point now = Clock::now();
    for (Kind& kind : m_kinds)
        TellHeld(kind, now);
}

void SnmpTraceLimiter::Trace(const char* format, ...)
{
    const Clock::time_point now = Clock::now();
    const std::string_view key(format);
    Kind* kind = nullptr;
    for (Kind& known : m_kinds) {
        if (known.format == key)
            kind = &known;
    }
    if (kind != nullptr && now - kind->lastLine < m_interval) {
        ++kind->held;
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

void SnmpTraceLimiter::TellHeld(Kind& kind, Clock::time_point now)
{
    if (kind.held == 0)
        return;
    // The kind is named by its format without the line feed.
    std::string_view name = kind.format;
    if (name.ends_with('\n'))
        name.remove_suffix(1);
    BTraceLog(true, kTraceSnmp)
        .Trace("%llu more of \"%.*s\" not traced.\n", static_cast<unsigned long long>(kind.held),
               static_cast<int>(name.size()), name.data());
    kind.held = 0;
    kind.lastLine = now;
}
