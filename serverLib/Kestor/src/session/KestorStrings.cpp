#include "session/KestorStrings.h"

#include "session/ModulePaths.h"
#include "support/KestorLog.h"

#include <Sarn/LocaleFileSelector.h>
#include <Sarn/TextConversion.h>

#include <dlfcn.h>

#include <mutex>
#include <shared_mutex>

namespace kestor {

namespace {

using Lookup = const char16_t* (*)(unsigned);

// Guards the handle apart from the module's session mutex: a delivery thread may look a text
// up while the GUI thread, holding the session mutex, waits for that thread to finish.
std::shared_mutex resourceMutex;
void* resourceHandle = nullptr;
Lookup resourceLookup = nullptr;

// Linux paths are longer than the 260 units of the original platform.
constexpr std::size_t PATH_UNITS = 4096;

}  // namespace

std::u16string loadKestorString(unsigned id) {
    std::shared_lock guard(resourceMutex);
    if (resourceLookup == nullptr)
        return {};
    const char16_t* text = resourceLookup(id);
    return text != nullptr ? std::u16string(text) : std::u16string();
}

int loadKestorStringInto(unsigned id, char16_t* buffer, int units) {
    if (buffer == nullptr || units < 1)
        return 0;
    const std::u16string text = loadKestorString(id);
    sarn::detail::copyToFixed(buffer, static_cast<std::size_t>(units), text);
    return static_cast<int>(sarn::detail::u16len(buffer));
}

void freeResourceLibrary() {
    std::unique_lock guard(resourceMutex);
    if (resourceHandle != nullptr)
        dlclose(resourceHandle);
    resourceHandle = nullptr;
    resourceLookup = nullptr;
}

bool resourceLibraryLoaded() {
    std::shared_lock guard(resourceMutex);
    return resourceHandle != nullptr;
}

bool loadResourceLibrary() {
    freeResourceLibrary();
    const LocaleFileSelector selector;
    const std::string pattern = resourcePatternFor(libraryModulePath());
    char path[PATH_UNITS];
    for (unsigned index = 0;; ++index) {
        const int result = selector.GetLocaleFilePath(index, false, pattern.c_str(), path, sizeof path);
        if (result < 1) {
            kestorLog(LOG_LEVEL_ERROR, "Failure loading Kestor resource extension dll.");
            return false;
        }
        if (result != 1)
            continue;  // cut to fit: not the file's name
        void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            continue;
        auto lookup = reinterpret_cast<Lookup>(dlsym(handle, RESOURCE_LOOKUP_SYMBOL));
        if (lookup == nullptr) {
            dlclose(handle);
            continue;
        }
        {
            std::unique_lock guard(resourceMutex);
            resourceHandle = handle;
            resourceLookup = lookup;
        }
        kestorLog(LOG_LEVEL_INFO, "Loaded %s.", path);
        return true;
    }
}

}  // namespace kestor
