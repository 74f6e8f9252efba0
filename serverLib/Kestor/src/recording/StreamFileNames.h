#pragma once
// Where a recorder keeps its stream data files: beside the recording, named by the recording
// path up to and with the last dot of its file name (the whole path without one), the stream
// key in decimal and ".dat". The recorder and the recovery name them alike.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestor::recording {

// The recording's folder, with its last slash ("." for a bare name).
std::string streamFileFolder(const std::string& recordingPath);
// The base the keys are appended to.
std::string streamFileBase(const std::string& recordingPath);
std::string streamFilePath(const std::string& recordingPath, std::uint32_t key);
// The key when the name (without folder) is one of the recording's stream files: the base's
// file name, a key in canonical decimal and ".dat"; none for every other name.
std::optional<std::uint32_t> streamKeyOfFileName(const std::string& recordingPath, const std::string& name);
// The keys of the recording's stream files in its folder, ascending; none when the folder
// cannot be read.
std::vector<std::uint32_t> streamFileKeys(const std::string& recordingPath);
// A mkstemp pattern for the completed copy a recovery writes beside the recording.
std::string recoveryFilePattern(const std::string& recordingPath);

}  // namespace kestor::recording
