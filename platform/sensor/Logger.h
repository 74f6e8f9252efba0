#pragma once
// The stand-in's own log on standard error: one line per event, "brevind[<port>] W: text".

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace brevind {

class Logger {
public:
    // Lines about malformed input written in one second at most; the rest are counted.
    static constexpr unsigned MALFORMED_LINES_PER_SECOND = 5;

    explicit Logger(bool verbose, std::FILE* out = stderr) : verbose_(verbose), out_(out) {}
    ~Logger();
    void setPort(std::uint16_t port) { port_ = port; }

    void info(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void warning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A warning about malformed or unexpected input. Any peer can cause these at will, so
    // they are limited to a few a second; the next one written says how many were left out.
    void malformed(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Per-message detail, only with --verbose.
    void detail(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    void write(char letter, const char* format, std::va_list args) __attribute__((format(printf, 3, 0)));
    void writeLocked(char letter, const char* text);
    void reportLeftOutLocked();

    const bool verbose_;
    std::FILE* const out_;
    std::atomic<std::uint16_t> port_{0};
    std::mutex mutex_;
    // Malformed-input lines: the current one-second window, lines written in it, lines left out.
    std::chrono::steady_clock::time_point windowStart_{};
    unsigned writtenInWindow_ = 0;
    unsigned long leftOut_ = 0;
};

}  // namespace brevind
