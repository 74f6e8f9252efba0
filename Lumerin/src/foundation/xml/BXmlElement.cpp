#include "xml/BXmlElement.h"

#include "xml/BXmlNodeList.h"
#include "xml/BXmlString.h"
#include "xml/XmlNumbers.h"

#include <xercesc/dom/DOMElement.hpp>

#include <limits>

using xercesc::DOMElement;

BXmlElement::BXmlElement(DOMElement* element) : element_(element)
{
    if (element_ == nullptr || !element_->hasChildNodes())
        return;
    auto index = std::make_shared<ChildIndex>();
    for (DOMElement* child = element_->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling())
        index->insert(BXmlString::ToQString(child->getTagName()), child);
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
    return BXmlElement(childIndex_->value(QString::fromUtf8(name), nullptr));
}

BXmlNodeList BXmlElement::GetChildren(const char* name) const
{
    if (name == nullptr)
        return BXmlNodeList(element_);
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
    return readConverted(*this, value, name, [](const QString& text) { return text == QLatin1String("true"); });
}

bool BXmlElement::ReadShort(std::int16_t& value, const char* name) const
{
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
