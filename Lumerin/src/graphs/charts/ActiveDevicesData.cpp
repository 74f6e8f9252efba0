/*
 * Joins device counts with the category table to make the pie's slices, and words the hover and
 * export texts from them. The table decides order and names, the counts only the sizes, and the
 * captions come from the string table.
 */
#include "charts/ActiveDevicesData.h"

#include "charts/ChartTexts.h"

#include "format/CsvText.h"
#include "support/StringTable.h"

namespace channelcharts {

std::vector<PieSlice> BuildSlices(const CountsByCategory& counts, const CategoryTable& table)
{
    std::vector<PieSlice> slices;
    for (std::size_t index = 0; index < table.size(); ++index) {
        // The walk goes over the table, so a count whose id the table lacks gives no slice.
        const auto found = counts.find(table[index].id);
        // The index kept is the place in the table, not among the slices: with the first category
        // empty, the first slice carries 1.
        if (found != counts.end() && found->second > 0)
            slices.push_back({static_cast<int>(index), table[index].name, found->second});
    }
    return slices;
}

QString SliceHoverText(const QString& category, int count)
{
    const StringTable& strings = StringTable::Instance();
    return strings.Text(charttext::kCategoryCaption) + u' ' + category + u'\n' + strings.Text(charttext::kDevicesCaption)
        + u' ' + QString::number(count);
}

QString ActiveDevicesExportText(const std::vector<PieSlice>& slices)
{
    const StringTable& strings = StringTable::Instance();
    QString text = format::CsvRow({strings.Text(charttext::kCategory), strings.Text(charttext::kDeviceCount)}) + u'\n';
    for (const PieSlice& slice : slices)
        text += format::CsvRow({slice.name, QString::number(slice.count)}) + u'\n';
    return text;
}

}  // namespace channelcharts
