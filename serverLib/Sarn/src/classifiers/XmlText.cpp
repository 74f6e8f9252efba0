/*
 * Converts parser text to strings and reads numbers from it. Null text becomes an empty string, so
 * callers such as the entity resolver need no check of their own.
 */
#include "classifiers/XmlText.h"

#include "support/Text.h"

namespace sarn::detail {

namespace {

// Just the four white space characters of XML; a no-break space does not count.
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

}  // namespace

std::u16string xmlToU16(const XMLCh* text) {
    return text ? std::u16string(text) : std::u16string();
}

std::u16string xmlToU16(const XMLCh* text, std::size_t length) {
    return text ? std::u16string(text, length) : std::u16string();
}

std::string xmlToUtf8(const XMLCh* text) {
    return toUtf8(xmlToU16(text));
}

std::u16string trimmed(const std::u16string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::uint32_t unsignedValue(const std::u16string& text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + static_cast<unsigned>(text[i] - u'0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is:
        // 4294967296 becomes 4294967295 and the remaining digits are not read.
        if (value > UINT32_MAX) {
            value = UINT32_MAX;
            break;
        }
    }
    return negative ? 0 : static_cast<std::uint32_t>(value);
}

}  // namespace sarn::detail
