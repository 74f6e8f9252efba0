/*
 * Moves single values, strings and blocks between memory and a file in little-endian form,
 * whatever the byte order of the machine. DiskIOTransfer builds its wider values on bytes(), which
 * does the file access and sets failed_; once that is set, later calls do nothing. Strings and
 * blocks go through stringIOFunc and dataIOFunc, which write a four-byte count ahead of the
 * contents and can also be called directly. On reading they check that count before reserving
 * memory for it.
 */
#include "records/DiskIOTransfer.h"

#include "support/Log.h"

#include <algorithm>
#include <cstdint>

namespace sarn::detail {

namespace {

// Blocks carry bytes, 16-bit and 32-bit values; anything wider is a caller's mistake.
constexpr std::uint32_t MAX_ELEMENT_BYTES = 8;

// Items of one byte make the result a byte count, so a partial transfer counts as failure. Size 0
// succeeds without a call, as the pointer of an empty vector may be null.
bool transfer(IoFunc io, std::FILE* file, std::uint8_t* data, std::size_t size) {
    return size == 0 || io(data, 1, size, file) == size;
}

// When a read fails, count keeps its old value.
bool transferCount(IoFunc io, std::FILE* file, bool reading, std::uint32_t& count) {
    std::uint8_t raw[4];
    if (!reading)
        wire::putLe32(raw, count);
    if (!transfer(io, file, raw, sizeof raw))
        return false;
    if (reading)
        count = wire::le32(raw);
    return true;
}

}  // namespace

void logTransferFailure(const char* what, bool reading, std::FILE* file) {
    const char* direction = reading ? "read" : "write";
    // Tested first because feof and ferror may not be given a null file.
    if (file == nullptr)
        log(nullptr, LOG_ERROR, 0, "Failed to %s %s: no file", direction, what);
    else if (reading && std::feof(file) && !std::ferror(file))
        log(nullptr, LOG_ERROR, 0, "Failed to read %s: the file ends early", what);
    else
        log(nullptr, LOG_ERROR, 0, "Failed to %s %s: the file reports an error", direction, what);
}

// Only the first failure is logged; after it the file is not touched again, so later fields are
// not read from a wrong position. A short read may still have changed part of data.
void DiskIOTransfer::bytes(std::uint8_t* data, std::size_t size) {
    if (failed_)
        return;
    if (file_ == nullptr || io_ == nullptr || !transfer(io_, file_, data, size)) {
        failed_ = true;
        logTransferFailure(record_, reading_, file_);
    }
}

void DiskIOTransfer::u8(std::uint8_t& value) {
    bytes(&value, 1);
}

void DiskIOTransfer::u16(std::uint16_t& value) {
    std::uint8_t raw[2];
    if (!reading_)
        wire::putLe16(raw, value);
    bytes(raw, sizeof raw);
    // After a failure raw may be unset or incomplete, so value keeps what it had.
    if (reading_ && !failed_)
        value = wire::le16(raw);
}

void DiskIOTransfer::u32(std::uint32_t& value) {
    std::uint8_t raw[4];
    if (!reading_)
        wire::putLe32(raw, value);
    bytes(raw, sizeof raw);
    if (reading_ && !failed_)
        value = wire::le32(raw);
}

void DiskIOTransfer::i32(std::int32_t& value) {
    auto bits = static_cast<std::uint32_t>(value);
    u32(bits);
    // Needs no test of its own: after a write or a failed read bits is unchanged, and value gets
    // itself back.
    value = static_cast<std::int32_t>(bits);
}

// The low word comes first: 0x0000000100000002 is stored as the words 2 and 1.
void DiskIOTransfer::u64(std::uint64_t& value) {
    auto low = static_cast<std::uint32_t>(value);
    auto high = static_cast<std::uint32_t>(value >> 32);
    u32(low);
    u32(high);
    // Both halves must have arrived, or a value would mix old and new words.
    if (reading_ && !failed_)
        value = (std::uint64_t{high} << 32) | low;
}

void DiskIOTransfer::i64(std::int64_t& value) {
    auto bits = static_cast<std::uint64_t>(value);
    u64(bits);
    value = static_cast<std::int64_t>(bits);
}

// Stores the bit pattern of the float rather than a rounded or printed number.
void DiskIOTransfer::f32(float& value) {
    std::uint32_t bits = wire::bitsFromFloat(value);
    u32(bits);
    value = wire::floatFromBits(bits);
}

void DiskIOTransfer::flag(bool& value) {
    std::uint8_t raw = value ? 1 : 0;
    u8(raw);
    // Any non-zero byte reads as true, while writing produces only 0 or 1.
    value = raw != 0;
}

// Moves exactly count units with no count in the file, so reader and writer must agree on it. On
// failure the units already read stay in text.
void DiskIOTransfer::units(char16_t* text, std::size_t count) {
    for (std::size_t i = 0; i < count && !failed_; ++i) {
        auto unit = static_cast<std::uint16_t>(text[i]);
        u16(unit);
        text[i] = static_cast<char16_t>(unit);
    }
}

void DiskIOTransfer::string(std::u16string& text) {
    // stringIOFunc logs its own failed transfers, so only the state is recorded here and the calls
    // that follow are skipped.
    if (!failed_ && !stringIOFunc(io_, file_, text))
        failed_ = true;
}

void DiskIOTransfer::block(std::vector<std::uint8_t>& data, std::uint32_t& count, std::uint32_t elementSize) {
    if (!failed_ && !dataIOFunc(io_, file_, data, count, elementSize))
        failed_ = true;
}

}  // namespace sarn::detail

using sarn::detail::log;
using sarn::detail::LOG_ERROR;

// The file holds the number of UTF-16 units, then two bytes for each; an empty string is four zero
// bytes.
bool stringIOFunc(sarn::IoFunc io, std::FILE* file, std::u16string& text) {
    if (io == nullptr || file == nullptr)
        return false;
    const bool reading = sarn::isReading(io);
    // The limit to UINT32_MAX only keeps the cast from wrapping; a longer text is refused by the
    // check that follows.
    std::uint32_t count = reading ? 0 : static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), UINT32_MAX));
    // A text the reader would refuse is not written either: it would make the file unreadable.
    if (!reading && text.size() > sarn::MAX_STRING_UNITS) {
        log(nullptr, LOG_ERROR, 0, "Failed to do IO on very large string: %zu", text.size());
        return false;
    }
    if (!sarn::detail::transferCount(io, file, reading, count)) {
        sarn::detail::logTransferFailure("a string", reading, file);
        return false;
    }
    // Comes before the allocation, so that a corrupt count cannot ask for a huge buffer.
    if (count > sarn::MAX_STRING_UNITS) {
        log(nullptr, LOG_ERROR, 0, "Failed to do IO on very large string: %u", count);
        return false;
    }
    std::vector<std::uint8_t> raw(std::size_t{count} * 2);
    if (!reading)
        for (std::uint32_t i = 0; i < count; ++i)
            sarn::wire::putLe16(&raw[2 * i], static_cast<std::uint16_t>(text[i]));
    if (!sarn::detail::transfer(io, file, raw.data(), raw.size())) {
        sarn::detail::logTransferFailure("a string", reading, file);
        return false;
    }
    if (reading) {
        // Built aside, so a failed transfer leaves text whole.
        std::u16string read(count, u'\0');
        for (std::uint32_t i = 0; i < count; ++i)
            read[i] = static_cast<char16_t>(sarn::wire::le16(&raw[2 * i]));
        text = std::move(read);
    }
    // An error flag already set on the file also gives false, even if these bytes went through.
    return !std::ferror(file);
}

// The count is in elements, and elementSize only scales the byte total. Bytes are copied as they
// stand, so for wider elements the caller must put them in little-endian order, as
// transferWordBlock does.
bool dataIOFunc(sarn::IoFunc io, std::FILE* file, std::vector<std::uint8_t>& data, std::uint32_t& count,
                std::uint32_t elementSize) {
    if (io == nullptr || file == nullptr)
        return false;
    if (elementSize == 0 || elementSize > sarn::detail::MAX_ELEMENT_BYTES) {
        log(nullptr, LOG_ERROR, 0, "Failed to do IO on data block of element size %u", elementSize);
        return false;
    }
    const bool reading = sarn::isReading(io);
    if (!reading) {
        if (count > sarn::MAX_BLOCK_ITEMS) {
            log(nullptr, LOG_ERROR, 0, "Failed to do IO on very large data block: %u", count);
            return false;
        }
        // Never write past the block the record holds.
        if (data.size() < std::size_t{count} * elementSize) {
            // Ten items of 4 bytes, for example, need at least 40 bytes in data. The product is
            // formed in std::size_t, not in 32 bits.
            log(nullptr, LOG_ERROR, 0, "Failed to do IO on data block: %u items of %u bytes in a block of %zu bytes",
                count, elementSize, data.size());
            return false;
        }
        if (!sarn::detail::transferCount(io, file, false, count) ||
            !sarn::detail::transfer(io, file, data.data(), std::size_t{count} * elementSize)) {
            sarn::detail::logTransferFailure("a data block", false, file);
            return false;
        }
        return !std::ferror(file);
    }
    // Kept apart from count until the block is complete, so a failed read changes neither count
    // nor data.
    std::uint32_t readCount = 0;
    if (!sarn::detail::transferCount(io, file, true, readCount)) {
        sarn::detail::logTransferFailure("a data block", true, file);
        return false;
    }
    if (readCount > sarn::MAX_BLOCK_ITEMS) {
        log(nullptr, LOG_ERROR, 0, "Failed to do IO on very large data block: %u", readCount);
        return false;
    }
    std::vector<std::uint8_t> block(std::size_t{readCount} * elementSize);
    if (!sarn::detail::transfer(io, file, block.data(), block.size())) {
        sarn::detail::logTransferFailure("a data block", true, file);
        return false;
    }
    // Set together, so data holds exactly count elements after a read.
    data = std::move(block);
    count = readCount;
    return !std::ferror(file);
}
