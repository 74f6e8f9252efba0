#pragma once
// What the duty cycle vs channel chart draws from the session's channel summaries: per
// category (or one total) the duty-cycle share and the device count at each chart position,
// the stacked series built from them (the table's last category first, the legend in table
// order), the alert bands behind the bars, and the texts of hover and export.
//
// The remainder category (-3) is the share no category accounts for; on a Wi-Fi sensor that is
// the Wi-Fi traffic. The interferers-only type leaves it out; the total type adds every record
// of a channel into one bar.

#include "charts/CategoryTable.h"

#include "chart/ChartTypes.h"

#include <Kestor/KestorDataSets.h>

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

class CAlertSettings;

namespace channelcharts {

class ChannelPositions;

inline constexpr int kRemainderCategory = -3;
// The key of the total type's one category.
inline constexpr int kTotalKey = 0;

struct CategoryData {
    std::vector<std::uint32_t> counts;
    std::vector<float> values;
};

// By category id (kTotalKey for the total type).
using CategoryMap = std::map<int, CategoryData>;

CategoryMap BuildCategoryData(std::span<const ChannelCatagorySummary> summaries, int type,
                              const ChannelPositions& positions);

struct DutySeries {
    // -1 for the total.
    int tableIndex = -1;
    QString legendText;
    // kHidden where the share is 0.
    std::vector<double> values;
    std::vector<std::uint32_t> counts;
};

// The series to stack: for the total type one (when its data exist), else one per category of
// the table with data, the table's last first.
std::vector<DutySeries> BuildDutySeries(const CategoryMap& data, const CategoryTable& table, int type, int sensorType,
                                        int positions);

// The legend text of a category: the remainder's own text (716 on Wi-Fi, 509 elsewhere), else
// its name.
QString CategoryText(const Category& category, int sensorType);

// "Channel: name\n[Category: text\n]Duty Cycle: n%\nDevices: n" (the category line when the
// chart has a legend).
QString DutyHoverText(const QString& channel, const QString& legendText, double value, std::uint32_t count);

// The header "Channel,[Category,]Duty Cycle", then per known channel position and category in
// table order with a share there: "channel,category,%.1f", or for the total "channel,%d".
QString DutyExportText(const CategoryMap& data, const CategoryTable& table, int type, int sensorType,
                       const ChannelPositions& positions);

// The alert bands behind the bars: only for a Wi-Fi sensor whose spectrum alerts are on; from
// the high threshold to the axis top and from the low to the high one, the interferer
// utilisation thresholds for the interferers-only type and the total ones otherwise.
struct AlertBand {
    double from = 0.0;
    double to = 0.0;
    chart::Argb colour = 0;
    bool operator==(const AlertBand&) const = default;
};
std::vector<AlertBand> DutyAlertBands(const CAlertSettings& alerts, int type, int sensorType);

}  // namespace channelcharts
