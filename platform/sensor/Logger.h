#pragma once
// The stand-in's own log on standard error: one line per event, "brevind[<port>] W: text".

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <mutex>

namespace brevind {

class Logger {
public:
    explicit Logger(bool verbose) : verbose_(verbose) {}
    void setPort(std::uint16_t port) { port_ = port; }

    void info(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void warning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Per-message detail, only with --verbose.
    void detail(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    void write(char letter, const char* format, std::va_list args);

    const bool verbose_;
    std::atomic<std::uint16_t> port_{0};
    std::mutex mutex_;
};

}  // namespace brevind
