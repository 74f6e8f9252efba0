/*
 * Reads saved state item by item and remembers the first failure in failed_, which makes later
 * reads return false without touching the file. A null file counts as failed from the start.
 */
#include "events/StateReader.h"

#include "support/KestorLog.h"

#include <Sarn/DiskIOTransfer.h>

namespace kestor {

StateReader::StateReader(std::FILE* file, std::uint16_t major, std::uint16_t minor, const char* stream)
    : file_(file), major_(major), minor_(minor), stream_(stream), failed_(file == nullptr) {
    if (file == nullptr)
        kestorLog(LOG_LEVEL_ERROR, "%s restore: no file", stream_);
}

// Finds the end by seeking there and then returns to where reading stood. A position that cannot
// be read gives 0, so any count of real items is refused.
std::uint64_t StateReader::bytesLeft() const {
    const long here = std::ftell(file_);
    if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(file_);
    std::fseek(file_, here, SEEK_SET);
    return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}

bool StateReader::u32(std::uint32_t& value, const char* item) {
    if (failed_)
        return false;
    sarn::DiskIOTransfer t(sarn::fileRead, file_, stream_);
    t.u32(value);
    return t.ok() || fail(item);
}

bool StateReader::count(std::uint32_t& value, std::uint64_t itemBytes, const char* item) {
    if (!u32(value, item))
        return false;
    // Multiplied in 64 bits: 1000 items of 8 bytes need 8000, and with 4000 left the count is
    // refused and set to 0.
    if (static_cast<std::uint64_t>(value) * itemBytes > bytesLeft()) {
        kestorLog(LOG_LEVEL_ERROR, "%s restore: %u %s do not fit into the %llu bytes left", stream_, value, item,
                  static_cast<unsigned long long>(bytesLeft()));
        failed_ = true;
        value = 0;
        return false;
    }
    return true;
}

bool StateReader::fail(const char* item) {
    if (!failed_)
        kestorLog(LOG_LEVEL_ERROR, "%s restore: %s cut short", stream_, item);
    failed_ = true;
    return false;
}

}  // namespace kestor
