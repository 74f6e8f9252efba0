#pragma once
// An element kept apart from its document: its name, its text when it has no child elements,
// and its child elements. Settings groups keep what they read with it and write it back.

#include "xml/BXmlElement.h"

#include <QString>

#include <vector>

struct BXmlElementCopy {
    QString name;
    QString text;
    std::vector<BXmlElementCopy> children;

    static BXmlElementCopy Capture(const BXmlElement& element);

    bool operator==(const BXmlElementCopy&) const = default;
};
