#pragma once
// Names of the view file that travels with a recording: written when a recording or an
// instant replay starts, read back as the view's name when its play-back begins.

#include <QString>

#include <filesystem>

namespace BSpectrumViewFiles {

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
