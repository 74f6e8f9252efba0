/*
 * Finds, opens and reads one language library. load() walks the selector's candidates until dlopen
 * succeeds; the constructor then copies the strings into a map and registers the library's Qt
 * resources under a root of its own. From there text() answers from the map and formPath() only
 * composes a path. The destructor undoes the steps in reverse.
 */
#include "language/LanguageLibrary.h"

#include "LumerinLanguage.h"

#include <Sarn/LocaleFileSelector.h>

#include <QResource>

#include <atomic>
#include <climits>
#include <dlfcn.h>

namespace qrd {
namespace {

constexpr char kLibraryPattern[] = "libLumerin%s.so";

// Escapes the folder for the selector's pattern, whose only code is the language's %s.
std::string patternIn(const std::filesystem::path& folder) {
    // Each '%' is doubled so that it stands for itself: "/opt/50%" becomes
    // "/opt/50%%/libLumerin%s.so".
    std::string pattern;
    for (const char c : folder.string()) {
        pattern += c;
        if (c == '%')
            pattern += '%';
    }
    // An empty folder gets no slash, which would otherwise point the pattern at the root
    // directory.
    if (!pattern.empty() && pattern.back() != '/')
        pattern += '/';
    return pattern + kLibraryPattern;
}

QString newResourceRoot() {
    // Qt's resource tree is shared by the whole process, so the counter gives each load a
    // different root, even for the same file. It is atomic so that loads on two threads cannot
    // draw the same number.
    static std::atomic<unsigned> next{0};
    return QStringLiteral("/lumerin-language-%1").arg(next++);
}

}  // namespace

std::filesystem::path LanguageLibrary::ownFolder() {
    Dl_info info{};
    // The address of a function in this library makes dladdr report the file that this code was
    // loaded from, not the program's.
    if (dladdr(reinterpret_cast<const void*>(&LanguageLibrary::ownFolder), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

std::unique_ptr<LanguageLibrary> LanguageLibrary::load(const std::filesystem::path& folder) {
    const std::string pattern = patternIn(folder.empty() ? ownFolder() : folder);
    const LocaleFileSelector selector;
    char fileName[PATH_MAX];
    // A candidate without a file name (-1) or whose name does not fit (2) is passed over: the
    // English library further down the list must still be reached.
    for (unsigned index = 0;; ++index) {
        const int result = selector.GetLocaleFilePath(index, false, pattern.c_str(), fileName, sizeof fileName);
        if (result == 0)
            return nullptr;
        if (result != 1)
            continue;
        // RTLD_NOW makes unresolved symbols fail here, while the next candidate can still be
        // tried. RTLD_LOCAL keeps the equally named symbols of several language libraries apart.
        if (void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL))
            return std::unique_ptr<LanguageLibrary>(new LanguageLibrary(handle, fileName));
    }
}

LanguageLibrary::LanguageLibrary(void* handle, std::string fileName)
    : handle_(handle), fileName_(std::move(fileName)) {
    // A library without this symbol still counts as loaded; text() then returns an empty string
    // for every id.
    if (const auto strings = reinterpret_cast<LumerinLanguageStringsFn>(dlsym(handle_, kLumerinLanguageStringsSymbol))) {
        std::size_t count = 0;
        const LumerinLanguageString* entries = strings(&count);
        // Entries with a null text are skipped, and emplace keeps the first text when an id occurs
        // twice.
        for (std::size_t i = 0; entries != nullptr && i < count; ++i)
            if (entries[i].text != nullptr)
                strings_.emplace(entries[i].id, entries[i].text);
    }
    resourceRoot_ = newResourceRoot();
    if (const auto resources = reinterpret_cast<LumerinLanguageResourcesFn>(dlsym(handle_, kLumerinLanguageResourcesSymbol))) {
        std::size_t size = 0;
        const unsigned char* data = resources(&size);
        // Qt reads the registered data in place, inside the mapped library. resources_ is set only
        // on success, so the destructor unregisters exactly what was registered, and does so
        // before dlclose unmaps it.
        if (data != nullptr && size > 0 && QResource::registerResource(data, resourceRoot_))
            resources_ = data;
    }
}

LanguageLibrary::~LanguageLibrary() {
    if (resources_ != nullptr)
        QResource::unregisterResource(resources_, resourceRoot_);
    dlclose(handle_);
}

std::string LanguageLibrary::text(int id) const {
    const auto found = strings_.find(id);
    return found == strings_.end() ? std::string() : found->second;
}

// The first load's form 694, for example, is ":/lumerin-language-0/forms/694.ui".
QString LanguageLibrary::formPath(int templateId) const {
    return QStringLiteral(":%1/forms/%2.ui").arg(resourceRoot_).arg(templateId);
}

}  // namespace qrd
