#include "settings/SettingsKeys.h"

#include "bbc/BBCChannelizationID.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"

namespace settingskeys {

void ReadId(const BXmlElement& section, BBCChannelizationID& id, const char* key)
{
    QString text;
    if (section.ReadString(text, key))
        id = BBCChannelizationID(QStringView(text));
}

void ReadUnsigned(const BXmlElement& section, std::uint32_t& value, const char* key)
{
    std::int32_t bits = 0;
    if (section.ReadInt(bits, key))
        value = static_cast<std::uint32_t>(bits);
}

void WriteUnsigned(BXmlDocument& document, std::uint32_t value, const char* key)
{
    document.WriteInt(static_cast<std::int32_t>(value), key);
}

}  // namespace settingskeys
