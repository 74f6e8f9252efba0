#pragma once
// One load of the console's language library, chosen the way the console chooses it: beside
// this library, "libLumerin<code>.so" for each candidate UI language in turn. Its forms are
// registered under a resource root of this load alone, so pages never share a library that
// another page switched; the library stays loaded while the object lives.

#include <QString>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace qrd {

class LanguageLibrary {
public:
    // The first candidate library that loads from folder (this library's own folder when
    // empty); null when none does.
    static std::unique_ptr<LanguageLibrary> load(const std::filesystem::path& folder = {});
    // The folder this library was loaded from.
    static std::filesystem::path ownFolder();

    ~LanguageLibrary();
    LanguageLibrary(const LanguageLibrary&) = delete;
    LanguageLibrary& operator=(const LanguageLibrary&) = delete;

    const std::string& fileName() const { return fileName_; }
    // The UTF-8 text of a string id; empty when the library has none.
    std::string text(int id) const;
    // The resource path of a form by template id; the file is missing when the library has none.
    QString formPath(int templateId) const;

private:
    LanguageLibrary(void* handle, std::string fileName);

    void* handle_ = nullptr;
    std::string fileName_;
    std::map<int, std::string> strings_;
    const unsigned char* resources_ = nullptr;
    QString resourceRoot_;
};

}  // namespace qrd
