#pragma once
// Removes a recording's stream files that no writer holds: those left by an earlier recording
// under the same name (a new recording would otherwise find them beside it), or those of a
// recording that is thrown away. A file a live writer holds, one another file in the folder may
// own, or one that only has a stream file's name (its bytes are not a writer's whole file) stays.

#include <string>
#include <vector>

namespace kestor::recording {

// The stream files removeUnheldStreamFiles would remove, found without changing anything: a new
// recording checks its names against them before it touches the folder.
std::vector<std::string> unheldStreamFiles(const std::string& recordingPath);

// Logs each file removed or left.
void removeUnheldStreamFiles(const std::string& recordingPath);

}  // namespace kestor::recording
