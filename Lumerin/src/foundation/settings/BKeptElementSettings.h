#pragma once
// A settings group that keeps one element of the file under the root as it was read (names
// and texts) and writes it back unchanged. The groups of views not built yet use it, so that
// their settings survive every save in the meantime.

#include "settings/BSettingsContainer.h"
#include "xml/BXmlElementCopy.h"

#include <optional>

class BKeptElementSettings : public BSettingsContainer {
public:
    explicit BKeptElementSettings(const char* elementName) : m_elementName(elementName) {}

    // Keeps the root's child of the group's name; false (and nothing kept) without one.
    bool Read(const BXmlElement& root) override;
    // Writes the kept element; nothing when none was read.
    bool Write(BXmlDocument& document) override;

    const std::optional<BXmlElementCopy>& GetKeptElement() const { return m_kept; }

private:
    const char* m_elementName;
    std::optional<BXmlElementCopy> m_kept;
};
