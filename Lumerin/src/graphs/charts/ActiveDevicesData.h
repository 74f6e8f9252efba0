#pragma once
// What the active-devices pie draws from its counts: one slice per category of the session's
// table with devices, in table order, and the texts of hover and export.

#include "charts/CategoryTable.h"
#include "charts/DeviceCounting.h"

#include <QString>

#include <vector>

namespace channelcharts {

struct PieSlice {
    int tableIndex = 0;
    QString name;
    int count = 0;
    bool operator==(const PieSlice&) const = default;
};

std::vector<PieSlice> BuildSlices(const CountsByCategory& counts, const CategoryTable& table);

// "Category: name\nDevices: n".
QString SliceHoverText(const QString& category, int count);

// The header "Category,Devices", then "name,count" per slice.
QString ActiveDevicesExportText(const std::vector<PieSlice>& slices);

}  // namespace channelcharts
