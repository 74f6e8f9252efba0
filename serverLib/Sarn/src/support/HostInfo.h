#pragma once
// The description of the host that the library log starts with.

#include <string>
#include <vector>

namespace sarn::detail {

// The operating system, the processor with its count ("(%u cpu%s)") and "%u MB RAM".
std::vector<std::string> hostDescriptionLines();

// Writes hostDescriptionLines as information lines (code 0xF0000000) to the library log.
void logHostDescription();

}  // namespace sarn::detail
