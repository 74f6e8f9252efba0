#pragma once
// The comma-separated text the classifier detail dialog exports: the device's name and type,
// the property rows and the labels. Values are always quoted, property names only when they
// need it; quotes inside a value are doubled.

#include "classifier/ClassifierDescription.h"
#include "classifier/DetailRows.h"

#include <QString>

#include <vector>

namespace classifier {

QString DetailExportText(const QString& windowTitle, const ClassifierDescription& description,
                         const std::vector<PropertyRow>& rows);

}  // namespace classifier
