/*
 * Read captures one child of the root, and Write puts that copy into the document.
 */
#include "settings/BKeptElementSettings.h"

#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"

bool BKeptElementSettings::Read(const BXmlElement& root)
{
    const BXmlElement element = root.GetChild(m_elementName);
    if (!element) {
        // Otherwise the copy from an earlier Read would be written again.
        m_kept.reset();
        return false;
    }
    m_kept = BXmlElementCopy::Capture(element);
    return true;
}

bool BKeptElementSettings::Write(BXmlDocument& document)
{
    if (m_kept)
        document.WriteCopy(*m_kept);
    return true;
}
