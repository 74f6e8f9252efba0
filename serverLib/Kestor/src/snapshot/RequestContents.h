#pragma once
// The description file of a capture: the request's parameters line by line, an empty line,
// then the sensor information text; UTF-16LE without byte-order mark, lines ending in CRLF.

#include <Kestor/KestorParams.h>

#include <filesystem>
#include <string>

namespace kestor {

std::u16string requestContentsText(const SnapshotBufferParams& params, const std::u16string& sensorInfo);

// Deletes whatever is at the path, then writes the text into a new file (never through a
// link). False, after a log line, when it could not be written whole.
bool writeUtf16LeFile(const std::filesystem::path& path, const std::u16string& text);

}  // namespace kestor
