#pragma once
// Key readers and writers the settings classes share beyond what the XML helper offers.

#include <cstdint>

class BBCChannelizationID;
class BXmlDocument;
class BXmlElement;

namespace settingskeys {

// A present key replaces the id; text that is no id gives the empty id.
void ReadId(const BXmlElement& section, BBCChannelizationID& id, const char* key);
// 32-bit unsigned fields travel as "%d" of their bits, so every value reads back as written.
void ReadUnsigned(const BXmlElement& section, std::uint32_t& value, const char* key);
void WriteUnsigned(BXmlDocument& document, std::uint32_t value, const char* key);

}  // namespace settingskeys
