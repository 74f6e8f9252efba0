#pragma once
// Names of spectrum view files: the saved views' files in their folder, and the view file that
// travels with a recording (written when a recording or an instant replay starts, read back as
// the view's name when its play-back begins).

#include <QString>

#include <filesystem>

namespace BSpectrumViewFiles {

// A name that stays inside its folder as "<name>.xml": not empty, not "." or "..", no "/",
// "\" or NUL, and within NAME_MAX (255 bytes of UTF-8) with the extension.
bool IsPlainFileName(const QString& name);

// <folder>/<name>.xml with the name cut on a character boundary so that the path before
// ".xml" stays within 255 UTF-16 units and the file name within 255 bytes of UTF-8. Empty when
// the folder is empty or the cut name is not a plain file name, so nothing lands elsewhere.
std::filesystem::path SavedViewFile(const std::filesystem::path& folder, const QString& name);

// "__unnamed<n>__" with n = view index + 1.
QString UnnamedName(unsigned viewIndex);

// <folder>/<view name>.xml; the unnamed name stands in for an empty name and for one that is
// not a plain file name (a folder part, ".", "..", a NUL or too long), so nothing is written
// outside the folder. Empty when the folder is empty.
std::filesystem::path TempViewFile(const std::filesystem::path& folder, const QString& viewName,
                                   unsigned viewIndex);

// The view's name from such a file: its name without folder and without the part from the last
// dot on; empty when that is this view's unnamed name.
QString ViewNameFromFile(const QString& path, unsigned viewIndex);

}  // namespace BSpectrumViewFiles
