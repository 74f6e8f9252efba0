/*
 * Reads a description file into a list of ClassifierDescription records. Each end tag stores its
 * trimmed text or flag in one pending record, which joins the list when its classifierDescription
 * element closes. Texts are optional, so that applyDescription can later tell an element that was
 * missing from one that was empty.
 */
#include "classifiers/ClassifierXml.h"

#include "classifiers/XmlReading.h"
#include "classifiers/XmlText.h"

#include <utility>

namespace sarn::detail {

namespace {

class DescriptionHandler : public xercesc::DefaultHandler {
public:
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const name,
                      const xercesc::Attributes&) override {
        // A fresh record, so values read outside any description do not leak into this one.
        if (std::u16string_view(name) == u"classifierDescription")
            pending_ = ClassifierDescription{};
        // Clearing at each start tag drops a parent's text before a child, such as the indentation
        // between elements.
        text_.clear();
    }

    void characters(const XMLCh* const chars, const XMLSize_t length) override {
        text_.append(chars, length);
    }

    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const name) override {
        // Without namespaces the reader gives the name as written only.
        const std::u16string_view element(name);
        // The trimmed copy must be taken before the buffer is cleared.
        const std::u16string text = trimmed(text_);
        text_.clear();
        if (element == u"classifierDescription") {
            descriptions.push_back(std::move(pending_));
            // A moved-from record has unspecified contents, so it is replaced before further
            // elements write to it.
            pending_ = ClassifierDescription{};
        } else if (element == u"type") {
            // Also presets typeToShow, so an explicit typeToShow counts only when it follows: type
            // 7 and then typeToShow 9 shows 9, while the reverse order shows 7.
            pending_.templateId = unsignedValue(text);
            pending_.typeToShow = pending_.templateId;
        } else if (element == u"typeToShow") {
            pending_.typeToShow = unsignedValue(text);
        } else if (element == u"tag") {
            // Findable can be given as the text of a tag or as an element of its own; other tag
            // texts are ignored.
            if (text == u"findable")
                pending_.findable = 1;
        } else if (element == u"device") {
            // Devices keep their file order, and repeated names are kept too.
            pending_.devices.push_back(text);
        } else if (std::optional<std::u16string>* field = textField(element)) {
            *field = text;
        } else if (std::uint8_t* flag = flagField(element)) {
            *flag = 1;
        }
        // "minor" and unknown elements are read and not used.
    }

    std::vector<ClassifierDescription> descriptions;

private:
    // Returns the place in the pending record for a text element, or null so that endElement goes
    // on to try the flags. Repeating an element overwrites its earlier text.
    std::optional<std::u16string>* textField(std::u16string_view element) {
        if (element == u"name")
            return &pending_.name;
        if (element == u"description")
            return &pending_.description;
        if (element == u"category")
            return &pending_.category;
        if (element == u"supercategory")
            return &pending_.supercategory;
        if (element == u"networklabel")
            return &pending_.networklabel;
        if (element == u"devicelabel")
            return &pending_.devicelabel;
        return nullptr;
    }

    // Presence alone sets a flag.
    std::uint8_t* flagField(std::u16string_view element) {
        // The element's text is not looked at, so displayDevice containing 0 still sets the flag
        // to 1.
        if (element == u"displayDevice")
            return &pending_.displayDevice;
        if (element == u"displayNetwork")
            return &pending_.displayNetwork;
        if (element == u"displayInstanceIndex")
            return &pending_.displayInstanceIndex;
        if (element == u"displayInstanceId")
            return &pending_.displayInstanceId;
        if (element == u"displayModulationType")
            return &pending_.displayModulationType;
        if (element == u"displayCenterFrequency")
            return &pending_.displayCenterFrequency;
        if (element == u"displayAddr")
            return &pending_.displayAddr;
        if (element == u"findable")
            return &pending_.findable;
        return nullptr;
    }

    ClassifierDescription pending_;
    std::u16string text_;
};

}  // namespace

bool readClassifierDescriptions(XmlParser& parser, const std::vector<std::uint8_t>& document,
                                const std::string& sourceName, SessionLog* log,
                                std::vector<ClassifierDescription>& descriptions) {
    DescriptionHandler handler;
    if (!parser.parse(document, sourceName, log, handler))
        return false;
    // Replaces the caller's list instead of adding to it, and only after the whole document was
    // parsed; on failure the old list stays.
    descriptions = std::move(handler.descriptions);
    return true;
}

}  // namespace sarn::detail
