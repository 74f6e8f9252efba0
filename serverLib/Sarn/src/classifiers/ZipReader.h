#pragma once
// Reading a ZIP archive (the classifier set) from a file or from a memory block.
// The archive may come from the network, so every size it declares is checked and never trusted.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sarn::detail {

struct ZipEntryInfo {
    std::string name;
    std::uint64_t declaredSize = 0;  // the uncompressed size the archive claims
    bool encrypted = false;
    std::uint64_t directoryOffset = 0;  // where the entry's record sits in the central directory
    std::uint64_t entryNumber = 0;
};

enum class ZipReadResult {
    ok,
    tooLarge,  // declared or actual size above the caller's limit
    corrupt,   // bad data, checksum mismatch, encrypted or unsupported method, size not as declared
};

class ZipReader {
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool openFile(const std::string& path);
    // The bytes are copied; the caller's block may go away.
    bool openMemory(const std::uint8_t* data, std::size_t size);
    void close();
    bool isOpen() const { return handle_ != nullptr; }

    // Entries in archive order; false when the central directory cannot be walked.
    bool listEntries(std::vector<ZipEntryInfo>& entries);
    // Reads one entry into out; inflating stops one byte past limit whatever the entry declares.
    ZipReadResult readEntry(const ZipEntryInfo& entry, std::size_t limit, std::vector<std::uint8_t>& out);

private:
    void* handle_ = nullptr;  // unzFile
    std::vector<std::uint8_t> memory_;  // the archive when opened from memory
};

}  // namespace sarn::detail
