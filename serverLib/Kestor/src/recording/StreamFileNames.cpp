/*
 * Maps a recording's path to the names of its stream files and back. Forward, a base is joined
 * with a decimal key and the suffix; backward, the recording's folder is listed and each name is
 * parsed against the base. Current and legacy naming differ only in that base, so both share
 * pathOfBase and keysUnderBase. Nothing is cached: each lookup reads the folder again, and only
 * names are examined, not file contents.
 */
#include "recording/StreamFileNames.h"

#include "recording/RecordingFormat.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <optional>

#include <dirent.h>

namespace kestor::recording {

namespace {

std::size_t fileNameStart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string pathOfBase(const std::string& base, std::uint32_t key) {
    return base + std::to_string(key) + STREAM_FILE_SUFFIX;
}

// The key when the name is the base's file name, a key in canonical decimal and ".dat".
std::optional<std::uint32_t> keyOfNameUnderBase(const std::string& base, const std::string& name) {
    const std::string prefix = base.substr(fileNameStart(base));
    const std::size_t suffixBytes = std::strlen(STREAM_FILE_SUFFIX);
    // The size test demands at least one character for the key and keeps the subtraction below
    // from wrapping.
    if (name.size() <= prefix.size() + suffixBytes || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffixBytes, suffixBytes, STREAM_FILE_SUFFIX) != 0)
        return std::nullopt;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffixBytes);
    std::uint32_t key = 0;
    // A number too large for 32 bits, such as 4294967296, comes back as an error; "007" parses as
    // 7 but fails the comparison with "7".
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), key);
    // Only the writer's own spelling: no sign, no leading zero, nothing after the digits.
    if (error != std::errc() || end != digits.data() + digits.size() || std::to_string(key) != digits)
        return std::nullopt;
    return key;
}

// Calls visit with each name in the recording's folder; false when the folder cannot be read.
bool forEachNameInFolder(const std::string& recordingPath, const std::function<void(const std::string&)>& visit) {
    DIR* dir = ::opendir(streamFileFolder(recordingPath).c_str());
    if (dir == nullptr)
        return false;
    while (const dirent* entry = ::readdir(dir))
        visit(entry->d_name);
    ::closedir(dir);
    return true;
}

// Keys come back ascending, since readdir gives no useful order. An unreadable folder yields the
// same empty list as one without stream files.
std::vector<std::uint32_t> keysUnderBase(const std::string& recordingPath, const std::string& base) {
    std::vector<std::uint32_t> keys;
    forEachNameInFolder(recordingPath, [&](const std::string& name) {
        if (const std::optional<std::uint32_t> key = keyOfNameUnderBase(base, name))
            keys.push_back(*key);
    });
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

std::string streamFileFolder(const std::string& recordingPath) {
    const std::size_t start = fileNameStart(recordingPath);
    return start == 0 ? std::string(".") : recordingPath.substr(0, start);
}

std::string streamFileBase(const std::string& recordingPath) {
    return recordingPath + ".";
}

std::string streamFilePath(const std::string& recordingPath, std::uint32_t key) {
    return pathOfBase(streamFileBase(recordingPath), key);
}

std::vector<std::uint32_t> streamFileKeys(const std::string& recordingPath) {
    return keysUnderBase(recordingPath, streamFileBase(recordingPath));
}

// "a.qrd" gives "a.", so key 5 is "a.5.dat". In "/x.d/rec" the last dot belongs to the folder, so
// the whole path is the base and key 5 is "/x.d/rec5.dat".
std::string legacyStreamFileBase(const std::string& recordingPath) {
    const std::size_t dot = recordingPath.rfind('.');
    if (dot == std::string::npos || dot < fileNameStart(recordingPath))
        return recordingPath;
    return recordingPath.substr(0, dot + 1);
}

std::string legacyStreamFilePath(const std::string& recordingPath, std::uint32_t key) {
    return pathOfBase(legacyStreamFileBase(recordingPath), key);
}

std::vector<std::uint32_t> legacyStreamFileKeys(const std::string& recordingPath) {
    return keysUnderBase(recordingPath, legacyStreamFileBase(recordingPath));
}

// For "a.qrd" with base "a.", a neighbour "a.txt" or plain "a" counts as a possible owner, while
// "a.5.dat" is itself a stream file and does not. A folder that cannot be read counts as shared,
// so callers leave the files alone.
bool anotherFileSharesStreamBase(const std::string& recordingPath, const std::string& base) {
    const std::string own = recordingPath.substr(fileNameStart(recordingPath));
    const std::string prefix = base.substr(fileNameStart(base));
    const std::string prefixWithoutDot =
        !prefix.empty() && prefix.back() == '.' ? prefix.substr(0, prefix.size() - 1) : std::string();
    bool shared = false;
    const bool read = forEachNameInFolder(recordingPath, [&](const std::string& name) {
        if (name == own || name == "." || name == ".." || keyOfNameUnderBase(base, name))
            return;
        if (name.compare(0, prefix.size(), prefix) == 0 || (!prefixWithoutDot.empty() && name == prefixWithoutDot))
            shared = true;
    });
    return shared || !read;
}

}  // namespace kestor::recording
