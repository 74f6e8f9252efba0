#pragma once
// A handle of one element of a loaded or written document, copied by value. It indexes the
// element's child elements by tag name (the last child of a name wins) and reads the text of
// a named child as a typed value. Handles point into their document's tree and must end
// before the document does.

#include <QString>
#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <memory>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

class BXmlNodeList;

class BXmlElement {
public:
    BXmlElement() = default;
    explicit BXmlElement(xercesc::DOMElement* element);

    explicit operator bool() const { return element_ != nullptr; }
    xercesc::DOMElement* GetDomElement() const { return element_; }

    // With a name: the child element of that name, or an empty handle. With null: the first
    // child element.
    BXmlElement GetChild(const char* name) const;
    // With a name: the element children of the child of that name. With null: this element's
    // own element children. The document is not changed.
    BXmlNodeList GetChildren(const char* name) const;

    QString GetName() const;
    // The text of all descendant text nodes joined.
    QString GetText() const;
    bool IsNamed(const char* name) const;

    // Each reads the named child's text (or with null this element's own text). True when
    // there was something to read; the output is assigned only then.
    bool ReadString(QString& value, const char* name) const;
    // True exactly for the text "true".
    bool ReadBool(bool& value, const char* name) const;
    // Scanned as ReadInt, then cut to 16 bits.
    bool ReadShort(std::int16_t& value, const char* name) const;
    // Leading white space, optional sign, digits to the first other character; no digits give
    // 0; clamped to 32 bits.
    bool ReadInt(std::int32_t& value, const char* name) const;
    bool ReadLong(std::int32_t& value, const char* name) const;
    bool ReadFloat(float& value, const char* name) const;
    bool ReadDouble(double& value, const char* name) const;
    bool ReadInt64(std::int64_t& value, const char* name) const;

private:
    // The child elements ordered by tag name, those of one name in document order. The names
    // are the document's own: the index costs no text copies.
    struct NamedChild {
        const XMLCh* name;
        xercesc::DOMElement* element;
    };
    using ChildIndex = std::vector<NamedChild>;

    xercesc::DOMElement* element_ = nullptr;
    // Shared by the copies of a handle; null when the element has no child elements.
    std::shared_ptr<const ChildIndex> childIndex_;
};
