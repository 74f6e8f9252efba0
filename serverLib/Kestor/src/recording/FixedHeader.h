#pragma once
// The first bytes of a recording: magic, version, total length and (from 1.8) the header tag.

#include "recording/RecordingInput.h"

#include <Sarn/SarnTypes.h>

#include <cstdint>

namespace kestor::recording {

struct FixedHeader {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint32_t length = 0;
    std::uint64_t headerTag = 0;
};

// Reads and checks the fixed header from the start of the file: 0 when the variable header
// may be read next; 22 not a recording, 24 a length that differs from the file's size (also
// 0, an unfinished recording, and a file too short to hold the fixed header), 23 a version
// newer than this reader's. The header is filled as far as it was read.
sarn::OpenStatus readFixedHeader(RecordingInput& in, FixedHeader& header);

}  // namespace kestor::recording
