#pragma once
// The files a capture writes into the caller's folder, which may hold files of the user's: each is
// created new, never in place of a file already at its name and never through a link, under the
// name asked for or, where that name is taken, under the first free one of "stem (2).ext" to
// "stem (99).ext".

#include <cstddef>
#include <filesystem>
#include <string>

namespace kestor {

// The descriptor (mode 0600), with path set to the name taken; -1 with errno set when none
// could be made (EEXIST when every name is taken).
int createFileUnderFreeName(const std::filesystem::path& folder, const std::string& name,
                            std::filesystem::path& path);

// The same, with the bytes written into it (a file not written whole is removed again): the
// path taken, or empty with errno set after a log line.
std::filesystem::path writeFileUnderFreeName(const std::filesystem::path& folder, const std::string& name,
                                             const void* data, std::size_t size);

}  // namespace kestor
