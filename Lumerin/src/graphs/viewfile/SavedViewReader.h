#pragma once
// Reads a saved view into settings, before any window exists: each section of the list goes to
// the first row of the graph-type table whose probe accepts it, which makes the kind's settings
// and loads them. Sections no row accepts are skipped. It makes no more settings than the room
// the view has left and reports what the full view left over. Parsing goes through the XML
// helper's safe parser (no DTD, no external entity, bounded expansion, 8 MB at most); a file
// that cannot be parsed gives nothing and the helper's one message.

#include "settings/CGraphSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class BXmlElement;
struct GraphTypeEntry;

struct SavedViewWindow {
    const GraphTypeEntry* kind = nullptr;
    std::unique_ptr<CGraphSettings> settings;
};

struct SavedViewContents {
    // Loaded settings in file order.
    std::vector<SavedViewWindow> windows;
    // Sections a row accepts that found no room.
    int leftOver = 0;
    // The message the view shows once for them (0 when none were left).
    int messageId = 0;
    // False when the file could not be read or parsed.
    bool readable = true;
    // Values the sections held that loading replaced by defaults, as "key text", in file order.
    QStringList rejectedValues;
};

class SavedViewReader {
public:
    // room: the windows the view can still take.
    explicit SavedViewReader(int room) : m_room(room) {}

    SavedViewContents ReadFile(const QString& path) const;
    SavedViewContents ReadMemory(const QByteArray& bytes, const QString& sourceName) const;
    // The list element of a parsed document's root.
    SavedViewContents Read(const BXmlElement& root) const;

private:
    int m_room;
};
