/*
 * Folds channel summaries into per-category rows indexed by chart position, then derives the
 * chart's series and the export text from them. BuildCategoryData comes first; BuildDutySeries and
 * DutyExportText read its map, so they need the same type and the same positions it was built
 * with. For the total type everything sits under kTotalKey, and both readers look there instead of
 * walking the category table. The hover text and the alert bands do not use the map, and no
 * function keeps state between calls.
 */
#include "charts/DutyCycleData.h"

#include "charts/CChartSettingsDCvCh.h"
#include "charts/ChannelPositions.h"
#include "charts/ChartTexts.h"

#include "alerts/CAlertSettings.h"
#include "bbc/BBCChannel.h"
#include "format/CsvText.h"
#include "session/BSensorStateMachine.h"
#include "support/ColorRef.h"
#include "support/StringTable.h"

#include <algorithm>
#include <cmath>

namespace channelcharts {

namespace {

// Band colours as 0x00BBGGRR: light red above the high threshold, light yellow below it.
constexpr std::uint32_t kHighBand = 0xBCBCFC;
constexpr std::uint32_t kLowBand = 0x9FFFFF;
constexpr double kAxisTop = 100.0;

bool IsTotal(int type)
{
    return type == CChartSettingsDCvCh::kTotal;
}

// Rounds halves up: 12.5 gives 13 and 12.4 gives 12.
int RoundedPercent(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

}  // namespace

CategoryMap BuildCategoryData(std::span<const ChannelCatagorySummary> summaries, int type,
                              const ChannelPositions& positions)
{
    CategoryMap data;
    const auto count = static_cast<std::size_t>(positions.Count());
    for (const ChannelCatagorySummary& summary : summaries) {
        // The remainder has to be dropped here, since later steps draw whatever category is in the
        // map.
        if (summary.category == kRemainderCategory && type == CChartSettingsDCvCh::kInterferersOnly)
            continue;
        // A negative number is no runtime id.
        if (summary.channelNumber < 0)
            continue;
        // The cast relies on the check above: -1 would wrap to a huge unsigned id.
        const int p = positions.PositionOf(static_cast<std::uint32_t>(summary.channelNumber));
        if (p == ChannelPositions::kNone)
            continue;
        // The entry is made only after a record has passed every filter, so a category without a
        // placed record stays out of the map and gets no series.
        CategoryData& category = data[IsTotal(type) ? kTotalKey : summary.category];
        if (category.values.empty()) {
            category.values.assign(count, 0.0f);
            category.counts.assign(count, 0);
        }
        // Records for the same position and key add up: shares of 12.5 and 7.5 give 20. In the
        // total type this also sums across categories.
        category.values[static_cast<std::size_t>(p)] += summary.dutyCycle;
        // A negative count adds 0; converted directly it would wrap to a huge device count.
        category.counts[static_cast<std::size_t>(p)] += static_cast<std::uint32_t>(std::max(summary.count, 0));
    }
    return data;
}

QString CategoryText(const Category& category, int sensorType)
{
    if (category.id != kRemainderCategory)
        return category.name;
    return StringTable::Instance().Text(sensorType == BSensorStateMachine::kSensorTypeWifi ? charttext::kWifiRemainder
                                                                                             : charttext::kOtherRemainder);
}

std::vector<DutySeries> BuildDutySeries(const CategoryMap& data, const CategoryTable& table, int type, int sensorType,
                                        int positions)
{
    // A negative position count becomes 0 before the conversion to an unsigned size, so the series
    // come out empty instead of enormous.
    const auto count = static_cast<std::size_t>(std::max(positions, 0));
    // Copies one category into a series of exactly `count` entries. Positions start hidden and
    // only shares above 0 replace that, while the device counts are kept even where the bar is
    // hidden.
    const auto seriesOf = [count](const CategoryData& category, int tableIndex, const QString& legend) {
        DutySeries series{tableIndex, legend, std::vector<double>(count, chart::kHidden), category.counts};
        series.counts.resize(count, 0);
        for (std::size_t p = 0; p < count && p < category.values.size(); ++p) {
            if (category.values[p] > 0.0f)
                series.values[p] = category.values[p];
        }
        return series;
    };
    std::vector<DutySeries> series;
    if (IsTotal(type)) {
        const auto total = data.find(kTotalKey);
        if (total != data.end())
            series.push_back(seriesOf(total->second, -1, QString()));
        return series;
    }
    // The index is signed so that the loop can end at -1. A table of three is visited as 2, 1, 0,
    // and an empty one not at all.
    for (int index = static_cast<int>(table.size()) - 1; index >= 0; --index) {
        const Category& category = table[static_cast<std::size_t>(index)];
        const auto found = data.find(category.id);
        if (found != data.end())
            series.push_back(seriesOf(found->second, index, CategoryText(category, sensorType)));
    }
    return series;
}

QString DutyHoverText(const QString& channel, const QString& legendText, double value, std::uint32_t count)
{
    const StringTable& strings = StringTable::Instance();
    QString text = strings.Text(charttext::kChannelCaption) + u' ' + channel + u'\n';
    // The total series carries an empty legend text, so its hover has no category line.
    if (!legendText.isEmpty())
        text += strings.Text(charttext::kCategoryCaption) + u' ' + legendText + u'\n';
    return text + strings.Text(charttext::kDutyCycleCaption) + u' ' + QString::number(RoundedPercent(value))
        + QStringLiteral("%\n") + strings.Text(charttext::kDevicesCaption) + u' ' + QString::number(count);
}

QString DutyExportText(const CategoryMap& data, const CategoryTable& table, int type, int sensorType,
                       const ChannelPositions& positions)
{
    const StringTable& strings = StringTable::Instance();
    const bool total = IsTotal(type);
    QStringList header{strings.Text(charttext::kChannel)};
    // The category heading is left out under the same condition as the category field in the rows,
    // which keeps the columns aligned.
    if (!total)
        header.append(strings.Text(charttext::kCategory));
    header.append(strings.Text(charttext::kDutyCycleHeading));
    QString text = format::CsvRow(header) + u'\n';
    // A missing category or position reads as 0, which the callers treat as no row. Using find
    // keeps the const map free of new entries.
    const auto valueAt = [&data](int key, int p) {
        const auto found = data.find(key);
        if (found == data.end() || static_cast<std::size_t>(p) >= found->second.values.size())
            return 0.0f;
        return found->second.values[static_cast<std::size_t>(p)];
    };
    for (int p = 0; p < positions.Count(); ++p) {
        const BBCChannel* channel = positions.ChannelAt(p);
        if (channel == nullptr)
            continue;
        if (total) {
            // The test is on the unrounded share, so a total of 0.3 still gets a row, printed as
            // 0.
            const float value = valueAt(kTotalKey, p);
            if (value > 0.0f)
                text += format::CsvRow({channel->GetName(), QString::number(RoundedPercent(value))}) + u'\n';
            continue;
        }
        for (const Category& category : table) {
            const float value = valueAt(category.id, p);
            if (value > 0.0f)
                text += format::CsvRow({channel->GetName(), CategoryText(category, sensorType),
                                        QString::asprintf("%.1f", static_cast<double>(value))})
                    + u'\n';
        }
    }
    return text;
}

std::vector<AlertBand> DutyAlertBands(const CAlertSettings& alerts, int type, int sensorType)
{
    if (sensorType != BSensorStateMachine::kSensorTypeWifi || !alerts.IsSpectrumAlertEnabled())
        return {};
    const bool interferers = type == CChartSettingsDCvCh::kInterferersOnly;
    const double high = alerts.GetValue(interferers ? AlertValue::InterfererChannelUtilizationHigh
                                                    : AlertValue::TotalChannelUtilizationHigh);
    const double low = alerts.GetValue(interferers ? AlertValue::InterfererChannelUtilizationLow
                                                   : AlertValue::TotalChannelUtilizationLow);
    // The two bands meet at the high threshold: with high 50 and low 20 they cover 50 to 100 and
    // 20 to 50.
    return {{high, kAxisTop, FromColorRef(kHighBand)}, {low, high, FromColorRef(kLowBand)}};
}

}  // namespace channelcharts
