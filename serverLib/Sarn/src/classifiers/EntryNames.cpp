/*
 * Parses the names of archive entries and decides where an entry may be written. Template names
 * are read left to right by small helpers that each consume what they match from a shared
 * string_view. Paths are built up part by part and checked against the disk at every step, so the
 * answer holds for the folder as it is at the time of the call.
 */
#include "classifiers/EntryNames.h"

#include <system_error>
#include <vector>

namespace sarn::detail {

namespace {

constexpr std::string_view TEMPLATE_PREFIX = "classifier.";
constexpr std::size_t MAX_KIND_LENGTH = 127;

// Takes the leading digits off text and stops at the first other character. On failure neither
// text nor value is changed.
bool readNumber(std::string_view& text, std::uint32_t& value) {
    std::size_t digits = 0;
    std::uint64_t number = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        number = number * 10 + static_cast<unsigned>(text[digits] - '0');
        // Tested after every digit, so the 64-bit number cannot overflow: 4294967295 passes,
        // 4294967296 fails.
        if (number > UINT32_MAX)
            return false;
        ++digits;
    }
    if (digits == 0)
        return false;
    value = static_cast<std::uint32_t>(number);
    text.remove_prefix(digits);
    return true;
}

bool readDot(std::string_view& text) {
    if (text.empty() || text.front() != '.')
        return false;
    text.remove_prefix(1);
    return true;
}

// Empty parts are dropped, so "a//b\c/" gives a, b and c. The loop runs one step past the end to
// close the last part.
std::vector<std::string_view> splitParts(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            if (i > start)
                parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace

// For example "classifier.foo.12.3.4.bin" gives kind foo, template id 12, second 3 and third 4.
std::optional<TemplateEntryName> parseTemplateEntryName(std::string_view name) {
    if (name.substr(0, TEMPLATE_PREFIX.size()) != TEMPLATE_PREFIX)
        return std::nullopt;
    name.remove_prefix(TEMPLATE_PREFIX.size());
    const std::size_t dot = name.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot > MAX_KIND_LENGTH)
        return std::nullopt;
    TemplateEntryName parsed;
    parsed.kind.assign(name.substr(0, dot));
    name.remove_prefix(dot + 1);
    if (!readNumber(name, parsed.templateId) || !readDot(name) || !readNumber(name, parsed.second) ||
        !readDot(name) || !readNumber(name, parsed.third))
        return std::nullopt;
    return parsed;
}

std::optional<std::filesystem::path> safeEntryPath(const std::filesystem::path& folder, std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return std::nullopt;
    if (name.size() >= 2 && name[1] == ':')
        return std::nullopt;
    const std::vector<std::string_view> parts = splitParts(name);
    if (parts.empty())
        return std::nullopt;
    std::filesystem::path path = folder;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Whole parts are compared, so a name such as "a..b" is still accepted.
        if (parts[i] == ".." || parts[i] == ".")
            return std::nullopt;
        path /= std::string(parts[i]);
        // Every folder on the way that exists already must be a real folder, not a link.
        std::error_code error;
        // symlink_status looks at the link itself, where status would follow it. A part that does
        // not exist yet passes.
        const auto status = std::filesystem::symlink_status(path, error);
        const bool last = i + 1 == parts.size();
        // Holds for the last part too, because opening a link for writing would write to its
        // target.
        if (std::filesystem::is_symlink(status))
            return std::nullopt;
        if (!last && std::filesystem::exists(status) && !std::filesystem::is_directory(status))
            return std::nullopt;
    }
    return path;
}

std::string printableEntryName(std::string_view name) {
    std::string text(name);
    for (char& c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // replaced, which would spoil UTF-8 names.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return text;
}

}  // namespace sarn::detail
