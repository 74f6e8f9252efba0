#pragma once
// Writes a saved view: the root, the list, and each window's settings section in the order
// they are added (display order). The file is written whole or not at all.

#include "xml/BXmlDocument.h"

#include <QByteArray>
#include <QString>

class CGraphSettings;

class SavedViewWriter {
public:
    SavedViewWriter();

    // Appends the window's section to the list.
    void Add(const CGraphSettings& settings);
    // False when the file could not be written (the former file stays whole); the reason goes to
    // `reason` when given, else into a message box. A link at the name is replaced by the view,
    // never written through.
    bool SaveToFile(const QString& path, QString* reason = nullptr);
    // The document's bytes; empty when it cannot be serialised.
    QByteArray SaveToMemory();

private:
    void closeList();

    BXmlDocument m_document;
    bool m_listOpen = true;
};
