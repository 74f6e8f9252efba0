/*
 * Turns a DOM element into a handle that finds children by tag name and reads their text as typed
 * values. The constructor walks the child elements once into a sorted index, GetChild searches it,
 * and the typed reads go through readConverted to ReadString, which uses GetChild and GetText.
 * Copies share the index and nothing refreshes it: a child added to the tree after a handle was
 * made is not found by name through that handle.
 */
#include "xml/BXmlElement.h"

#include "xml/BXmlNodeList.h"
#include "xml/BXmlString.h"
#include "xml/XmlNumbers.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <iterator>
#include <limits>

using xercesc::DOMElement;
using xercesc::XMLString;

namespace {

bool NameBefore(const XMLCh* first, const XMLCh* second)
{
    return XMLString::compareString(first, second) < 0;
}

}  // namespace

BXmlElement::BXmlElement(DOMElement* element) : element_(element)
{
    if (element_ == nullptr)
        return;
    DOMElement* child = element_->getFirstElementChild();
    if (child == nullptr)
        return;  // text only, as most elements are: nothing to index
    auto index = std::make_shared<ChildIndex>();
    for (; child != nullptr; child = child->getNextElementSibling())
        index->push_back({child->getTagName(), child});
    // Stable, so that children of one name stay in document order and the last of them ends its
    // run, which GetChild relies on.
    std::stable_sort(index->begin(), index->end(),
                     [](const NamedChild& first, const NamedChild& second) { return NameBefore(first.name, second.name); });
    childIndex_ = std::move(index);
}

BXmlElement BXmlElement::GetChild(const char* name) const
{
    if (element_ == nullptr)
        return BXmlElement();
    if (name == nullptr)
        return BXmlElement(element_->getFirstElementChild());
    if (!childIndex_)
        return BXmlElement();
    // The last child of the name, as a reader going through the document keeps the last value.
    const BXmlString wanted(name);
    // Points just past the wanted name's run. With children a, b, b, c a search for b stops at c,
    // and the entry before it is the second b; a search for bb also stops at c, but b is not
    // equal, so the handle is empty.
    const auto after = std::upper_bound(childIndex_->begin(), childIndex_->end(), wanted.c_str(),
                                        [](const XMLCh* text, const NamedChild& child) { return NameBefore(text, child.name); });
    if (after == childIndex_->begin() || !XMLString::equals(std::prev(after)->name, wanted.c_str()))
        return BXmlElement();
    return BXmlElement(std::prev(after)->element);
}

BXmlNodeList BXmlElement::GetChildren(const char* name) const
{
    if (name == nullptr)
        return BXmlNodeList(element_);
    // A missing name passes a null element on, which gives an empty list.
    return BXmlNodeList(GetChild(name).element_);
}

QString BXmlElement::GetName() const
{
    return element_ == nullptr ? QString() : BXmlString::ToQString(element_->getTagName());
}

QString BXmlElement::GetText() const
{
    return element_ == nullptr ? QString() : BXmlString::ToQString(element_->getTextContent());
}

bool BXmlElement::IsNamed(const char* name) const
{
    return element_ != nullptr && name != nullptr && GetName() == QString::fromUtf8(name);
}

namespace {

// Reads the text through ReadString and assigns its conversion only when there was one.
template <typename T, typename Convert>
bool readConverted(const BXmlElement& element, T& value, const char* name, Convert convert)
{
    QString text;
    // An element that is present but empty counts as read: numbers become 0 and a bool false. Only
    // a missing one leaves the caller's default in place.
    if (!element.ReadString(text, name))
        return false;
    value = convert(text);
    return true;
}

// Beyond float's range the narrowing is undefined; IEEE rounding would give infinity.
float narrowed(double wide)
{
    constexpr double largest = std::numeric_limits<float>::max();
    if (wide > largest)
        return std::numeric_limits<float>::infinity();
    if (wide < -largest)
        return -std::numeric_limits<float>::infinity();
    // NaN fails both comparisons above and stays NaN through the cast.
    return static_cast<float>(wide);
}

}  // namespace

bool BXmlElement::ReadString(QString& value, const char* name) const
{
    const BXmlElement source = name == nullptr ? *this : GetChild(name);
    if (!source)
        return false;
    value = source.GetText();
    return true;
}

bool BXmlElement::ReadBool(bool& value, const char* name) const
{
    // Case and white space count, so "1", "TRUE" and " true" all store false and still return
    // true.
    return readConverted(*this, value, name, [](const QString& text) { return text == QLatin1String("true"); });
}

bool BXmlElement::ReadShort(std::int16_t& value, const char* name) const
{
    // The cut wraps where the scan clamps: 40000 becomes -25536, while 3000000000 is first clamped
    // to 2147483647 and then cut to -1.
    return readConverted(*this, value, name,
                         [](const QString& text) { return static_cast<std::int16_t>(xmlnumbers::ScanInt32(text)); });
}

bool BXmlElement::ReadInt(std::int32_t& value, const char* name) const
{
    return readConverted(*this, value, name, [](const QString& text) { return xmlnumbers::ScanInt32(text); });
}

bool BXmlElement::ReadLong(std::int32_t& value, const char* name) const
{
    return ReadInt(value, name);
}

bool BXmlElement::ReadFloat(float& value, const char* name) const
{
    return readConverted(*this, value, name,
                         [](const QString& text) { return narrowed(xmlnumbers::ScanDouble(text)); });
}

bool BXmlElement::ReadDouble(double& value, const char* name) const
{
    return readConverted(*this, value, name, [](const QString& text) { return xmlnumbers::ScanDouble(text); });
}

bool BXmlElement::ReadInt64(std::int64_t& value, const char* name) const
{
    return readConverted(*this, value, name, [](const QString& text) { return xmlnumbers::ScanInt64(text); });
}
