/*
 * Goes through the selector's candidate file names, opens the first usable library with dlopen and
 * registers the resource tree it exports, so that strings, forms and bitmaps can be read as Qt
 * resource files. The object Load returns owns both the handle and the registration, and its
 * destructor releases the registration before the handle. g_current only borrows the library in
 * use, and SetCurrent passes the matching resources on to LanguageResources.
 */
#include "language/LanguageLibrary.h"

#include "LumerinLanguage.h"

#include "support/StringTable.h"
#include "support/Trace.h"

#include <Sarn/LocaleFileSelector.h>

#include <QFile>
#include <QResource>
#include <QXmlStreamReader>

#include <atomic>
#include <dlfcn.h>
#include <map>
#include <vector>

namespace {

constexpr char kLibraryPattern[] = "libLumerin%s.so";
const LanguageLibrary* g_current = nullptr;

// The selector's pattern: the folder (its % doubled, the pattern's only code is %s) and the name.
std::string PatternIn(const std::filesystem::path& folder)
{
    // For example, "/opt/100%" becomes "/opt/100%%/libLumerin%s.so", which formats back to the
    // real folder name.
    std::string pattern;
    for (const char c : folder.string()) {
        pattern += c;
        if (c == '%') {
            pattern += '%';
        }
    }
    // An empty folder gets no slash, since that would turn a relative name into one at the file
    // system's root.
    if (!pattern.empty() && pattern.back() != '/') {
        pattern += '/';
    }
    return pattern + kLibraryPattern;
}

// Each call takes a new number, even for a candidate that then fails, so two trees never share a
// root: "/lumerin-language-0", then "/lumerin-language-1".
QString NewRoot()
{
    static std::atomic<unsigned> next{0};
    return QStringLiteral("/lumerin-language-%1").arg(next++);
}

}  // namespace

std::unique_ptr<LanguageLibrary> LanguageLibrary::Load(const std::filesystem::path& folder,
                                                       const LocaleFileSelector& selector,
                                                       std::size_t maxFileName)
{
    const std::string pattern = PatternIn(folder);
    std::vector<char> name(maxFileName + 1);
    for (unsigned index = 0; index < selector.count(); ++index) {
        const int result = selector.GetLocaleFilePath(index, false, pattern.c_str(), name.data(), name.size());
        if (result == 0) {
            break;
        }
        // No name for this candidate (-1), or a name cut to fit (2): never a file to open.
        if (result != 1) {
            continue;
        }
        BTraceLog(true, kTraceApplication).Trace("Attempting locale resource: %s\n", name.data());
        // RTLD_NOW makes a library with unresolved functions fail here, where the next candidate
        // can still be tried, and not at a later call. RTLD_LOCAL keeps its symbols out of the
        // lookup for libraries loaded afterwards.
        void* handle = dlopen(name.data(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            continue;
        }
        const auto resources = reinterpret_cast<LumerinLanguageResourcesFn>(dlsym(handle, kLumerinLanguageResourcesSymbol));
        std::size_t size = 0;
        const unsigned char* tree = resources != nullptr ? resources(&size) : nullptr;
        const QString root = NewRoot();
        // Qt reads the registered tree in place, without copying it, so the handle must stay open
        // as long as the registration. On this failure path nothing is registered, and the library
        // can be closed at once.
        if (tree == nullptr || size == 0 || !QResource::registerResource(tree, root)) {
            BTraceLog(true, kTraceApplication).Trace("Locale resource %s has no resource tree.\n", name.data());
            dlclose(handle);
            continue;
        }
        BTraceLog(true, kTraceApplication).Trace("Loaded locale resource: %s\n", name.data());
        // The constructor is private, so std::make_unique could not call it.
        return std::unique_ptr<LanguageLibrary>(new LanguageLibrary(QString::fromLocal8Bit(name.data()), handle, tree, root));
    }
    BTraceLog(true, kTraceApplication).Trace("NO locale-specific resource found for main application.\n");
    return nullptr;
}

LanguageLibrary::LanguageLibrary(QString fileName, void* handle, const unsigned char* tree, QString root)
    : m_fileName(std::move(fileName)), m_handle(handle), m_tree(tree), m_resources(std::move(root))
{
}

LanguageLibrary::~LanguageLibrary()
{
    // Done before unregistering, so that Current and LanguageResources no longer refer to this
    // library when its tree goes away.
    if (g_current == this) {
        SetCurrent(nullptr);
    }
    // A tree still in use (an open resource file) stays registered and reads the library's
    // memory: the library then stays loaded.
    if (QResource::unregisterResource(m_tree, m_resources.Root())) {
        dlclose(m_handle);
    } else {
        BTraceLog(true, kTraceApplication).Trace("The language's resources are still in use; it stays loaded.\n");
    }
}

bool LanguageLibrary::LoadStrings(StringTable& table) const
{
    QFile file(StringsPath());
    if (!file.open(QIODevice::ReadOnly)) {
        BTraceLog(true, kTraceApplication).Trace("The language has no string table.\n");
        return false;
    }
    // Texts are gathered here first, so a file that breaks midway leaves the table untouched. If
    // an id occurs twice, the later text wins.
    std::map<int, QString> texts;
    QXmlStreamReader reader(&file);
    if (reader.readNextStartElement() && reader.name() == u"strings") {
        while (reader.readNextStartElement()) {
            bool ok = false;
            const int id = reader.attributes().value(QStringLiteral("id")).toInt(&ok);
            const bool isString = reader.name() == u"string";
            // Read even for elements that are then dropped, because this moves the reader to the
            // element's end, where the next readNextStartElement has to begin. An entry whose id
            // is missing or not a number is left out.
            const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
            if (ok && isString) {
                texts[id] = text;
            }
        }
    } else if (!reader.hasError()) {
        reader.raiseError(QStringLiteral("not a string table"));
    }
    if (reader.hasError()) {
        BTraceLog(true, kTraceApplication)
            .Trace("The language's string table does not read (line %lld: %s); the English texts are used.\n",
                   static_cast<long long>(reader.lineNumber()), reader.errorString().toUtf8().constData());
        return false;
    }
    table.Load(texts);
    return true;
}

const LanguageLibrary* LanguageLibrary::Current()
{
    return g_current;
}

void LanguageLibrary::SetCurrent(const LanguageLibrary* library)
{
    g_current = library;
    // A null library hands over default-constructed resources, replacing those of the previous
    // language.
    LanguageResources::SetCurrent(library != nullptr ? library->m_resources : LanguageResources());
}
