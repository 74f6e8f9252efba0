#include "support/Trace.h"

#include <Sarn/OwnLogFile.h>

#include <QString>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr char kFileStem[] = "QVConsole";
// A console started while others run takes the next free name: QVConsole2.txt, ...
constexpr int kMaxLogFiles = 9;
constexpr std::uint32_t kWritesPerFlush = 50;
// Room for kMaxTraceUnits UTF-16 units of UTF-8 text (at most three bytes each).
constexpr std::size_t kFormatBufferBytes = 16384;
constexpr char kSeparator[] = "============================================";

std::mutex g_instanceLock;
BTraceLogSingleton* g_instance = nullptr;

// Local time and date as the log shows them ("%X %x").
std::string TimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    // The log's fixed form is the locale's time and short date, two-digit year included.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-y2k"
    const std::size_t length = std::strftime(text, sizeof text, "%X %x", &local);
#pragma GCC diagnostic pop
    return std::string(text, length);
}

std::u16string ToU16(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
}

void WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;  // write errors are ignored: the log must never stop the console
        }
        done += static_cast<std::size_t>(written);
    }
}

// The first log file of the folder that no running console holds, locked and emptied; -1
// when none can be had. The lock goes with the descriptor, so a console that ends however it
// ends frees its name.
int OpenUnsharedLogFile(const std::filesystem::path& logsFolder, std::filesystem::path& path)
{
    for (int number = 1; number <= kMaxLogFiles; ++number) {
        path = logsFolder / (kFileStem + (number == 1 ? std::string() : std::to_string(number)) + ".txt");
        // A name that holds a link, a FIFO or another user's file is passed over, untouched.
        const int fd = sarn::openOwnLogFile(path.c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0) {
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::ftruncate(fd, 0) == 0) {
            return fd;
        }
        ::close(fd);
    }
    path.clear();
    return -1;
}

}  // namespace

BTraceLogSingleton& BTraceLogSingleton::GetInstance(const std::filesystem::path& logsFolder)
{
    std::lock_guard lock(g_instanceLock);
    if (g_instance == nullptr) {
        g_instance = new BTraceLogSingleton(logsFolder);
    }
    return *g_instance;
}

BTraceLogSingleton& BTraceLogSingleton::GetInstance()
{
    std::lock_guard lock(g_instanceLock);
    if (g_instance != nullptr) {
        return *g_instance;
    }
    // Before start-up made the log, traces are dropped without taking its place.
    static BTraceLogSingleton withoutFile{std::filesystem::path()};
    return withoutFile;
}

void BTraceLogSingleton::ReleaseInstance()
{
    std::lock_guard lock(g_instanceLock);
    delete g_instance;
    g_instance = nullptr;
}

BTraceLogSingleton::BTraceLogSingleton(const std::filesystem::path& logsFolder)
{
    if (logsFolder.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(logsFolder, error);
    if (error) {
        return;  // e.g. a regular file where the folder should be: the console runs without a log
    }
    m_fd = OpenUnsharedLogFile(logsFolder, m_path);
    if (m_fd < 0) {
        return;
    }
    m_formatBuffer.resize(kFormatBufferBytes);
    std::lock_guard lock(m_lock);
    WriteLocked(u"\uFEFF");
    WriteLocked(ToU16("Log started at time:  " + TimeText() + " \n " + kSeparator + " \n"));
}

BTraceLogSingleton::~BTraceLogSingleton()
{
    if (m_fd < 0) {
        return;
    }
    {
        std::lock_guard lock(m_lock);
        WriteLocked(ToU16(std::string(kSeparator) + " \n Log ended at time:  " + TimeText() + " \n"));
    }
    Sync();
    ::close(m_fd);
}

bool BTraceLogSingleton::IsEnabled(bool, int) const
{
    return true;
}

void BTraceLogSingleton::Write(std::u16string_view text)
{
    std::unique_lock lock(m_lock);
    if (WriteLocked(text)) {
        lock.unlock();
        Sync();
    }
}

void BTraceLogSingleton::Sync() const
{
    ::fdatasync(m_fd);
}

bool BTraceLogSingleton::WriteLocked(std::u16string_view text)
{
    m_bytes.clear();
    const bool syncDue = AppendLocked(text);
    WriteAll(m_fd, m_bytes);
    return syncDue;
}

bool BTraceLogSingleton::AppendLocked(std::u16string_view text)
{
    if (m_fd < 0 || text.empty()) {
        return false;
    }
    const auto put = [this](char16_t unit) {
        m_bytes.push_back(static_cast<char>(unit & 0xFF));
        m_bytes.push_back(static_cast<char>(unit >> 8));
    };
    for (const char16_t unit : text) {
        if (unit == u'\n') {
            put(u'\r');
        }
        put(unit);
    }
    // Every 51st write also reaches the disk.
    if (++m_writesSinceFlush > kWritesPerFlush) {
        m_writesSinceFlush = 0;
        return true;
    }
    return false;
}

void BTraceLogSingleton::TraceFormatted(const char* format, va_list arguments)
{
    if (m_fd < 0) {
        return;
    }
    std::unique_lock lock(m_lock);
    const int length = std::vsnprintf(m_formatBuffer.data(), m_formatBuffer.size(), format, arguments);
    if (length < 0) {
        return;
    }
    const std::size_t used = std::min(static_cast<std::size_t>(length), m_formatBuffer.size() - 1);
    if (TraceLocked(std::string_view(m_formatBuffer.data(), used))) {
        lock.unlock();
        Sync();
    }
}

bool BTraceLogSingleton::TraceLocked(std::string_view utf8Text)
{
    if (m_fd < 0) {
        return false;
    }
    std::u16string text = ToU16(utf8Text);
    if (text.size() > kMaxTraceUnits) {
        std::size_t keep = kMaxTraceUnits;
        if (QChar::isHighSurrogate(text[keep - 1])) {
            --keep;  // never half a surrogate pair
        }
        text.resize(keep);
    }
    const auto tick = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count());
    char tickText[16];
    std::snprintf(tickText, sizeof tickText, " (%08x): ", tick);
    // Time, tick count and text count as three writes but leave in one, unbuffered, so that a
    // crash loses no line and a line costs one system call.
    m_bytes.clear();
    bool syncDue = AppendLocked(ToU16(TimeText()));
    syncDue |= AppendLocked(ToU16(tickText));
    syncDue |= AppendLocked(text);
    WriteAll(m_fd, m_bytes);
    return syncDue;
}
