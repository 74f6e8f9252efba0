/*
 * Reads and writes single settings values by key on top of the XML helper. The readers leave the
 * caller's value alone when the key is absent, so defaults set beforehand survive.
 */
#include "settings/SettingsKeys.h"

#include "bbc/BBCChannelizationID.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"
#include "xml/XmlNumbers.h"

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

std::optional<QString> ReadInt64Within(const BXmlElement& section, std::int64_t& value, const char* key,
                                       std::int64_t minimum, std::int64_t maximum)
{
    QString text;
    if (!section.ReadString(text, key))
        return std::nullopt;
    // Read as ever (digits up to the first other character), but text that starts with no
    // number at all is no value of 0.
    const QString trimmed = text.trimmed();
    // A sign moves the digit test one place on: "-12" is tested at the 1, while "-" alone runs
    // past the end and is refused.
    const qsizetype digit = trimmed.startsWith(u'-') || trimmed.startsWith(u'+') ? 1 : 0;
    // isDigit also accepts digits of other scripts, so the bound at 9 admits only the ASCII ones.
    if (digit >= trimmed.size() || !trimmed[digit].isDigit() || trimmed[digit].unicode() > u'9')
        return text;
    const std::int64_t read = xmlnumbers::ScanInt64(trimmed);
    if (read < minimum || read > maximum)
        return text;
    value = read;
    return std::nullopt;
}

void WriteUnsigned(BXmlDocument& document, std::uint32_t value, const char* key)
{
    // 4294967295 is written as -1, and the cast in ReadUnsigned turns it back.
    document.WriteInt(static_cast<std::int32_t>(value), key);
}

}  // namespace settingskeys
