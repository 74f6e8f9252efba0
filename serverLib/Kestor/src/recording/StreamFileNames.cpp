#include "recording/StreamFileNames.h"

#include "recording/RecordingFormat.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include <dirent.h>

namespace kestor::recording {

namespace {

std::size_t fileNameStart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

std::string streamFileFolder(const std::string& recordingPath) {
    const std::size_t start = fileNameStart(recordingPath);
    return start == 0 ? std::string(".") : recordingPath.substr(0, start);
}

std::string streamFileBase(const std::string& recordingPath) {
    const std::size_t dot = recordingPath.rfind('.');
    if (dot == std::string::npos || dot < fileNameStart(recordingPath))
        return recordingPath;
    return recordingPath.substr(0, dot + 1);
}

std::string streamFilePath(const std::string& recordingPath, std::uint32_t key) {
    return streamFileBase(recordingPath) + std::to_string(key) + STREAM_FILE_SUFFIX;
}

std::optional<std::uint32_t> streamKeyOfFileName(const std::string& recordingPath, const std::string& name) {
    const std::string base = streamFileBase(recordingPath);
    const std::string prefix = base.substr(fileNameStart(base));
    const std::size_t suffixBytes = std::strlen(STREAM_FILE_SUFFIX);
    if (name.size() <= prefix.size() + suffixBytes || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffixBytes, suffixBytes, STREAM_FILE_SUFFIX) != 0)
        return std::nullopt;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffixBytes);
    std::uint32_t key = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), key);
    // Only the writer's own spelling: no sign, no leading zero, nothing after the digits.
    if (error != std::errc() || end != digits.data() + digits.size() || std::to_string(key) != digits)
        return std::nullopt;
    return key;
}

std::vector<std::uint32_t> streamFileKeys(const std::string& recordingPath) {
    std::vector<std::uint32_t> keys;
    DIR* dir = ::opendir(streamFileFolder(recordingPath).c_str());
    if (dir == nullptr)
        return keys;
    while (const dirent* entry = ::readdir(dir))
        if (const std::optional<std::uint32_t> key = streamKeyOfFileName(recordingPath, entry->d_name))
            keys.push_back(*key);
    ::closedir(dir);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string recoveryFilePattern(const std::string& recordingPath) {
    const std::size_t start = fileNameStart(recordingPath);
    return recordingPath.substr(0, start) + "." + recordingPath.substr(start) + ".recovering-XXXXXX";
}

}  // namespace kestor::recording
