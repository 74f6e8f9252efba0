#pragma once
// printf formatting of UTF-16 texts (the library's language resources): the format goes
// through UTF-8, so %s arguments are UTF-8 texts.

#include <string>

namespace kestor {

std::u16string formatText(const char16_t* format, ...);

}  // namespace kestor
