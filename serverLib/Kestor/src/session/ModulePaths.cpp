/*
 * Finds the folder of the running program and the file that holds this code, each from an override
 * if one is set and otherwise from the system, anew on every call. One mutex guards both overrides
 * and is released before the system is asked. resourcePatternFor only rearranges the path it is
 * given and touches no shared state.
 */
#include "session/ModulePaths.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

namespace kestor {

namespace {

std::mutex pathsMutex;
std::string folderOverride;
std::string modulePathOverride;

}  // namespace

std::string programFolder() {
    {
        std::lock_guard guard(pathsMutex);
        if (!folderOverride.empty())
            return folderOverride;
    }
    // With the error_code overload a failed read does not throw; the current directory then stands
    // in as "./".
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "./";
    std::string folder = program.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

void setProgramFolder(const std::string& folder) {
    std::lock_guard guard(pathsMutex);
    folderOverride = folder;
    if (!folderOverride.empty() && folderOverride.back() != '/')
        folderOverride += '/';
}

std::string libraryModulePath() {
    {
        std::lock_guard guard(pathsMutex);
        if (!modulePathOverride.empty())
            return modulePathOverride;
    }
    // dladdr looks up which loaded object contains this function's own address, so the answer
    // follows the binary the code was linked into.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&libraryModulePath), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return info.dli_fname;
}

void setLibraryModulePath(const std::string& path) {
    std::lock_guard guard(pathsMutex);
    modulePathOverride = path;
}

std::string resourcePatternFor(const std::string& modulePath) {
    const std::filesystem::path path(modulePath);
    std::string name = path.filename().string();
    // "/opt/k/libKestor.so.2" becomes "/opt/k/libKestor%s.so"; a name without a dot stays whole,
    // because find then returns npos.
    name = name.substr(0, name.find('.'));
    std::string folder = path.parent_path().string();
    std::string pattern;
    for (char c : folder) {
        pattern += c;
        if (c == '%')
            pattern += '%';
    }
    if (!pattern.empty())
        pattern += '/';
    for (char c : name) {
        pattern += c;
        if (c == '%')
            pattern += '%';
    }
    return pattern + "%s.so";
}

}  // namespace kestor
