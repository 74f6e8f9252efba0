#pragma once
// The console's trace log, logs/QVConsole.txt: UTF-16LE with a byte-order mark, CRLF line
// ends, a banner at the start and at the end. Code that traces makes a short-lived
// BTraceLog with its category and calls Trace with a UTF-8 printf format:
//
//     BTraceLog(true, kTraceStateMachine).Trace("SSM GoLive: %d\n", result);
//
// Lines come from the GUI and the SNMP threads; one lock keeps each line whole.

#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

// Trace categories of the console.
constexpr int kTraceDefinitions = 2;   // band and channel definitions and manager
constexpr int kTraceApplication = 4;   // start-up and main window
constexpr int kTraceSnmp = 8;          // SNMP agent
constexpr int kTraceStateMachine = 16; // sensor state machine
constexpr int kTraceGraphs = 32;       // graph windows, their settings and saved views

class BTraceLogSingleton {
public:
    // Longest text of one trace, in UTF-16 units (the rest is cut).
    static constexpr std::size_t kMaxTraceUnits = 4095;

    // Creates the log on first use: `logsFolder` is made when missing and QVConsole.txt in it
    // replaced, or, while another console holds that file or the name holds anything but a
    // regular file of the user's own (a link, a FIFO, another user's file), the next free
    // QVConsole<n>.txt (n = 2 ... 9). Later calls return the same log whatever the folder.
    static BTraceLogSingleton& GetInstance(const std::filesystem::path& logsFolder);
    // The log; one without a file (every write dropped) when start-up has not made it.
    static BTraceLogSingleton& GetInstance();
    // Writes the end banner, closes the file and deletes the log. Called last at exit.
    static void ReleaseInstance();

    // The filter: accepts every category.
    bool IsEnabled(bool enabled, int category) const;
    // True when the file is open.
    bool HasFile() const { return m_fd >= 0; }
    const std::filesystem::path& FilePath() const { return m_path; }

    // Writes text with every line feed turned into CR LF; every 51st write reaches the disk.
    void Write(std::u16string_view text);

    // One trace line: formats under the log's lock, then writes time, tick count and the
    // text (cut to kMaxTraceUnits).
    void TraceFormatted(const char* format, va_list arguments) __attribute__((format(printf, 2, 0)));

    BTraceLogSingleton(const BTraceLogSingleton&) = delete;
    BTraceLogSingleton& operator=(const BTraceLogSingleton&) = delete;
    virtual ~BTraceLogSingleton();

private:
    explicit BTraceLogSingleton(const std::filesystem::path& logsFolder);
    // Each answers whether the file is due to be synced; the caller syncs after unlocking,
    // so the other thread's lines need not wait for the disk.
    bool WriteLocked(std::u16string_view text);
    // Adds the text to the bytes of the next write, as one write of the count.
    bool AppendLocked(std::u16string_view text);
    bool TraceLocked(std::string_view utf8Text);
    void Sync() const;

    int m_fd = -1;
    std::uint32_t m_writesSinceFlush = 0;
    std::filesystem::path m_path;
    std::mutex m_lock;
    std::string m_formatBuffer;
    std::string m_bytes;
};

class BTraceLog {
public:
    BTraceLog(bool enabled, int category);
    virtual ~BTraceLog() = default;

    bool IsEnabled() const { return m_log != nullptr; }
    // One line; the format brings its own line feed. Nothing happens when not enabled.
    void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    BTraceLogSingleton* m_log = nullptr;
};
