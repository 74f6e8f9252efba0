/*
 * Reads recording items with every size checked against the bytes left before the read, so a
 * corrupt count cannot cause a huge allocation. Numbers pass through fits and then a
 * DiskIOTransfer; blocks and strings peek at their count first. The first failure sets failed_,
 * after which the reads and seeks here return false, so a caller may chain calls and test once.
 */
#include "recording/RecordingInput.h"

#include "recording/RecordingFormat.h"
#include "support/KestorLog.h"

#include <Sarn/DiskIO.h>

#include <sys/types.h>

namespace kestor::recording {

std::uint64_t RecordingInput::position() const {
    const off_t at = ::ftello(file_);
    // If the position is unknown the end is assumed, so remaining() is 0 and fits refuses further
    // data.
    return at < 0 ? size_ : static_cast<std::uint64_t>(at);
}

std::uint64_t RecordingInput::remaining() const {
    const std::uint64_t at = position();
    return at >= size_ ? 0 : size_ - at;
}

// Returns false in every case, so callers can write return fail(item).
bool RecordingInput::fail(const char* item) {
    if (!failed_) {
        failed_ = true;
        kestorLog(LOG_LEVEL_INFO, "%s: %s at byte %llu: %s", failureText_, item,
                  static_cast<unsigned long long>(position()), path_.c_str());
    }
    return false;
}

bool RecordingInput::fits(std::uint64_t count, std::uint64_t itemBytes, const char* item, std::uint64_t extraBytes) {
    if (failed_)
        return false;
    // With 20 bytes left, 4 extra and items of 8, a count of 2 passes and 3 is refused. Dividing
    // avoids a product that could wrap, and the extraBytes test comes first so the subtraction
    // cannot.
    const std::uint64_t left = remaining();
    // count * itemBytes + extraBytes <= left, without overflow.
    if (extraBytes > left || (itemBytes != 0 && count > (left - extraBytes) / itemBytes))
        return fail(item);
    return true;
}

template <typename Value>
bool RecordingInput::read(Value& value, void (sarn::DiskIOTransfer::*transfer)(Value&), const char* item) {
    if (!fits(1, sizeof(Value), item))
        return false;
    sarn::DiskIOTransfer t(sarn::fileRead, file_, item);
    (t.*transfer)(value);
    return t.ok() || fail(item);
}

bool RecordingInput::bytes(std::uint8_t* data, std::size_t count, const char* item) {
    if (!fits(count, 1, item))
        return false;
    if (count != 0 && std::fread(data, 1, count, file_) != count)
        return fail(item);
    return true;
}

bool RecordingInput::u16(std::uint16_t& value, const char* item) {
    return read(value, &sarn::DiskIOTransfer::u16, item);
}

bool RecordingInput::u32(std::uint32_t& value, const char* item) {
    return read(value, &sarn::DiskIOTransfer::u32, item);
}

bool RecordingInput::i32(std::int32_t& value, const char* item) {
    std::uint32_t bits = 0;
    if (!u32(bits, item))
        return false;
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool RecordingInput::u64(std::uint64_t& value, const char* item) {
    return read(value, &sarn::DiskIOTransfer::u64, item);
}

bool RecordingInput::peekU32(std::uint32_t& value, const char* item) {
    const std::uint64_t at = position();
    // If the read fails the position is not restored, as the input is unusable from then on.
    return u32(value, item) && seek(at, item);
}

bool RecordingInput::seek(std::uint64_t position, const char* item) {
    if (failed_)
        return false;
    // A position equal to size_ is valid: it is the end of the file.
    if (position > size_ || ::fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0)
        return fail(item);
    return true;
}

bool RecordingInput::block(std::vector<std::uint8_t>& data, const char* item) {
    std::uint32_t count = 0;
    // Only peeked, because dataIOFunc reads the count again itself. A count of 100 needs 104 bytes
    // left.
    if (!peekU32(count, item) || !fits(count, 1, item, STRING_OR_BLOCK_COUNT_BYTES))
        return false;
    if (!dataIOFunc(sarn::fileRead, file_, data, count, 1))
        return fail(item);
    return true;
}

bool RecordingInput::string(std::u16string& text, const char* item) {
    std::uint32_t count = 0;
    // Units take two bytes, so a count of 5 needs 4 + 10 = 14 bytes.
    if (!peekU32(count, item) || !fits(count, 2, item, STRING_OR_BLOCK_COUNT_BYTES))
        return false;
    if (!stringIOFunc(sarn::fileRead, file_, text))
        return fail(item);
    return true;
}

}  // namespace kestor::recording
