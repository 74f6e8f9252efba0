#pragma once
// One record transfer in either direction, little-endian byte by byte. The first failed
// transfer is logged and stops the rest, so a short file leaves the fields after it untouched.
// Shared with the session library, whose records use the same format.

#include <Sarn/DiskIO.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sarn::detail {

class SARN_EXPORT DiskIOTransfer {
public:
    // record: its name in log lines.
    DiskIOTransfer(IoFunc io, std::FILE* file, const char* record)
        : io_(io), file_(file), record_(record), reading_(isReading(io)) {}

    bool reading() const { return reading_; }
    // True while every transfer moved all its bytes and the stream shows no error.
    bool ok() const { return !failed_ && file_ != nullptr && !std::ferror(file_); }
    void fail() { failed_ = true; }

    void bytes(std::uint8_t* data, std::size_t size);
    void u8(std::uint8_t& value);
    void u16(std::uint16_t& value);
    void u32(std::uint32_t& value);
    void i32(std::int32_t& value);
    void u64(std::uint64_t& value);
    void i64(std::int64_t& value);
    void f32(float& value);
    void flag(bool& value);  // one byte, non-zero is true
    // A fixed field of UTF-16 units (a terminated text in a record).
    void units(char16_t* text, std::size_t count);
    void string(std::u16string& text);  // through stringIOFunc
    void block(std::vector<std::uint8_t>& data, std::uint32_t& count, std::uint32_t elementSize);

    IoFunc io() const { return io_; }
    std::FILE* file() const { return file_; }

private:
    IoFunc io_;
    std::FILE* file_;
    const char* record_;
    bool reading_;
    bool failed_ = false;
};

// Logs why a transfer of what failed: the file ended early, or it reports an error.
SARN_EXPORT void logTransferFailure(const char* what, bool reading, std::FILE* file);

// v < major.minor
constexpr bool versionBefore(unsigned major, unsigned minor, unsigned refMajor, unsigned refMinor) {
    return major < refMajor || (major == refMajor && minor < refMinor);
}

}  // namespace sarn::detail

namespace sarn {
using detail::DiskIOTransfer;
using detail::versionBefore;
}  // namespace sarn
