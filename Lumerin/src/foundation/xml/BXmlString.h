#pragma once
// One text handed to Xerces-C as UTF-16: either a copy made from UTF-8 (tag names of the code)
// or borrowed from a QString that outlives the holder. No text passes through wchar_t.

#include <QString>
#include <xercesc/util/XercesDefs.hpp>

#include <string>
#include <type_traits>

static_assert(std::is_same_v<XMLCh, char16_t>, "Xerces-C must be built with char16_t characters");

class BXmlString {
public:
    // A copy of UTF-8 text; null gives the empty text.
    explicit BXmlString(const char* utf8);
    // Borrows the characters of text, which must live longer than this holder.
    explicit BXmlString(const QString& text);

    BXmlString(const BXmlString&) = delete;
    BXmlString& operator=(const BXmlString&) = delete;

    const XMLCh* c_str() const { return text_; }
    operator const XMLCh*() const { return text_; }

    // A text of Xerces-C as a QString; null gives the empty text.
    static QString ToQString(const XMLCh* text);

private:
    std::u16string owned_;
    const XMLCh* text_ = u"";
};
