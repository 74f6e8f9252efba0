/*
 * Formats in two passes: the UTF-16 format becomes UTF-8, vsnprintf first measures and then writes
 * the text, and the bytes go back to UTF-16.
 */
#include "support/TextFormat.h"

#include <Sarn/TextConversion.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace kestor {

std::u16string formatText(const char16_t* format, ...) {
    if (format == nullptr)
        return {};
    const std::string utf8Format = sarn::detail::toUtf8(format);
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    // The format comes from the language resources, not from outside input.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int length = std::vsnprintf(nullptr, 0, utf8Format.c_str(), args);
    std::u16string result;
    // A formatting error gives a negative length and leaves the result empty.
    if (length >= 0) {
        std::vector<char> text(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), utf8Format.c_str(), again);
        result = sarn::detail::toU16(std::string_view(text.data(), static_cast<std::size_t>(length)));
    }
#pragma GCC diagnostic pop
    va_end(again);
    va_end(args);
    return result;
}

}  // namespace kestor
