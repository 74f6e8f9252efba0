#include "support/Log.h"

#include "support/BasePath.h"

#include <Sarn/OwnLogFile.h>
#include <Sarn/Sarn.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

namespace sarn::detail {

namespace {

constexpr std::size_t MAX_TEXT_UNITS = 511;
// Room for the cut text plus the bytes just past the cut, to find a UTF-8 character boundary.
constexpr std::size_t TEXT_BUFFER_BYTES = MAX_TEXT_UNITS + 5;
// The library log (a session's file 0) takes this much before the session moves to file 1.
constexpr std::uint64_t LIBRARY_FILE_LIMIT = 8064;
// Files 1 and 2 alternate at this size.
constexpr std::uint64_t SESSION_FILE_LIMIT = 32640;
constexpr const char* LIBRARY_LOG_NAME = "sarnlib.txt";

// A log file opened for writing (emptied, or appended to); null when the name holds anything but
// a regular file of the user's own (a link, a FIFO, another user's file) or opening failed.
std::FILE* openLogFile(const std::string& path, bool append) {
    const int fd = openOwnLogFile(path.c_str(), O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0644);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, append ? "a" : "w");
    if (file == nullptr)
        ::close(fd);
    return file;
}

struct LogFiles {
    std::mutex lock;
    std::FILE* library = nullptr;
    // Set while the library log is "sarnlib.txt"; the first session line moves that file.
    std::string libraryFileToMove;
    std::uint64_t libraryChars = 0;
    SessionLog* current = nullptr;
};

// Never destroyed: threads may still log while static objects are torn down at exit.
LogFiles& logFiles() {
    static LogFiles* files = new LogFiles;
    return *files;
}

char severityLetter(int type) {
    switch (type) {
    case LOG_INFO:
        return 'I';
    case LOG_WARNING:
        return 'W';
    case LOG_ERROR:
        return 'E';
    case LOG_DEBUG:
        return 'D';
    default:
        return '?';
    }
}

std::string timeText() {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64] = {};
    if (cLocale != static_cast<locale_t>(nullptr))
        strftime_l(buffer, sizeof buffer, "%H:%M:%S %d %b", &local, cLocale);
    else
        std::strftime(buffer, sizeof buffer, "%H:%M:%S %d %b", &local);
    return buffer;
}

__attribute__((format(printf, 1, 0))) std::string formatText(const char* format, std::va_list args) {
    if (!format)
        return {};
    char buffer[TEXT_BUFFER_BYTES];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (length < 0)
        return {};
    std::size_t kept = static_cast<std::size_t>(length);
    if (kept > MAX_TEXT_UNITS) {
        kept = MAX_TEXT_UNITS;
        // Never leave half a UTF-8 character at the cut.
        while (kept > 0 && (static_cast<unsigned char>(buffer[kept]) & 0xC0) == 0x80)
            --kept;
    }
    return std::string(buffer, kept);
}

std::string logLine(int type, std::uint32_t code, const std::string& text) {
    const std::string time = timeText();
    char head[96];
    std::snprintf(head, sizeof head, "%s %c:%08x: ", time.c_str(), severityLetter(type), static_cast<unsigned>(code));
    return head + text + "\r\n";
}

// Returns the characters written, 0 when the file is missing or the write failed.
std::uint64_t writeTo(std::FILE* file, const std::string& line) {
    if (file == nullptr)
        return 0;
    const std::size_t written = std::fwrite(line.data(), 1, line.size(), file);
    std::fflush(file);
    return written;
}

void makeLogsFolder(const std::string& basePath) {
    std::error_code ignored;
    std::filesystem::create_directories(normalizedBasePath(basePath) + "logs", ignored);
}

// A sensor's address names a file: nothing in it may lead out of the logs folder.
std::string fileNameSafe(const std::string& text) {
    std::string safe = text;
    for (char& c : safe) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '-' || c == '_' || c == ':';
        if (!allowed)
            c = '_';
    }
    return safe;
}

}  // namespace

struct SessionLog::State {
    std::string basePath;
    std::string address;  // empty until the session has a sensor address
    bool started = false;  // the rotation chain ran for this address
    int phase = 0;         // 0: file 0 (the library log); 1 or 2: that session file
    std::FILE* file = nullptr;
    std::uint64_t chars = 0;

    std::string filePath(int index) const {
        return pathUnderBase(basePath, "logs", "sarn_" + address + "_" + std::to_string(index) + ".txt");
    }

    void closeFile() {
        if (file != nullptr)
            std::fclose(file);
        file = nullptr;
    }

    void openSessionFile(int index) {
        closeFile();
        phase = index;
        file = openLogFile(filePath(index), false);
        chars = 0;
    }

    // Shifts the previous run's files 0-5 up by three, then makes the library log this
    // session's file 0, so the library's earlier lines start the session's log.
    void startFiles(LogFiles& files) {
        makeLogsFolder(basePath);
        auto remove = [this](int index) { std::remove(filePath(index).c_str()); };
        auto move = [this](int from, int to) { std::rename(filePath(from).c_str(), filePath(to).c_str()); };
        remove(8);
        move(5, 8);
        remove(7);
        move(4, 7);
        remove(6);
        move(3, 6);
        move(2, 5);
        move(1, 4);
        move(0, 3);

        if (files.library != nullptr)
            std::fclose(files.library);
        const std::string first = filePath(0);
        if (!files.libraryFileToMove.empty())
            std::rename(files.libraryFileToMove.c_str(), first.c_str());
        files.libraryFileToMove.clear();
        files.library = openLogFile(first, true);
        std::error_code error;
        const auto size = std::filesystem::file_size(first, error);
        files.libraryChars = error ? 0 : size;
        started = true;
        phase = 0;
    }
};

SessionLog::SessionLog(std::string basePath) : state(std::make_unique<State>()) {
    state->basePath = std::move(basePath);
}

SessionLog::~SessionLog() {
    LogFiles& files = logFiles();
    std::lock_guard guard(files.lock);
    state->closeFile();
    if (files.current == this)
        files.current = nullptr;
}

void SessionLog::setAddress(const std::string& addressText) {
    LogFiles& files = logFiles();
    std::lock_guard guard(files.lock);
    state->closeFile();
    state->address = fileNameSafe(addressText);
    state->started = false;
    state->phase = 0;
    state->chars = 0;
}

namespace {

void writeLineLocked(LogFiles& files, SessionLog* session, const std::string& line) {
    if (session != nullptr && !session->state->address.empty()) {
        SessionLog::State& s = *session->state;
        if (!s.started)
            s.startFiles(files);
        if (s.phase == 0 && files.libraryChars >= LIBRARY_FILE_LIMIT)
            s.openSessionFile(1);
        else if (s.phase != 0 && s.chars >= SESSION_FILE_LIMIT)
            s.openSessionFile(s.phase == 1 ? 2 : 1);
        if (s.phase != 0 && s.file != nullptr) {
            s.chars += writeTo(s.file, line);
            return;
        }
    }
    files.libraryChars += writeTo(files.library, line);
}

}  // namespace

void openLibraryLog(const std::string& basePath) {
    LogFiles& files = logFiles();
    std::lock_guard guard(files.lock);
    if (files.library != nullptr)
        std::fclose(files.library);
    makeLogsFolder(basePath);
    const std::string path = pathUnderBase(basePath, "logs", LIBRARY_LOG_NAME);
    files.library = openLogFile(path, false);
    files.libraryFileToMove = files.library != nullptr ? path : std::string();
    files.libraryChars = 0;
}

void closeLibraryLog() {
    LogFiles& files = logFiles();
    std::lock_guard guard(files.lock);
    if (files.library != nullptr)
        std::fclose(files.library);
    files.library = nullptr;
    files.libraryFileToMove.clear();
    files.libraryChars = 0;
}

__attribute__((format(printf, 4, 0))) void vlog(SessionLog* session, int type, std::uint32_t code, const char* format,
                                                std::va_list args) {
    const std::string line = logLine(type, code, formatText(format, args));
    LogFiles& files = logFiles();
    std::lock_guard guard(files.lock);
    writeLineLocked(files, session, line);
}

void log(SessionLog* session, int type, std::uint32_t code, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    vlog(session, type, code, format, args);
    va_end(args);
}

void setCurrentSessionLog(SessionLog* session) {
    LogFiles& files = logFiles();
    std::lock_guard guard(files.lock);
    files.current = session;
}

std::string systemErrorText(int error) {
    char buffer[256] = {};
    const char* message = strerror_r(error, buffer, sizeof buffer);
    std::string text = message != nullptr ? message : "";
    if (text.empty() || text.rfind("Unknown error", 0) == 0)
        return "syserr=" + std::to_string(error);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '\t'))
        text.pop_back();
    return text;
}

}  // namespace sarn::detail

void sarnAddLogEntry(int type, const char* format, ...) {
    using namespace sarn::detail;
    std::va_list args;
    va_start(args, format);
    const std::string line = logLine(type, 0, formatText(format, args));
    va_end(args);
    LogFiles& files = logFiles();
    std::lock_guard guard(files.lock);
    // The current session is looked up under the lock, so a session being destroyed is never used.
    writeLineLocked(files, files.current, line);
}
