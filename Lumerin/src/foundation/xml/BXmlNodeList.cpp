/*
 * Collects the child elements once, so later changes to the tree do not show; GetItem makes a
 * fresh handle, with its own index, on each call.
 */
#include "xml/BXmlNodeList.h"

#include <xercesc/dom/DOMElement.hpp>

BXmlNodeList::BXmlNodeList(xercesc::DOMElement* parent)
{
    if (parent == nullptr)
        return;
    for (xercesc::DOMElement* child = parent->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling())
        elements_.push_back(child);
}

BXmlElement BXmlNodeList::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        return BXmlElement();
    return BXmlElement(elements_[static_cast<std::size_t>(index)]);
}
