/*
 * Builds file paths under a base path that may use either kind of slash.
 */
#include "support/BasePath.h"

namespace sarn::detail {

std::string normalizedBasePath(std::string_view basePath) {
    if (basePath.empty())
        return "./";
    std::string path(basePath);
    // Runs before the end check, so a path ending in a backslash gets no second slash.
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.back() != '/')
        path.push_back('/');
    return path;
}

std::string pathUnderBase(std::string_view basePath, std::string_view folder, std::string_view file) {
    std::string path = normalizedBasePath(basePath);
    path.append(folder);
    path.push_back('/');
    path.append(file);
    return path;
}

}  // namespace sarn::detail
