/*
 * Supplies request type names, the two file functions that select a transfer's direction, and the
 * library version as a number and as text.
 */
#include <Sarn/Sarn.h>

#include "support/Text.h"

#include <cstdio>
#include <ctime>

namespace sarn {

const char* requestTypeName(int type) {
    static constexpr const char* names[] = {"Monitored Band",          "HwFFT Stream",        "PVF Stream",
                                            "PVT Stream",              "AQ Stream",           "Interferer Stream",
                                            "802.11 Event Stream",     "Geiger Counter Stream",
                                            "802.11 Periodic Records", "Snapshot Buffer Stream"};
    // Types count from 1 while the array counts from 0: type 1 gives "Monitored Band" and type 10
    // the last name.
    if (type < 1 || type > 10)
        return "Illegal Request Type";
    return names[type - 1];
}

std::size_t fileRead(void* buffer, std::size_t size, std::size_t count, std::FILE* file) {
    return std::fread(buffer, size, count, file);
}

// Wraps fwrite because its buffer is const, which does not match the signature shared with
// fileRead.
std::size_t fileWrite(void* buffer, std::size_t size, std::size_t count, std::FILE* file) {
    return std::fwrite(buffer, size, count, file);
}

// Direction is decided by function address, so a custom reader is not recognised as one.
bool isReading(IoFunc io) {
    return io == &fileRead || io == static_cast<IoFunc>(&std::fread);
}

}  // namespace sarn

const std::uint32_t _sarnVerNo = sarn::LIBRARY_VERSION;

// The buffer must have room for 14 char16_t units.
char16_t* getSarnVersionString(char16_t* buffer, std::uint32_t version) {
    sarn::detail::copyToFixed(buffer, 14, sarn::detail::toU16(sarn::detail::versionText(version)));
    return buffer;
}
