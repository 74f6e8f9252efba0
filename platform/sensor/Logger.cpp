/*
 * Formats log lines and writes them one at a time under a mutex. Ordinary lines are formatted
 * first and take the lock only to be written; malformed-input lines hold it throughout, because it
 * also guards their window and counters. Functions ending in Locked expect the caller to hold the
 * mutex.
 */
#include "Logger.h"

#include <cstdarg>
#include <cstdio>

namespace brevind {

namespace {
constexpr std::chrono::seconds MALFORMED_WINDOW{1};
constexpr std::size_t LINE_SIZE = 512;
}  // namespace

// Writes a count still pending, which would otherwise be lost when no further malformed line
// comes.
Logger::~Logger() {
    std::lock_guard<std::mutex> lock(mutex_);
    reportLeftOutLocked();
}

void Logger::writeLocked(char letter, const char* text) {
    std::fprintf(out_, "brevind[%u] %c: %s\n", unsigned{port_.load()}, letter, text);
}

void Logger::reportLeftOutLocked() {
    if (leftOut_ == 0)
        return;
    char text[LINE_SIZE];
    std::snprintf(text, sizeof text, "%lu more lines about malformed input left out", leftOut_);
    writeLocked('W', text);
    leftOut_ = 0;
}

void Logger::write(char letter, const char* format, std::va_list args) {
    char text[LINE_SIZE];
    // Text beyond 511 characters is cut, not overflowed.
    std::vsnprintf(text, sizeof text, format, args);
    std::lock_guard<std::mutex> lock(mutex_);
    writeLocked(letter, text);
}

void Logger::info(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write('I', format, args);
    va_end(args);
}

void Logger::warning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write('W', format, args);
    va_end(args);
}

// With eight calls in one window, five are written and three counted; the first call of the next
// window reports the three, then writes its own line. It must use writeLocked, since write would
// lock the same non-recursive mutex again.
void Logger::malformed(const char* format, ...) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    if (now - windowStart_ >= MALFORMED_WINDOW) {
        windowStart_ = now;
        writtenInWindow_ = 0;
    }
    if (writtenInWindow_ >= MALFORMED_LINES_PER_SECOND) {
        ++leftOut_;
        return;
    }
    ++writtenInWindow_;
    reportLeftOutLocked();
    char text[LINE_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    writeLocked('W', text);
}

void Logger::detail(const char* format, ...) {
    if (!verbose_)
        return;
    va_list args;
    va_start(args, format);
    write('D', format, args);
    va_end(args);
}

}  // namespace brevind
