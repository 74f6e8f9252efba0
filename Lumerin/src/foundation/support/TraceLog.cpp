/*
 * Asks the log's filter once, at construction; a refusal leaves the pointer null, and Trace then
 * returns before touching its arguments.
 */
#include "support/Trace.h"

BTraceLog::BTraceLog(bool enabled, int category)
{
    BTraceLogSingleton& log = BTraceLogSingleton::GetInstance();
    if (log.IsEnabled(enabled, category)) {
        m_log = &log;
    }
}

void BTraceLog::Trace(const char* format, ...)
{
    if (m_log == nullptr) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    m_log->TraceFormatted(format, arguments);
    va_end(arguments);
}
