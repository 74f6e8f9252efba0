#pragma once
// The element children of one element, in document order.

#include "xml/BXmlElement.h"

#include <vector>

class BXmlNodeList {
public:
    BXmlNodeList() = default;
    // The element children of parent; null gives the empty list.
    explicit BXmlNodeList(xercesc::DOMElement* parent);

    int GetCount() const { return static_cast<int>(elements_.size()); }
    // An empty handle when index is outside the list.
    BXmlElement GetItem(int index) const;

private:
    std::vector<xercesc::DOMElement*> elements_;
};
