/*
 * Lists and unpacks ZIP entries through minizip, from a file or from a memory block served by file
 * callbacks. An open call comes first; listEntries then records each entry's place in the central
 * directory, and readEntry goes back to that place, so entries can be read in any order. The
 * handle and the copied block are the shared state, and each open first closes what was open
 * before. Listed entries are therefore valid only for the archive they came from.
 */
#include "classifiers/ZipReader.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace sarn::detail {

namespace {

constexpr std::size_t MAX_ENTRY_NAME = 1024;
// Bit 0 of a ZIP entry's general purpose flags.
constexpr uLong ENCRYPTED_FLAG = 1;
constexpr std::size_t READ_CHUNK = 64 * 1024;

// minizip's file functions over a block of memory: the opaque pointer is the block,
// each open makes a cursor of its own.
struct MemoryCursor {
    const std::vector<std::uint8_t>* block;
    std::uint64_t position = 0;
};

// Serves reading only; for another mode the null tells minizip that the open failed. The cursor
// made here is freed by memoryClose.
voidpf ZCALLBACK memoryOpen(voidpf opaque, const void*, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    return new MemoryCursor{static_cast<const std::vector<std::uint8_t>*>(opaque)};
}

// Gives what is left when less than size remains: with 10 bytes left, a request for 64 copies 10,
// and the next one returns 0.
uLong ZCALLBACK memoryRead(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* cursor = static_cast<MemoryCursor*>(stream);
    const std::uint64_t total = cursor->block->size();
    if (cursor->position >= total)
        return 0;
    const std::uint64_t count = std::min<std::uint64_t>(size, total - cursor->position);
    std::memcpy(buffer, cursor->block->data() + cursor->position, static_cast<std::size_t>(count));
    cursor->position += count;
    return static_cast<uLong>(count);
}

uLong ZCALLBACK memoryWrite(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK memoryTell(voidpf, voidpf stream) {
    return static_cast<MemoryCursor*>(stream)->position;
}

long ZCALLBACK memorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* cursor = static_cast<MemoryCursor*>(stream);
    const std::uint64_t total = cursor->block->size();
    std::uint64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = cursor->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = total;
        break;
    default:
        return -1;
    }
    // Tested in this form so that base + offset cannot wrap. With 100 bytes and base 60, offset 40
    // lands on the end and is accepted, while 41 fails. The offset is unsigned, so from the end
    // only 0 succeeds.
    if (offset > total || base > total - offset)
        return -1;
    cursor->position = base + offset;
    return 0;
}

int ZCALLBACK memoryClose(voidpf, voidpf stream) {
    delete static_cast<MemoryCursor*>(stream);
    return 0;
}

// Reading from memory has no error state; a short count is the only sign of trouble.
int ZCALLBACK memoryError(voidpf, voidpf) {
    return 0;
}

}  // namespace

ZipReader::~ZipReader() {
    close();
}

bool ZipReader::openFile(const std::string& path) {
    close();
    handle_ = unzOpen64(path.c_str());
    return handle_ != nullptr;
}

bool ZipReader::openMemory(const std::uint8_t* data, std::size_t size) {
    // Runs before the arguments are checked, so a null or empty block also leaves the reader
    // closed.
    close();
    if (!data || size == 0)
        return false;
    // Filled before the open because minizip reads through &memory_ until unzClose. The vector
    // must not change while the handle exists.
    memory_.assign(data, data + size);
    zlib_filefunc64_def functions{};
    functions.zopen64_file = memoryOpen;
    functions.zread_file = memoryRead;
    functions.zwrite_file = memoryWrite;
    functions.ztell64_file = memoryTell;
    functions.zseek64_file = memorySeek;
    functions.zclose_file = memoryClose;
    functions.zerror_file = memoryError;
    functions.opaque = &memory_;
    // minizip wants a name; the memory functions ignore it.
    handle_ = unzOpen2_64("memory", &functions);
    if (!handle_)
        memory_.clear();
    return handle_ != nullptr;
}

// The handle is closed before the block it may read from is emptied. A second call changes
// nothing.
void ZipReader::close() {
    if (handle_) {
        unzClose(handle_);
        handle_ = nullptr;
    }
    memory_.clear();
}

bool ZipReader::listEntries(std::vector<ZipEntryInfo>& entries) {
    entries.clear();
    if (!handle_)
        return false;
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(handle_, &global) != UNZ_OK)
        return false;
    // An archive without entries is a success with an empty list; the walk below needs a first
    // entry.
    if (global.number_entry == 0)
        return true;
    int status = unzGoToFirstFile(handle_);
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        char name[MAX_ENTRY_NAME + 1] = {};
        if (unzGetCurrentFileInfo64(handle_, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        unz64_file_pos position{};
        if (unzGetFilePos64(handle_, &position) != UNZ_OK)
            return false;
        // The name is taken by its recorded length, not up to a terminator, so a zero byte inside
        // it stays in the string.
        ZipEntryInfo entry;
        // A name longer than the buffer was cut by minizip: keep it cut, and so never equal to
        // a name we look for; it is still checked as a path like every other.
        entry.name.assign(name, std::min<std::size_t>(info.size_filename, MAX_ENTRY_NAME));
        entry.declaredSize = info.uncompressed_size;
        entry.encrypted = (info.flag & ENCRYPTED_FLAG) != 0;
        entry.directoryOffset = position.pos_in_zip_directory;
        entry.entryNumber = position.num_of_file;
        entries.push_back(std::move(entry));
        status = unzGoToNextFile(handle_);
    }
    // The walk must end at the regular end of the list with as many entries as the archive
    // announces. On false, entries may still hold those found so far.
    return status == UNZ_END_OF_LIST_OF_FILE && entries.size() == global.number_entry;
}

// Bytes are left in out only when the result is ok; it is empty after every other one.
ZipReadResult ZipReader::readEntry(const ZipEntryInfo& entry, std::size_t limit, std::vector<std::uint8_t>& out) {
    out.clear();
    if (!handle_ || entry.encrypted)
        return ZipReadResult::corrupt;
    // Keeps limit + 1 in the loop from wrapping to 0.
    limit = std::min(limit, std::numeric_limits<std::size_t>::max() - 1);
    if (entry.declaredSize > limit)
        return ZipReadResult::tooLarge;
    unz64_file_pos position{entry.directoryOffset, entry.entryNumber};
    if (unzGoToFilePos64(handle_, &position) != UNZ_OK || unzOpenCurrentFile(handle_) != UNZ_OK)
        return ZipReadResult::corrupt;

    // Read one byte past the limit at most, so an entry that lies about its size is caught
    // without inflating more than we are willing to hold.
    ZipReadResult result = ZipReadResult::ok;
    std::uint8_t chunk[READ_CHUNK];
    for (;;) {
        // Here out holds at most limit bytes, so room is at least 1 and a count of 0 means the end
        // of the entry, not an empty request. With a limit of 100000 the first request is for
        // 65536 bytes and, if that is filled, the second for 34465, one past the limit.
        const std::size_t room = limit + 1 - out.size();
        const unsigned wanted = static_cast<unsigned>(std::min<std::size_t>(room, READ_CHUNK));
        const int count = unzReadCurrentFile(handle_, chunk, wanted);
        if (count < 0) {
            result = ZipReadResult::corrupt;
            break;
        }
        if (count == 0)
            break;
        out.insert(out.end(), chunk, chunk + count);
        if (out.size() > limit) {
            result = ZipReadResult::tooLarge;
            break;
        }
    }
    // The checksum is verified when the whole entry was read; a short entry is corrupt too.
    const int closeStatus = unzCloseCurrentFile(handle_);
    // Only a read that went well is judged here, so the close status of a half-read entry cannot
    // replace tooLarge.
    if (result == ZipReadResult::ok && (closeStatus != UNZ_OK || out.size() != entry.declaredSize))
        result = ZipReadResult::corrupt;
    if (result != ZipReadResult::ok)
        out.clear();
    return result;
}

}  // namespace sarn::detail
