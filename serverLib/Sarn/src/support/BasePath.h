#pragma once
// Paths of the library's folders (config, logs, classifiers, ...) under its base path.

#include <string>
#include <string_view>

namespace sarn::detail {

// The base path with Windows separators turned into '/' and exactly one '/' at its end;
// an empty base path means the current folder.
std::string normalizedBasePath(std::string_view basePath);

// "<base>/<folder>/<file>".
std::string pathUnderBase(std::string_view basePath, std::string_view folder, std::string_view file);

}  // namespace sarn::detail
