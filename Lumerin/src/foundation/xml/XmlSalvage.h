#pragma once
// What can still be read of a damaged XML file: the root and those of its children that were
// read whole before the first fault, as a new well-formed document. Settings files keep one
// group per child of the root, so a file cut short or overwritten at its end still gives
// back every group written before the damage.

#include <QByteArray>

namespace xmlsalvage {

// The salvaged document, or empty when not even the root's start tag could be read.
QByteArray CompleteTopLevelElements(const QByteArray& damaged);

}  // namespace xmlsalvage
