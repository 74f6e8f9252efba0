#pragma once
// What the names of classifier set entries mean, and which of them may be written to disk.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sarn::detail {

constexpr const char* CONTENTS_FILE_NAME = "contents.xml";
constexpr const char* CLASSIFIER_SET_FILE_NAME = "classifierSet.zip";
constexpr const char* CLASSIFIER_FOLDER_NAME = "classifiers";

struct TemplateEntryName {
    std::string kind;  // the part between "classifier." and the numbers
    std::uint32_t templateId = 0;
    std::uint32_t second = 0;
    std::uint32_t third = 0;
};

// "classifier.<kind>.<id>.<n>.<n>": a kind of 1-127 characters without dots, then three
// decimal numbers; anything after the third number is ignored.
std::optional<TemplateEntryName> parseTemplateEntryName(std::string_view name);

// The path below folder that an archive entry may be written to, or nothing when the name is
// empty, absolute (a leading slash or backslash, or a drive letter), holds a ".." part, or
// passes through something in folder that is not a plain folder (a link could lead outside).
// Both '/' and '\' separate parts.
std::optional<std::filesystem::path> safeEntryPath(const std::filesystem::path& folder, std::string_view name);

// The name with control characters replaced, fit for a log line.
std::string printableEntryName(std::string_view name);

}  // namespace sarn::detail
