#pragma once
// What the devices vs channel chart draws from its counts: one stacked series per category of
// the session's table that has devices on the chart, the table's last category first (so the
// first lies on top and the legend lists the table's order), each position's count or a hidden
// bar, the highest channel total, the amplitude axis' top, and the texts of hover and export.

#include "charts/CategoryTable.h"
#include "charts/DeviceCounting.h"

#include <QString>

#include <vector>

namespace channelcharts {

class ChannelPositions;

struct StackedSeries {
    int tableIndex = 0;
    QString name;
    // kHidden where the category has no device.
    std::vector<double> values;
};

struct StackedBars {
    // Series 0 is the category latest in the table.
    std::vector<StackedSeries> series;
    double maxTotal = 0.0;
};

StackedBars BuildStackedBars(const CountsByChannel& counts, const CategoryTable& table, int positions);

// The amplitude axis' top: the next multiple of 10 above maxTotal + 1 (0 and 9 give 10, 10
// gives 20).
double DeviceAxisTop(double maxTotal);

// "Channel: name\nCategory: name\nDevices: n".
QString DeviceHoverText(const QString& channel, const QString& category, int count);

// The header "Channel,Category,Devices", then per position whose channel is known and per
// category in table order with a count there, "channel,category,count".
QString DevicesExportText(const CountsByChannel& counts, const CategoryTable& table, const ChannelPositions& positions);

}  // namespace channelcharts
