/*
 * Builds three lines of text about the machine from system files, uname and sysconf, and sends
 * them to the library log. A source that cannot be read yields a placeholder or a zero, so there
 * are three lines in every case. The library log must be open before the lines are logged, or they
 * are dropped.
 */
#include "support/HostInfo.h"

#include "support/Log.h"

#include <cstdio>
#include <fstream>
#include <string_view>

#include <sys/utsname.h>
#include <unistd.h>

namespace sarn::detail {

namespace {

constexpr std::size_t MAX_DESCRIPTION_UNITS = 1024;
constexpr std::uint32_t HOST_INFORMATION_CODE = 0xF0000000;
constexpr unsigned long long BYTES_PER_MB = 1024ull * 1024ull;

std::string limited(std::string text) {
    if (text.size() > MAX_DESCRIPTION_UNITS)
        text.resize(MAX_DESCRIPTION_UNITS);
    return text;
}

// Strips quotes as well as blanks, since os-release values may be quoted. Text of nothing but
// these characters gives an empty string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n\"");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n\"");
    return std::string(text.substr(first, last - first + 1));
}

// The value of "key: value" or "key=value" lines of a system file, for the first matching key.
std::string fileValue(const char* path, std::string_view key, char separator) {
    // A file that cannot be opened makes the first getline fail, so it ends as an empty value,
    // just like a missing key.
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const auto at = line.find(separator);
        // Splits at the first separator only, so the value may contain further ones.
        if (at != std::string::npos && trimmed(std::string_view(line).substr(0, at)) == key)
            return trimmed(std::string_view(line).substr(at + 1));
    }
    return {};
}

std::string osDescription() {
    std::string text = fileValue("/etc/os-release", "PRETTY_NAME", '=');
    utsname system{};
    if (uname(&system) == 0) {
        for (const char* part : {system.sysname, system.release, system.machine}) {
            // Avoids a leading blank when os-release gave no name.
            if (!text.empty())
                text += ' ';
            text += part;
        }
    }
    return limited(text.empty() ? "unknown operating system" : text);
}

std::string processorDescription() {
    std::string name = fileValue("/proc/cpuinfo", "model name", ':');
    if (name.empty())
        name = "unknown processor";
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure; the count then falls back to 1.
    const unsigned count = online > 0 ? static_cast<unsigned>(online) : 1;
    char countText[32];
    std::snprintf(countText, sizeof countText, "(%u cpu%s)", count, count > 1 ? "s" : "");
    return limited(name + " " + countText);
}

std::string memoryDescription() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // Widened before multiplying, because the product can exceed a 32-bit long.
    const unsigned long long bytes =
        pages > 0 && pageSize > 0 ? static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize) : 0;
    char text[32];
    // Rounds up: one byte over 1024 MB prints 1025, while an unknown size of 0 stays 0.
    std::snprintf(text, sizeof text, "%u MB RAM", static_cast<unsigned>((bytes + BYTES_PER_MB - 1) / BYTES_PER_MB));
    return text;
}

}  // namespace

std::vector<std::string> hostDescriptionLines() {
    return {osDescription(), processorDescription(), memoryDescription()};
}

void logHostDescription() {
    // Passed through "%s" so that a percent sign in a description is not read as a format. The log
    // keeps at most 511 units of each text.
    for (const std::string& line : hostDescriptionLines())
        log(nullptr, LOG_INFO, HOST_INFORMATION_CODE, "%s", line.c_str());
}

}  // namespace sarn::detail
