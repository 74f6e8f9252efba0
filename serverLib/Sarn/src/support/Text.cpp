/*
 * Converts text between UTF-8, UTF-16 and Latin-1, and formats packed version numbers and IPv4
 * addresses as dotted text. The functions share no state and return new strings, except u16len,
 * which measures, and copyToFixed, which fills a buffer of the caller's. Input that does not
 * decode is not an error: the two UTF converters put U+FFFD in its place and carry on, so callers
 * get text back and no failure signal.
 */
#include "support/Text.h"

#include <cstdio>

namespace sarn::detail {

std::u16string toU16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        std::size_t extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        bool valid = true;
        for (std::size_t k = 1; k <= extra; ++k) {
            // The bounds test comes first, so a sequence cut off by the end of the input is not
            // read past the end.
            if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        if (!valid) {
            out.push_back(u'\uFFFD');
            // Just the lead byte is skipped, so the bytes after it are decoded afresh: E2 41 gives
            // U+FFFD and then 'A'.
            ++i;
            continue;
        }
        i += extra + 1;
        if (cp >= 0x10000) {
            // UTF-16 stores the offset from 0x10000 as two 10-bit halves: U+1F600 leaves 0xF600,
            // giving D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate counts only with a low one right behind it; a lone half of either kind
        // falls to the next branch.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::u16string fromLatin1(const std::uint8_t* bytes, std::size_t count) {
    std::u16string out;
    out.reserve(count);
    // Latin-1 values equal the first 256 Unicode code points, so widening is the whole conversion.
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(static_cast<char16_t>(bytes[i]));
    return out;
}

std::size_t u16len(const char16_t* text, std::size_t maxUnits) {
    if (!text)
        return 0;
    std::size_t n = 0;
    // The limit is tested before the read, so text without a terminator is safe to measure up to
    // maxUnits.
    while (n < maxUnits && text[n] != 0)
        ++n;
    return n;
}

void copyToFixed(char16_t* destination, std::size_t units, std::u16string_view text) {
    if (!destination || units == 0)
        return;
    // One unit is reserved for the terminator: 12 units of text into a field of 10 keep 9. The
    // check for zero units above keeps units - 1 from wrapping.
    std::size_t n = text.size() < units - 1 ? text.size() : units - 1;
    for (std::size_t i = 0; i < n; ++i)
        destination[i] = text[i];
    for (std::size_t i = n; i < units; ++i)
        destination[i] = 0;
}

std::string versionText(std::uint32_t v) {
    char text[32];
    // 0x01020003 becomes "1.2.3".
    std::snprintf(text, sizeof text, "%u.%u.%u", v >> 24, (v >> 16) & 0xFF, v & 0xFFFF);
    return text;
}

std::string ipv4Text(const std::uint8_t a[4]) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
    return text;
}

}  // namespace sarn::detail
