#pragma once
// The description file of a capture: the request's parameters line by line, an empty line,
// then the sensor information text; UTF-16LE without byte-order mark, lines ending in CRLF.

#include <Kestor/KestorParams.h>

#include <filesystem>
#include <string>

namespace kestor {

std::u16string requestContentsText(const SnapshotBufferParams& params, const std::u16string& sensorInfo);

// Writes the text into a new file named name in folder, or under another free name where that
// one holds a file already, which stays as it is (writeFileUnderFreeName). The path written, or
// empty after a log line when it could not be written whole.
std::filesystem::path writeUtf16LeFile(const std::filesystem::path& folder, const std::string& name,
                                       const std::u16string& text);

}  // namespace kestor
