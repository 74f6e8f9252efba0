#pragma once
// Key readers and writers the settings classes share beyond what the XML helper offers.

#include <QString>

#include <cstdint>
#include <optional>

class BBCChannelizationID;
class BXmlDocument;
class BXmlElement;

namespace settingskeys {

// A present key replaces the id; text that is no id gives the empty id.
void ReadId(const BXmlElement& section, BBCChannelizationID& id, const char* key);
// 32-bit unsigned fields travel as "%d" of their bits, so every value reads back as written.
void ReadUnsigned(const BXmlElement& section, std::uint32_t& value, const char* key);
void WriteUnsigned(BXmlDocument& document, std::uint32_t value, const char* key);
// A present key whose text starts with a whole number within [minimum, maximum] replaces the
// value (digits up to the first other character, as the XML helper reads). Text that starts
// with no number, or a number outside the range, leaves the value as it was and is answered,
// for the caller's note.
std::optional<QString> ReadInt64Within(const BXmlElement& section, std::int64_t& value, const char* key,
                                       std::int64_t minimum, std::int64_t maximum);

}  // namespace settingskeys
