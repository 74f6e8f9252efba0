/*
 * Shapes per-channel counts into what the chart shows: stacked series with their highest total,
 * the axis top, the hover text and the CSV export. Counts are keyed by category id, while order
 * and names come from the session's category table, so a category missing from that table appears
 * in neither bars nor export.
 */
#include "charts/DevicesVsChannelData.h"

#include "charts/ChannelPositions.h"
#include "charts/ChartTexts.h"

#include "bbc/BBCChannel.h"
#include "chart/ChartTypes.h"
#include "format/CsvText.h"
#include "support/StringTable.h"

#include <algorithm>
#include <cmath>

namespace channelcharts {

StackedBars BuildStackedBars(const CountsByChannel& counts, const CategoryTable& table, int positions)
{
    StackedBars bars;
    // A negative position count is treated as 0, since the cast would turn it into a huge size.
    std::vector<int> totals(static_cast<std::size_t>(std::max(positions, 0)), 0);
    // Walks the table backwards to stack the last category first; tableIndex keeps the original
    // index, because skipped categories make the series number differ from it.
    for (int index = static_cast<int>(table.size()) - 1; index >= 0; --index) {
        const Category& category = table[static_cast<std::size_t>(index)];
        const auto found = counts.find(category.id);
        if (found == counts.end())
            continue;
        // Each bar starts hidden and gets a value only for a count of at least 1, so a zero is not
        // drawn as a bar.
        StackedSeries series{index, category.name, std::vector<double>(totals.size(), chart::kHidden)};
        for (std::size_t p = 0; p < totals.size() && p < found->second.size(); ++p) {
            const int count = found->second[p];
            if (count >= 1)
                series.values[p] = count;
            // Totals add up the categories at one position: counts of 4 and 3 there give 7, and
            // maxTotal becomes the largest such sum.
            totals[p] += count;
        }
        bars.series.push_back(std::move(series));
    }
    for (const int total : totals)
        bars.maxTotal = std::max(bars.maxTotal, static_cast<double>(total));
    return bars;
}

double DeviceAxisTop(double maxTotal)
{
    // Adding 1 before rounding up keeps the top above the highest bar: 19 gives 20, while 25
    // becomes 26 and gives 30.
    return std::ceil((maxTotal + 1.0) / 10.0) * 10.0;
}

QString DeviceHoverText(const QString& channel, const QString& category, int count)
{
    const StringTable& strings = StringTable::Instance();
    return strings.Text(charttext::kChannelCaption) + u' ' + channel + u'\n' + strings.Text(charttext::kCategoryCaption)
        + u' ' + category + u'\n' + strings.Text(charttext::kDevicesCaption) + u' ' + QString::number(count);
}

QString DevicesExportText(const CountsByChannel& counts, const CategoryTable& table, const ChannelPositions& positions)
{
    const StringTable& strings = StringTable::Instance();
    QString text = format::CsvRow({strings.Text(charttext::kChannel), strings.Text(charttext::kCategory),
                                   strings.Text(charttext::kDeviceCount)})
        + u'\n';
    // Positions are the outer loop, so the rows of one channel stay together.
    for (int p = 0; p < positions.Count(); ++p) {
        const BBCChannel* channel = positions.ChannelAt(p);
        if (channel == nullptr)
            continue;
        for (const Category& category : table) {
            const auto found = counts.find(category.id);
            // The size check guards against a row shorter than the current number of positions.
            if (found == counts.end() || static_cast<std::size_t>(p) >= found->second.size())
                continue;
            const int count = found->second[static_cast<std::size_t>(p)];
            if (count > 0)
                text += format::CsvRow({channel->GetName(), category.name, QString::number(count)}) + u'\n';
        }
    }
    return text;
}

}  // namespace channelcharts
