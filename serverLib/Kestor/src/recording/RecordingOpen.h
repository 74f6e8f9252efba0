#pragma once
// Opening a recording for reading: a regular file, read-only, under a shared lock that keeps
// a recorder (which holds the exclusive lock) and a reader apart.

#include <Sarn/SarnTypes.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace kestor::recording {

struct OpenedRecording {
    sarn::OpenStatus status = sarn::OPEN_CONNECTED;
    std::FILE* file = nullptr;  // on status 0 only
    std::uint64_t size = 0;
};

// 0 with the open file; 20 missing, 21 busy (a recorder holds it), 19 anything else, each
// after its log line.
OpenedRecording openRecording(const std::string& path);

}  // namespace kestor::recording
