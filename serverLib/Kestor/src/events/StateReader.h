#pragma once
// Reads a stream's saved state back in play-back. A short read stops every later read, and a
// count whose items cannot fit into the bytes left of the file is refused before anything is
// allocated for it; each failure logs one line naming the stream and the item.

#include <Sarn/DiskIO.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kestor {

class StateReader {
public:
    // stream: its name in log lines.
    StateReader(std::FILE* file, std::uint16_t major, std::uint16_t minor, const char* stream);

    bool failed() const { return failed_; }
    std::uint16_t major() const { return major_; }
    std::uint16_t minor() const { return minor_; }

    // A u32 count of items of itemBytes each that must fit into what is left.
    bool count(std::uint32_t& value, std::uint64_t itemBytes, const char* item);
    bool u32(std::uint32_t& value, const char* item);
    // A record through its serialiser at the reader's version.
    template <typename Record>
    bool record(Record& r, const char* item) {
        if (failed_)
            return false;
        if (!r.diskIO(sarn::fileRead, file_, major_, minor_))
            return fail(item);
        return true;
    }

    // The bytes a record takes at this version, as its serialiser writes it (records of fixed
    // size only).
    template <typename Record>
    std::uint64_t recordBytes() const {
        Record r;
        return serialisedBytes([&r, this](std::FILE* f) { return r.diskIO(sarn::fileWrite, f, major_, minor_); });
    }

    bool fail(const char* item);

private:
    template <typename Write>
    static std::uint64_t serialisedBytes(Write write);
    std::uint64_t bytesLeft() const;

    std::FILE* file_;
    std::uint16_t major_;
    std::uint16_t minor_;
    const char* stream_;
    bool failed_ = false;
};

template <typename Write>
std::uint64_t StateReader::serialisedBytes(Write write) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    if (memory == nullptr)
        return 1;
    write(memory);
    std::fclose(memory);
    std::free(buffer);
    return size == 0 ? 1 : size;
}

}  // namespace kestor
