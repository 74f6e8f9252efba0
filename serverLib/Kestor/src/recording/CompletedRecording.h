#pragma once
// A recording is finished by writing its completed form beside it and renaming that over its
// name: the header bytes of the unfinished file with the total length set, the stop time, the
// section count and each stream's section from its stream file. The recorder's close and the
// recovery both finish a recording so; until the rename the name holds the unfinished recording
// (its header, which a recovery completes from the stream files), afterwards the whole one, and
// never a part of either.

#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kestor::recording {

// One stream's section: bytes [0, end) of its stream file with the message count at countAt
// replaced by messages.
struct CompletedSection {
    std::uint32_t key = 0;
    int fd = -1;
    std::uint64_t end = 0;
    std::uint64_t countAt = 0;
    std::uint32_t messages = 0;
};

struct CompletedRecording {
    int error = 0;            // 0, or the system error (EOVERFLOW: too long for the length field)
    std::uint64_t length = 0; // the completed file's size, its length field
};

// Reads the header from unfinished (bytes [0, headerEnd)); the completed file gets mode and
// replaces what is at path (a link is replaced, never followed). On failure nothing at path
// changed and nothing new is left.
CompletedRecording replaceWithCompletedRecording(const std::string& path, int unfinished, std::uint64_t headerEnd,
                                                 std::uint32_t stopTime, const std::vector<CompletedSection>& sections,
                                                 mode_t mode);

}  // namespace kestor::recording
