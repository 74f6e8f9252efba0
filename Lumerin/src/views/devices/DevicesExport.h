#pragma once
// The devices list as comma-separated text: the view's title, a blank line, the header texts
// of the shown columns in display order, then one line per row. A group row is its depth in
// plus signs, its name and its device count in brackets; a device row its column texts, the
// channels and details always quoted, any other field quoted when it holds a comma, a quote
// or a line end.

#include <QString>
#include <QStringList>

#include <vector>

class DeviceRowList;

namespace views {

// columnIds: the shown columns in display order; headers: their header texts, in that order.
QString DevicesExportText(const DeviceRowList& list, const QString& title, const std::vector<int>& columnIds,
                          const QStringList& headers);

}  // namespace views
