#pragma once
// The console's language library, "libLumerin<code>.so" beside the program, for the first
// candidate UI language that loads. Its resource tree (see LumerinLanguage.h) is registered
// under a root of this load; the library itself stays mapped until the process ends, so texts
// and forms taken from it never dangle.
#include "ui/forms/LanguageResources.h"

#include <QString>

#include <filesystem>
#include <memory>

class LocaleFileSelector;
class StringTable;

class LanguageLibrary {
public:
    // Largest file name a candidate may have; longer ones are cut by the selector and skipped.
    static constexpr std::size_t kMaxFileName = 4096;

    // The first candidate below the selector's count whose file loads and has a resource tree;
    // null when none does. Traces each attempt.
    static std::unique_ptr<LanguageLibrary> Load(const std::filesystem::path& folder,
                                                 const LocaleFileSelector& selector,
                                                 std::size_t maxFileName = kMaxFileName);
    // Unregisters the resource tree (the library stays mapped).
    ~LanguageLibrary();
    LanguageLibrary(const LanguageLibrary&) = delete;
    LanguageLibrary& operator=(const LanguageLibrary&) = delete;

    const QString& FileName() const { return m_fileName; }
    // Takes strings.xml over the table's English texts; false when the tree has none or it
    // does not read (the English texts stay).
    bool LoadStrings(StringTable& table) const;

    // Resource paths of the tree's files by id.
    QString FormPath(int templateId) const { return m_resources.FormPath(templateId); }
    QString MenuPath(int menuId) const { return m_resources.MenuPath(menuId); }
    QString ToolbarPath(int toolbarId) const { return m_resources.ToolbarPath(toolbarId); }
    QString BitmapPath(int bitmapId) const { return m_resources.BitmapPath(bitmapId); }
    QString StringsPath() const { return m_resources.StringsPath(); }

    // The language the program runs with (set by start-up); null before. Setting it also makes
    // its resource tree the one every layer's forms and bitmaps come from.
    static const LanguageLibrary* Current();
    static void SetCurrent(const LanguageLibrary* library);

private:
    LanguageLibrary(QString fileName, void* handle, const unsigned char* tree, QString root);

    QString m_fileName;
    void* m_handle;  // the loaded library, closed after its resource tree is unregistered
    const unsigned char* m_tree;
    LanguageResources m_resources;
};
