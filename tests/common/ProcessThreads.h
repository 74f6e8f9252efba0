#pragma once
// How many threads this process runs now, for tests that check a session leaves none behind.

#include <cstddef>
#include <filesystem>

namespace testcommon {

inline std::size_t processThreadCount()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

}  // namespace testcommon
