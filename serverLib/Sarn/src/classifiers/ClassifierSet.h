#pragma once
// Loading a classifier set: the templates from the archive, then versions from contents.xml and
// display texts from the description file of the user's language. The installation's set file
// has its other entries extracted into "<base>/classifiers" and its XML read there; a set given
// in memory (a slave's, from its master) is read from the archive alone and writes nothing.

#include "classifiers/ClassifierDefinition.h"
#include "support/Log.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sarn::detail {

// Limits for an archive that may come from the network.
constexpr std::size_t MAX_SET_ENTRY_SIZE = 16u << 20;
constexpr std::size_t MAX_SET_TOTAL_SIZE = 64u << 20;
constexpr std::size_t MAX_SET_ENTRIES = 4096;
// An archive smaller than this is kept whole for handing to other clients.
constexpr std::size_t KEPT_ARCHIVE_LIMIT = 65532;

struct LoadedClassifierSet {
    // False when the archive could not be opened or was refused: there are no classifiers then.
    bool opened = false;
    // Template-id order; equal ids keep archive order.
    std::vector<ClassifierDefinition> definitions;
    // The whole archive when it is smaller than KEPT_ARCHIVE_LIMIT, else empty.
    std::vector<std::uint8_t> archive;
};

// "<base>/classifiers".
std::filesystem::path classifierFolder(const std::string& basePath);
// "<base>/classifiers/classifierSet.zip".
std::filesystem::path defaultClassifierSetPath(const std::string& basePath);

LoadedClassifierSet loadClassifierSetFile(const std::filesystem::path& archivePath, const std::string& basePath,
                                          SessionLog* log);
LoadedClassifierSet loadClassifierSetMemory(const std::uint8_t* data, std::size_t size, const std::string& basePath,
                                            SessionLog* log);

// The first description file "description.<major>.<language>.<country>.xml" that the language
// selector's candidates name and that opens in folder.
std::optional<std::filesystem::path> findDescriptionFile(const std::filesystem::path& folder, std::uint32_t major);

// Versions from folder's contents.xml, then texts from its description file. A missing file or
// an XML error is logged and leaves the texts as they were.
void applyFolderDescriptions(const std::filesystem::path& folder, std::vector<ClassifierDefinition>& definitions, SessionLog* log);

}  // namespace sarn::detail
