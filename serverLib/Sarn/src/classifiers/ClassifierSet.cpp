/*
 * Turns a zip archive into a sorted list of template definitions with versions and display texts.
 * Both load functions open a ZipReader and pass it to loadFromReader, which reads the entries into
 * memory and then makes each one a template, a file to extract or a document held in memory.
 * Descriptions come last, because they are matched to definitions by template id and, for a set
 * file, are read from the folder that extraction has just filled. SetFiles hides whether the XML
 * lies in a folder or in the archive, so applyDescriptions serves both.
 */
#include "classifiers/ClassifierSet.h"

#include "classifiers/ClassifierXml.h"
#include "classifiers/EntryNames.h"
#include "classifiers/TemplateImage.h"
#include "classifiers/XmlReading.h"
#include "classifiers/ZipReader.h"
#include "support/BasePath.h"

#include <Sarn/LocaleFileSelector.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <system_error>

namespace sarn::detail {

namespace {

namespace fs = std::filesystem;

// Formatted in two passes: the first fills in the major and turns each %%s into %s, so major 3
// gives "description.3.%s.%s.xml" as the pattern for the language selector.
constexpr const char* DESCRIPTION_PATTERN = "description.%u.%%s.%%s.xml";
constexpr std::size_t DESCRIPTION_NAME_SIZE = 128;

struct SetEntry {
    ZipEntryInfo info;
    std::vector<std::uint8_t> bytes;
};

// A trailing separator marks a folder. Both kinds count, as they do in splitParts.
bool isFolderEntry(const std::string& name) {
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

// Reads every entry before anything is written, so a corrupt archive leaves no trace.
bool readEntries(ZipReader& reader, const std::string& source, SessionLog* log, std::vector<SetEntry>& entries) {
    std::vector<ZipEntryInfo> infos;
    if (!reader.listEntries(infos)) {
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Classifier set %s is corrupt: its directory cannot be read",
                    source.c_str());
        return false;
    }
    // Checked before any entry is read, so an oversized directory costs no unpacking.
    if (infos.size() > MAX_SET_ENTRIES) {
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Classifier set %s refused: more than %zu entries",
                    source.c_str(), MAX_SET_ENTRIES);
        return false;
    }
    // Counts unpacked bytes. Four entries of 16 MiB reach 64 MiB and still pass; one more byte
    // refuses the whole set.
    std::size_t total = 0;
    for (ZipEntryInfo& info : infos) {
        // The name comes from the archive, so only its printable form goes into log lines. It is
        // taken now because info is moved from below.
        const std::string name = printableEntryName(info.name);
        SetEntry entry;
        const ZipReadResult result = reader.readEntry(info, MAX_SET_ENTRY_SIZE, entry.bytes);
        if (result == ZipReadResult::corrupt) {
            detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Classifier set %s is corrupt: entry %s cannot be read",
                        source.c_str(), name.c_str());
            return false;
        }
        // Unlike a corrupt entry, one that is too large costs only itself: it is left out of
        // entries and of the total, and the rest of the set still loads.
        if (result == ZipReadResult::tooLarge) {
            detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Skipped classifier set entry %s: larger than %zu bytes",
                        name.c_str(), MAX_SET_ENTRY_SIZE);
            continue;
        }
        total += entry.bytes.size();
        if (total > MAX_SET_TOTAL_SIZE) {
            detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Classifier set %s refused: more than %zu bytes",
                        source.c_str(), MAX_SET_TOTAL_SIZE);
            return false;
        }
        entry.info = std::move(info);
        entries.push_back(std::move(entry));
    }
    return true;
}

// Replaces an existing file. The only caller ignores the result, so a failed write costs a log
// line and loading goes on.
bool writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes, SessionLog* log) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Failed to write classifier file %s: %s", path.c_str(),
                    std::strerror(errno));
        return false;
    }
    // An empty entry still creates an empty file; fwrite is skipped because data() of an empty
    // vector may be null.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here although
    // fwrite succeeded.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Failed to write classifier file %s", path.c_str());
        return false;
    }
    return true;
}

// Each refusal or failure here ends this entry alone; the caller goes on with the next one.
void extractEntry(const fs::path& folder, const SetEntry& entry, SessionLog* log) {
    const std::string name = printableEntryName(entry.info.name);
    // defaultClassifierSetPath puts the archive itself under this name in the same folder, so
    // writing the entry would overwrite the installed set.
    if (entry.info.name == CLASSIFIER_SET_FILE_NAME) {
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Skipped classifier set entry %s: it would replace the set",
                    name.c_str());
        return;
    }
    const std::optional<fs::path> path = safeEntryPath(folder, entry.info.name);
    if (!path) {
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING,
                    "Skipped classifier set entry %s: its name leads outside the classifiers folder", name.c_str());
        return;
    }
    std::error_code error;
    // For "lang/" the folder to create is lang itself, for "lang/a.xml" it is the parent of the
    // file, again lang.
    const fs::path parent = isFolderEntry(entry.info.name) ? *path : path->parent_path();
    fs::create_directories(parent, error);
    if (error) {
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Failed to create folder %s: %s", parent.c_str(),
                    error.message().c_str());
        return;
    }
    if (!isFolderEntry(entry.info.name))
        writeFile(*path, entry.bytes, log);
}

// Applies the same size limit as TemplateImage::fromBody, so a definition added here has a body
// that fromBody accepts. Entries with equal template ids are each added.
void addTemplate(const SetEntry& entry, std::uint32_t templateId, std::vector<ClassifierDefinition>& definitions, SessionLog* log) {
    if (entry.bytes.size() > TemplateImage::MAX_BODY_SIZE) {
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Skipped classifier template %s: larger than %zu bytes",
                    printableEntryName(entry.info.name).c_str(), TemplateImage::MAX_BODY_SIZE);
        return;
    }
    ClassifierDefinition definition;
    definition.templateId = templateId;
    definition.entryName = entry.info.name;
    definition.body = entry.bytes;
    definitions.push_back(std::move(definition));
}

// The value missing stands for any failure to open the file, not just for its absence.
enum class FileRead { ok, missing, tooLarge, failed };

// Reads until the end instead of asking for the size first. The limit is inclusive, and bytes
// holds content only when the result is ok.
FileRead readWholeFile(const fs::path& path, std::size_t limit, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return FileRead::missing;
    FileRead result = FileRead::ok;
    std::uint8_t chunk[16 * 1024];
    for (;;) {
        const std::size_t count = std::fread(chunk, 1, sizeof chunk, file);
        bytes.insert(bytes.end(), chunk, chunk + count);
        // Checked after every chunk, so a huge or growing file brings in at most one 16 KiB chunk
        // beyond the limit.
        if (bytes.size() > limit) {
            result = FileRead::tooLarge;
            break;
        }
        // A short read means either the end or an error, and only ferror tells them apart. A file
        // of exactly 32768 bytes takes a third read that returns 0.
        if (count < sizeof chunk) {
            if (std::ferror(file))
                result = FileRead::failed;
            break;
        }
    }
    std::fclose(file);
    if (result != FileRead::ok)
        bytes.clear();
    return result;
}

// Reads an XML file of the classifier folder; false (after a log line unless it is missing and
// quiet) when it cannot be used.
bool readXmlFile(const fs::path& path, SessionLog* log, std::vector<std::uint8_t>& bytes) {
    switch (readWholeFile(path, MAX_SET_ENTRY_SIZE, bytes)) {
    case FileRead::ok:
        return true;
    case FileRead::missing:
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Failed to Open Classifer XML file : %s", path.c_str());
        return false;
    case FileRead::tooLarge:
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Classifier file %s refused: more than %zu bytes",
                    path.c_str(), MAX_SET_ENTRY_SIZE);
        return false;
    // Leaves the switch for the general message below it.
    case FileRead::failed:
        break;
    }
    detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Failed to read classifier file %s", path.c_str());
    return false;
}

bool opensForReading(const fs::path& path) {
    std::error_code error;
    // Needed because on some platforms fopen can open a directory for reading, which would make a
    // folder pass as a description file.
    if (!fs::is_regular_file(path, error))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}


// A set's XML files by name, wherever they are: opens tells whether one can be read, read
// reads it (logging why not) and pathOf names it in messages.
struct SetFiles {
    std::function<bool(const std::string& name)> opens;
    std::function<bool(const std::string& name, SessionLog* log, std::vector<std::uint8_t>& bytes)> read;
    std::function<std::string(const std::string& name)> pathOf;
    std::string where;  // the folder or the archive
};

// The functions hold their own copy of folder, so the result may outlive the argument.
SetFiles folderFiles(const fs::path& folder) {
    return {[folder](const std::string& name) { return opensForReading(folder / name); },
            [folder](const std::string& name, SessionLog* log, std::vector<std::uint8_t>& bytes) {
                return readXmlFile(folder / name, log, bytes);
            },
            [folder](const std::string& name) { return (folder / name).string(); }, folder.string()};
}

// Documents is captured by reference and must outlive the result; source is copied. Names are
// compared whole, so an entry "sub/contents.xml" is not found as "contents.xml".
SetFiles archiveFiles(const std::map<std::string, std::vector<std::uint8_t>>& documents, const std::string& source) {
    return {[&documents](const std::string& name) { return documents.count(name) != 0; },
            [&documents, source](const std::string& name, SessionLog* log, std::vector<std::uint8_t>& bytes) {
                const auto found = documents.find(name);
                if (found == documents.end()) {
                    detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Failed to Open Classifer XML file : %s in %s",
                                name.c_str(), source.c_str());
                    return false;
                }
                // Copied, not moved, so the same document can be read again.
                bytes = found->second;
                return true;
            },
            [source](const std::string& name) { return name + " in " + source; }, source};
}

// The first description file "description.<major>.<language>.<country>.xml" that the language
// selector's candidates name and that opens.
std::optional<std::string> findDescriptionName(const SetFiles& files, std::uint32_t major) {
    char pattern[DESCRIPTION_NAME_SIZE];
    std::snprintf(pattern, sizeof pattern, DESCRIPTION_PATTERN, major);
    const LocaleFileSelector selector;
    // The loop has no bound of its own: it ends when the selector returns 0 for an index or when a
    // candidate opens. Earlier candidates win.
    for (unsigned index = 0;; ++index) {
        char name[DESCRIPTION_NAME_SIZE];
        const int result = selector.GetLocaleFilePath(index, true, pattern, name, sizeof name);
        if (result == 0)
            return std::nullopt;
        // A candidate without names (-1) or whose name did not fit (2) names no file.
        if (result == 1 && files.opens(name))
            return std::string(name);
    }
}

// Versions from contents.xml, then texts from the description file of the user's language. A
// missing file or an XML error is logged and leaves the texts as they were.
void applyDescriptions(const SetFiles& files, std::vector<ClassifierDefinition>& definitions, SessionLog* log) {
    // Stays 1 when contents.xml is missing or broken, so display texts are still looked for.
    std::uint32_t major = 1;
    std::vector<std::uint8_t> document;
    ClassifierContents contents;
    XmlParser parser;
    if (files.read(CONTENTS_FILE_NAME, log, document) &&
        readClassifierContents(parser, document, files.pathOf(CONTENTS_FILE_NAME), log, contents)) {
        major = contents.descriptionMajor;
        // Versions are applied in document order: if a template id occurs twice the later version
        // stays, and each definition with that id gets it. Ids without a definition have no
        // effect.
        for (const TemplateVersion& version : contents.versions) {
            for (ClassifierDefinition& definition : definitions)
                if (definition.templateId == version.templateId)
                    definition.display.version = version.version;
        }
    }

    // Looked up only now because the file name contains the major that contents.xml may have
    // changed.
    const std::optional<std::string> descriptionName = findDescriptionName(files, major);
    if (!descriptionName) {
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "No classifier description file for major %u in %s",
                    major, files.where.c_str());
        return;
    }
    std::vector<ClassifierDescription> descriptions;
    if (!files.read(*descriptionName, log, document) ||
        !readClassifierDescriptions(parser, document, files.pathOf(*descriptionName), log, descriptions))
        return;
    for (const ClassifierDescription& description : descriptions) {
        for (ClassifierDefinition& definition : definitions)
            if (definition.templateId == description.templateId)
                applyDescription(description, definition.display);
    }
}

// The set's own XML files are read from the classifiers folder (the installation's set, whose
// other entries are extracted there) or straight from the archive (a set that came from
// outside, which writes nothing).
enum class SetPlace { folder, memory };

// Common path of both load functions. The result keeps opened false only if readEntries refuses
// the archive; later failures are logged and leave the templates usable.
LoadedClassifierSet loadFromReader(ZipReader& reader, const std::string& source, const std::string& basePath,
                                   SetPlace place, SessionLog* log) {
    LoadedClassifierSet set;
    std::vector<SetEntry> entries;
    if (!readEntries(reader, source, log, entries))
        return set;
    // The wanted entries are in memory by now, so the reader is finished with before anything is
    // written.
    reader.close();

    const fs::path folder = classifierFolder(basePath);
    // Kept for the loop below: when the folder cannot be created, extraction is skipped for every
    // entry, but templates are still gathered.
    std::error_code error;
    if (place == SetPlace::folder) {
        fs::create_directories(folder, error);
        if (error)
            detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Failed to create folder %s: %s", folder.c_str(),
                        error.message().c_str());
    }

    // Filled only for SetPlace::memory. It must live until applyDescriptions returns, since
    // archiveFiles refers to it.
    std::map<std::string, std::vector<std::uint8_t>> documents;
    for (SetEntry& entry : entries) {
        // The template test comes first, so templates are never written to disk or kept as
        // documents. Of two documents with the same name, emplace keeps the first.
        if (const std::optional<TemplateEntryName> name = parseTemplateEntryName(entry.info.name))
            addTemplate(entry, name->templateId, set.definitions, log);
        else if (place == SetPlace::memory)
            documents.emplace(entry.info.name, std::move(entry.bytes));
        else if (!error)
            extractEntry(folder, entry, log);
    }
    // The sort must be stable to keep the order promised for equal ids: 7, 3, 7 becomes 3, first
    // 7, second 7.
    std::stable_sort(set.definitions.begin(), set.definitions.end(),
                     [](const ClassifierDefinition& a, const ClassifierDefinition& b) { return a.templateId < b.templateId; });
    // Set even if the archive held no templates, and before the descriptions, whose failure does
    // not count against the set.
    set.opened = true;
    // Reads whatever the folder holds now, which includes files that were there before this
    // extraction.
    if (place == SetPlace::folder)
        applyFolderDescriptions(folder, set.definitions, log);
    else
        applyDescriptions(archiveFiles(documents, source), set.definitions, log);
    return set;
}

}  // namespace

fs::path classifierFolder(const std::string& basePath) {
    return fs::path(normalizedBasePath(basePath)) / CLASSIFIER_FOLDER_NAME;
}

fs::path defaultClassifierSetPath(const std::string& basePath) {
    return classifierFolder(basePath) / CLASSIFIER_SET_FILE_NAME;
}

LoadedClassifierSet loadClassifierSetFile(const fs::path& archivePath, const std::string& basePath, SessionLog* log) {
    ZipReader reader;
    if (!reader.openFile(archivePath.string())) {
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Failed to Open Classifer XML file : %s",
                    archivePath.c_str());
        return {};
    }
    // A raw copy of the file, separate from the reader's access to it. If it cannot be taken, the
    // set still loads and archive stays empty.
    std::vector<std::uint8_t> archive;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(archivePath, error);
    // The size test avoids reading a large file for nothing; the limit on the read covers a file
    // that grows in between. That limit is inclusive, hence the minus 1: 65531 bytes are kept,
    // 65532 are not.
    if (!error && size < KEPT_ARCHIVE_LIMIT && readWholeFile(archivePath, KEPT_ARCHIVE_LIMIT - 1, archive) != FileRead::ok)
        archive.clear();
    LoadedClassifierSet set = loadFromReader(reader, archivePath.string(), basePath, SetPlace::folder, log);
    if (set.opened)
        set.archive = std::move(archive);
    return set;
}

LoadedClassifierSet loadClassifierSetMemory(const std::uint8_t* data, std::size_t size, const std::string& basePath,
                                            SessionLog* log) {
    ZipReader reader;
    if (!reader.openMemory(data, size)) {
        // The format takes an int, so the size is capped before the cast: 3 GiB is logged as
        // 2147483647.
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Failed to Open Classifer XML binary of size %d",
                    static_cast<int>(std::min<std::size_t>(size, INT32_MAX)));
        return {};
    }
    // Stands in for a path in messages, for example "contents.xml in binary of size 500".
    const std::string source = "binary of size " + std::to_string(size);
    LoadedClassifierSet set = loadFromReader(reader, source, basePath, SetPlace::memory, log);
    // The bytes are copied, so the caller's buffer is not needed after the return. A refused set
    // hands back no archive.
    if (set.opened && size < KEPT_ARCHIVE_LIMIT)
        set.archive.assign(data, data + size);
    return set;
}

std::optional<fs::path> findDescriptionFile(const fs::path& folder, std::uint32_t major) {
    const std::optional<std::string> name = findDescriptionName(folderFiles(folder), major);
    if (!name)
        return std::nullopt;
    return folder / *name;
}

void applyFolderDescriptions(const fs::path& folder, std::vector<ClassifierDefinition>& definitions, SessionLog* log) {
    applyDescriptions(folderFiles(folder), definitions, log);
}

}  // namespace sarn::detail
