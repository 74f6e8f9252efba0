#pragma once
// The settings and configuration files a recording carries, written into the reader's own
// folder under the names the recording gives them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kestor::recording {

// A name usable as a file name of its own: not empty, not "." or "..", no separator ('/' or
// the recording system's '\'), no control character, at most NAME_MAX bytes in UTF-8.
bool isPlainFileName(std::u16string_view name);

// The recording's file name: what follows the path's last '/' (the whole path without one).
std::u16string recordingFileName(std::u16string_view path);

class ExtractedFiles {
public:
    explicit ExtractedFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Writes the block as folder/name, replacing what this reader extracted under that name
    // before. The full path, or empty (after a log line) when the file could not be written.
    std::u16string write(std::u16string_view name, const std::vector<std::uint8_t>& contents);

private:
    std::filesystem::path folder_;
};

}  // namespace kestor::recording
