/*
 * Reads the classifier set's table of contents into a description version and a list of type and
 * version pairs. The handler collects the text of the current element and interprets it at the end
 * tag, keeping the latest type and version until the closing classifier tag stores them as a pair.
 */
#include "classifiers/ClassifierXml.h"

#include "classifiers/XmlReading.h"
#include "classifiers/XmlText.h"

namespace sarn::detail {

namespace {

// Puts the compatibility number above the low 16 bits: compatibility 2 with minor 5 gives 131077.
constexpr std::uint32_t COMPATIBILITY_SHIFT = 65536;

class ContentsHandler : public xercesc::DefaultHandler {
public:
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const xercesc::Attributes&) override {
        text_.clear();
    }

    void characters(const XMLCh* const chars, const XMLSize_t length) override {
        // The parser may deliver one text in several pieces, so they are joined.
        text_.append(chars, length);
    }

    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const name) override {
        // Without namespaces the reader gives the name as written only.
        const std::u16string_view element(name);
        if (element == u"compatibility") {
            compatibility_ = unsignedValue(text_);
        } else if (element == u"type") {
            currentType_ = unsignedValue(text_);
        } else if (element == u"major") {
            contents.descriptionMajor = unsignedValue(text_);
        } else if (element == u"minor") {
            // Uses the compatibility read so far, so that element must come before the minor it
            // applies to.
            currentVersion_ = unsignedValue(text_) + compatibility_ * COMPATIBILITY_SHIFT;
        } else if (element == u"classifier") {
            contents.versions.push_back({currentType_, currentVersion_});
        }
        text_.clear();
    }

    ClassifierContents contents;

private:
    std::u16string text_;
    std::uint32_t compatibility_ = 0;
    std::uint32_t currentType_ = 0;
    std::uint32_t currentVersion_ = 0;
};

}  // namespace

bool readClassifierContents(XmlParser& parser, const std::vector<std::uint8_t>& document,
                            const std::string& sourceName, SessionLog* log, ClassifierContents& contents) {
    ContentsHandler handler;
    if (!parser.parse(document, sourceName, log, handler))
        return false;
    // Reached only after a full parse; a refused document leaves the caller's contents untouched.
    contents = std::move(handler.contents);
    return true;
}

}  // namespace sarn::detail
