#pragma once
// Sessions against the in-process stand-in (the session area's fixture), plus what the
// capture tests read back: UTF-16LE texts, folders.

#include "kestor-session/KestorFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestortest {

// A text as UTF-8 (for messages and comparisons).
std::string utf8(const std::u16string& text);

// The sensor information text of a session, as getSensorInfo gives it.
std::u16string sensorInfoOf(Kestor* session);

// Line ends CRLF become LF; false when a CR or LF stands alone.
bool crlfToLf(std::string& text);

// Names in the folder, sorted.
std::vector<std::string> folderEntries(const std::filesystem::path& folder);

}  // namespace kestortest
