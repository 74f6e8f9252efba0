/*
 * Copies an element's subtree by recursion, one call per element; text beside child elements is
 * dropped, and an empty handle gives a copy with nothing in it.
 */
#include "xml/BXmlElementCopy.h"

#include "xml/BXmlNodeList.h"

BXmlElementCopy BXmlElementCopy::Capture(const BXmlElement& element)
{
    BXmlElementCopy copy;
    copy.name = element.GetName();
    const BXmlNodeList children = element.GetChildren(nullptr);
    if (children.GetCount() == 0) {
        copy.text = element.GetText();
        return copy;
    }
    copy.children.reserve(static_cast<std::size_t>(children.GetCount()));
    for (int i = 0; i < children.GetCount(); ++i)
        copy.children.push_back(Capture(children.GetItem(i)));
    return copy;
}
