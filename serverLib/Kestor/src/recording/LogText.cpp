/*
 * Copies printable ASCII as it is and escapes the rest, so file bytes cannot break up a log line.
 */
#include "recording/LogText.h"

#include <cstdio>

namespace kestor::recording {

std::string printableBytes(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            break;
        // The backslash is escaped too, so a literal \x0A in the data differs from an escaped
        // newline.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            text.push_back(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    return text;
}

}  // namespace kestor::recording
