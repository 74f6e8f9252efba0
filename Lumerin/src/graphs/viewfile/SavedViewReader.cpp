/*
 * Turns the sections of a saved view into loaded settings, without creating windows. ReadFile and
 * ReadMemory differ only in where the document comes from; both end in Read, which matches each
 * section to a graph kind, loads it while there is room and gathers rejected values and the
 * left-over count.
 */
#include "viewfile/SavedViewReader.h"

#include "ports/GraphTypeTable.h"
#include "settings/CGraphSettings.h"
#include "support/Trace.h"
#include "viewfile/SavedViewFormat.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"
#include "xml/BXmlNodeList.h"

namespace {

// The row that makes settings of the section's kind; null when no row accepts it.
const GraphTypeEntry* kindOf(const BXmlElement& section)
{
    const GraphTypeEntry* kind = FindGraphTypeForSection(section);
    // A row that cannot make settings is treated as no match, so Read can call makeSettings
    // unchecked.
    return kind != nullptr && kind->makeSettings != nullptr ? kind : nullptr;
}

}  // namespace

SavedViewContents SavedViewReader::ReadFile(const QString& path) const
{
    BXmlDocument document;
    return Read(document.LoadFromFile(path));
}

SavedViewContents SavedViewReader::ReadMemory(const QByteArray& bytes, const QString& sourceName) const
{
    BXmlDocument document;
    return Read(document.LoadFromMemory(bytes, sourceName));
}

SavedViewContents SavedViewReader::Read(const BXmlElement& root) const
{
    SavedViewContents contents;
    // A document that failed to load arrives here as an empty root.
    if (!root) {
        contents.readable = false;
        return contents;
    }
    const BXmlNodeList sections = root.GetChildren(savedview::kListElement);
    for (int i = 0; i < sections.GetCount(); ++i) {
        const BXmlElement section = sections.GetItem(i);
        const GraphTypeEntry* kind = kindOf(section);
        // Tested before the room, so unknown sections neither use up room nor count as left over.
        if (kind == nullptr) {
            BTraceLog(true, kTraceGraphs)
                .Trace("SavedViewReader: section %s skipped, no graph kind reads it\n",
                       section.GetName().toUtf8().constData());
            continue;
        }
        // The loop goes on when full in order to count: room 2 and four known sections give two
        // windows and leftOver 2.
        if (static_cast<int>(contents.windows.size()) >= m_room) {
            ++contents.leftOver;
            continue;
        }
        std::unique_ptr<CGraphSettings> settings = kind->makeSettings();
        settings->Load(section);
        // Rejected values exist only after Load, and must be collected before settings is moved
        // away below.
        for (const CGraphSettings::RejectedValue& rejected : settings->RejectedValues())
            contents.rejectedValues.append(rejected.key + QLatin1Char(' ') + rejected.text);
        contents.windows.push_back({kind, std::move(settings)});
    }
    if (contents.leftOver > 0) {
        contents.messageId = savedview::kViewFullMessage;
        BTraceLog(true, kTraceGraphs)
            .Trace("SavedViewReader: view full, %d section(s) left\n", contents.leftOver);
    }
    return contents;
}
