#pragma once
// Where the library finds its installation: the program folder (handed to the protocol
// library, which keeps config/ and logs/ under it) and its own file (beside which its
// language libraries lie).

#include <string>

namespace kestor {

// The host program's folder, UTF-8, ending in '/': the parent of /proc/self/exe unless set.
std::string programFolder();
// Tests run as parallel processes, each with an installation of its own; empty restores
// the default.
void setProgramFolder(const std::string& folder);

// The path of the file this library's code lives in (libKestor.so, or the program that
// links the library statically), unless set.
std::string libraryModulePath();
void setLibraryModulePath(const std::string& path);

// The language-library pattern for LocaleFileSelector: the module's folder and base name (up
// to the first dot of the file name, as a versioned name has more) followed by "%s.so".
// A '%' in the folder is doubled so that only the code is filled in.
std::string resourcePatternFor(const std::string& modulePath);

}  // namespace kestor
