#pragma once
// The library's text log: "sarnlib.txt" per process and a rotating set of files per sensor.
// Lines: "%H:%M:%S %d %b" time, severity letter, code as 8 hex digits, text.

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>

namespace sarn::detail {

// Severity types: 0 information "I", 1 warning "W", 2 error "E", -1 debug "D", other "?".
constexpr int LOG_INFO = 0;
constexpr int LOG_WARNING = 1;
constexpr int LOG_ERROR = 2;
constexpr int LOG_DEBUG = -1;

// Rotation state of one session's log files. Lines go to the library log until a sensor
// address is set; from then on to "logs/sarn_<address>_<n>.txt".
class SessionLog {
public:
    explicit SessionLog(std::string basePath);
    ~SessionLog();
    SessionLog(const SessionLog&) = delete;
    SessionLog& operator=(const SessionLog&) = delete;

    // The sensor's address text, or "local" for the local sensor service.
    void setAddress(const std::string& addressText);

    struct State;
    std::unique_ptr<State> state;
};

// Closes any previous library log and opens (truncating) "<basePath>/logs/sarnlib.txt".
void openLibraryLog(const std::string& basePath);
void closeLibraryLog();

// Writes one line; a null session writes to the library log. Never fails the caller.
void log(SessionLog* session, int type, std::uint32_t code, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void vlog(SessionLog* session, int type, std::uint32_t code, const char* format, std::va_list args);

// The session that sarnAddLogEntry writes through (null: the library log).
void setCurrentSessionLog(SessionLog* session);

// The system's message for an error number with trailing blanks removed, or "syserr=%d".
std::string systemErrorText(int error);

}  // namespace sarn::detail
