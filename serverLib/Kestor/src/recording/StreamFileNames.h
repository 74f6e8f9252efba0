#pragma once
// Where a recorder keeps its stream data files: beside the recording, named by the whole
// recording path, a dot, the stream key in decimal and ".dat" ("a.qrd" and key 1798 give
// "a.qrd.1798.dat"), so that no two recordings in a folder share one. The recorder and the
// recovery name them alike.
//
// Recorders before this naming cut the path after the last dot of its file name instead
// ("a.1798.dat"; the whole path and no dot when the name has none), which recordings named
// "a.1" and "a.2" shared. A recovery still takes such files where no other recording in the
// folder could own them.

#include <cstdint>
#include <string>
#include <vector>

namespace kestor::recording {

// The recording's folder, with its last slash ("." for a bare name).
std::string streamFileFolder(const std::string& recordingPath);
// The base the keys are appended to.
std::string streamFileBase(const std::string& recordingPath);
std::string streamFilePath(const std::string& recordingPath, std::uint32_t key);
// The keys of the recording's stream files in its folder (the base's file name, a key in
// canonical decimal and ".dat"), ascending; none when the folder cannot be read.
std::vector<std::uint32_t> streamFileKeys(const std::string& recordingPath);

// The same for the earlier naming.
std::string legacyStreamFileBase(const std::string& recordingPath);
std::string legacyStreamFilePath(const std::string& recordingPath, std::uint32_t key);
std::vector<std::uint32_t> legacyStreamFileKeys(const std::string& recordingPath);

// Whether a file in the folder other than the recording and the given base's own stream files
// could own stream files under that base: its name begins with the base's file name, or is
// that name without its last dot (whose stream files the current naming puts under it).
// True when the folder cannot be read.
bool anotherFileSharesStreamBase(const std::string& recordingPath, const std::string& base);


}  // namespace kestor::recording
