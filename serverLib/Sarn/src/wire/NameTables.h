#pragma once
// Names of message types and statuses for log and notification texts.

#include <cstdint>
#include <string>

namespace sarn::detail {

// Looked up with the key type & 0xF0FF; unknown types as four upper-case hex digits of the key.
std::string typeName(std::uint16_t type);
// "Command", "Response", "Stream" or "????" from bits 8-11.
const char* classWord(std::uint16_t type);
// Unknown statuses as four upper-case hex digits.
std::string statusName(std::uint16_t status);

}  // namespace sarn::detail
