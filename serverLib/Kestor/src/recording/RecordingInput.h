#pragma once
// Reads a recording's items from an open file and refuses, naming the item, what does not
// fit into the rest of the file: the first refusal logs one line and stops every later read.

#include <Sarn/DiskIOTransfer.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kestor::recording {

class RecordingInput {
public:
    // size: the file's size in bytes; path: the recording's path for log lines.
    RecordingInput(std::FILE* file, std::uint64_t size, std::string path)
        : file_(file), size_(size), path_(std::move(path)) {}

    std::FILE* file() const { return file_; }
    std::uint64_t size() const { return size_; }
    const std::string& path() const { return path_; }
    std::uint64_t position() const;
    std::uint64_t remaining() const;
    bool failed() const { return failed_; }

    bool u32(std::uint32_t& value, const char* item);
    bool i32(std::int32_t& value, const char* item);
    bool u16(std::uint16_t& value, const char* item);
    bool u64(std::uint64_t& value, const char* item);
    bool bytes(std::uint8_t* data, std::size_t count, const char* item);
    // The u32 at the current position, which is left unchanged.
    bool peekU32(std::uint32_t& value, const char* item);
    bool seek(std::uint64_t position, const char* item);
    bool skip(std::uint64_t count, const char* item) { return seek(position() + count, item); }

    // count items of at least itemBytes each, plus extraBytes, must fit into what is left.
    bool fits(std::uint64_t count, std::uint64_t itemBytes, const char* item, std::uint64_t extraBytes = 0);
    // A block (u32 byte count and the bytes) whose count fits into what is left.
    bool block(std::vector<std::uint8_t>& data, const char* item);
    // A UTF-16 string (u32 unit count and the units) whose count fits into what is left.
    bool string(std::u16string& text, const char* item);

    // A record through its serialiser at the file's version.
    template <typename Record>
    bool record(Record& r, unsigned major, unsigned minor, const char* item) {
        if (failed_)
            return false;
        if (!r.diskIO(sarn::fileRead, file_, major, minor))
            return fail(item);
        return true;
    }

    // Logs "<failure text>: <item> at byte <n>: <path>" once; the text is "Attempt to open
    // corrupted file for playback" unless set.
    bool fail(const char* item);
    void setFailureText(const char* text) { failureText_ = text; }

private:
    template <typename Value>
    bool read(Value& value, void (sarn::DiskIOTransfer::*transfer)(Value&), const char* item);

    std::FILE* file_;
    std::uint64_t size_;
    std::string path_;
    bool failed_ = false;
    const char* failureText_ = "Attempt to open corrupted file for playback";
};

}  // namespace kestor::recording
