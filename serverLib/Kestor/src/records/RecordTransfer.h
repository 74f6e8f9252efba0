#pragma once
// Helpers the session library's record serialisers share on top of the protocol library's
// transfer.

#include <Sarn/DiskIOTransfer.h>

#include <cstdint>

namespace kestor::records {

// Reading: a count that indexes an array is kept within [low, high], so a crafted recording
// cannot make a reader run past the array; a clamped value is logged.
void clampCount(sarn::DiskIOTransfer& t, int& count, int low, int high, const char* what);
void clampCount(sarn::DiskIOTransfer& t, std::uint32_t& count, std::uint32_t high, const char* what);

inline void transferInt(sarn::DiskIOTransfer& t, int& value) {
    std::int32_t v = value;
    t.i32(v);
    value = v;
}

}  // namespace kestor::records
