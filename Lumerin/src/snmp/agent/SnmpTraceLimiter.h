#pragma once
// The agent's trace lines that any sender can cause (a wrong community, a malformed datagram, a
// snapshot made or dropped), held to one line per kind and interval: the first goes out at once;
// later ones within the interval are counted, and one line says how many were not traced. A
// flood then costs the log a few lines, and the worker no disk writes. The count names the lines
// it stands for: their text when they were alike, else their format with "..." for each value.
// Worker thread only.

#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SnmpTraceLimiter {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::seconds kInterval{5};

    explicit SnmpTraceLimiter(std::chrono::milliseconds interval = kInterval) : m_interval(interval) {}
    // Says how many lines of each kind were still held back.
    ~SnmpTraceLimiter();
    SnmpTraceLimiter(const SnmpTraceLimiter&) = delete;
    SnmpTraceLimiter& operator=(const SnmpTraceLimiter&) = delete;

    // One line of the kind its format names (a printf format with its line feed).
    void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Says how many were held back of each kind whose interval has passed; the worker calls it
    // between requests, so a count is told even when the flood has stopped.
    void Flush(Clock::time_point now = Clock::now());

private:
    struct Kind {
        std::string_view format;
        Clock::time_point lastLine;
        std::uint64_t held = 0;
        std::string heldText;  // the held lines' text while they are alike
        bool heldAlike = true;
    };
    static void Hold(Kind& kind, const char* format, va_list arguments) __attribute__((format(printf, 2, 0)));
    static void TellHeld(Kind& kind, Clock::time_point now);

    std::chrono::milliseconds m_interval;
    std::vector<Kind> m_kinds;  // a handful: searched in order
};
