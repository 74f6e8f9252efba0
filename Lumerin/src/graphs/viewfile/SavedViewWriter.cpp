/*
 * Streams window settings into an XML document whose list element stays open from construction
 * until the first save.
 */
#include "viewfile/SavedViewWriter.h"

#include "settings/CGraphSettings.h"
#include "viewfile/SavedViewFormat.h"

SavedViewWriter::SavedViewWriter() : m_document(savedview::kRootElement)
{
    m_document.BeginElement(savedview::kListElement);
}

void SavedViewWriter::Add(const CGraphSettings& settings)
{
    // Once a save has closed the list, further sections are ignored.
    if (m_listOpen)
        settings.Save(m_document);
}

bool SavedViewWriter::SaveToFile(const QString& path, QString* reason)
{
    closeList();
    return m_document.SaveToFile(path, reason, platform::LinkAtName::Replace);
}

QByteArray SavedViewWriter::SaveToMemory()
{
    closeList();
    return m_document.SaveToMemory();
}

void SavedViewWriter::closeList()
{
    // The flag lets both saves run on one writer without ending the list twice.
    if (m_listOpen) {
        m_document.EndElement(savedview::kListElement);
        m_listOpen = false;
    }
}
