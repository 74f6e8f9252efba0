/*
 * Turns printf-style calls into entries of the protocol library's log, mapping the session
 * library's levels to that log's types. The text is formatted into a fixed stack buffer first and
 * passed on as plain data.
 */
#include "support/KestorLog.h"

#include <Kestor/KestorDevices.h>
#include <Sarn/Sarn.h>

#include <cstdarg>
#include <cstdio>

namespace kestor {

int logTypeForLevel(int level) {
    switch (level) {
    case LOG_LEVEL_ERROR:
        return sarn::NOTIFY_ERROR;
    case LOG_LEVEL_WARNING:
        return sarn::NOTIFY_WARNING;
    case LOG_LEVEL_INFO:
        return sarn::NOTIFY_INFORMATION;
    default:
        return -1;
    }
}

}  // namespace kestor

namespace {

// The protocol log keeps 511 bytes of a text; a little more lets it find a character boundary.
constexpr std::size_t LOG_TEXT_BYTES = 520;

}  // namespace

void kestorLog(int level, const char* format, ...) {
    if (format == nullptr)
        return;
    char text[LOG_TEXT_BYTES];
    std::va_list args;
    va_start(args, format);
    // A longer text is cut to 519 bytes and a terminating zero, and still logged; a negative
    // result, meaning a formatting error, drops the line.
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0)
        return;
    // Passed through "%s" so that a percent sign in the finished text is not read as a format
    // again.
    sarnAddLogEntry(kestor::logTypeForLevel(level), "%s", text);
}

void logInterfererState(const Interferer& interferer, bool quiet) {
    if (quiet)
        return;
    sarnAddLogEntry(sarn::NOTIFY_INFORMATION, "Device %s, instanceId %u", interferer.active != 0 ? "up" : "down",
                    static_cast<unsigned>(interferer.instanceId));
}
