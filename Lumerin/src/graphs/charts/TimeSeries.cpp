/*
 * Writes the traces' point lists into the chart model, labels the time axis, and makes the hover
 * and export texts from the same lists. Points holding kNoValue mark breaks: they reach the model
 * unchanged, while hover and export skip them. WriteTimeLabels reads the model's x scale, so that
 * scale has to be set before it runs. Hovering takes two steps: PickHoverPoints chooses at most
 * one point per trace, then HoverText formats the picks.
 */
#include "charts/TimeSeries.h"

#include "format/DisplayTimeZone.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace timecharts {

namespace {

constexpr int kTickCount = 10;
constexpr std::size_t kClockBytes = 64;
constexpr const char* kHoverPattern = "%H:%M:%S";

QString ValueText(double value, ValueStyle style)
{
    if (style == ValueStyle::Count)
        return QString::number(static_cast<int>(value));
    return QString::asprintf("%.1f%%", value);
}

// A negative count is raised to 0 before the cast, which would otherwise make it a huge unsigned
// number and admit the whole list.
std::size_t ShownPoints(const PointList& list, int points)
{
    return std::min(list.size(), static_cast<std::size_t>(std::max(points, 0)));
}

}  // namespace

int LongestList(const TraceLists& lists)
{
    std::size_t longest = 0;
    for (const PointList* list : lists) {
        if (list != nullptr)
            longest = std::max(longest, list->size());
    }
    return static_cast<int>(longest);
}

// The result is the largest value before clamping: with a clamp to 0..100, a value of 120 is
// written as 100 and still reported as 120. It never falls below 0, and traces without points do
// not add to it.
double WriteSeries(chart::ChartModel& model, const TraceLists& lists, int points,
                   std::optional<std::pair<double, double>> clampTo)
{
    double largest = 0.0;
    model.begin();
    model.setPointCount(std::max(points, 1));
    for (int trace = 0; trace < kTraces; ++trace) {
        const PointList* list = lists[static_cast<std::size_t>(trace)];
        if (list == nullptr || list->empty()) {
            model.setSeriesVisible(trace, false);
            continue;
        }
        const std::size_t length = list->size();
        for (int p = 0; p < points; ++p) {
            const auto index = static_cast<std::size_t>(p);
            // Shorter lists are padded with hidden points up to `points`, so the line ends at the
            // trace's last real point.
            if (index >= length) {
                model.setXValue(trace, p, kNoValue);
                model.setValue(trace, p, kNoValue);
                continue;
            }
            const PlotData& point = (*list)[index];
            double value = point.value;
            // The marker is kept from the clamp, which would turn the gap into a point at the
            // upper bound, and from the maximum, which would become 1e308.
            if (value != kNoValue) {
                largest = std::max(largest, value);
                if (clampTo)
                    value = std::clamp(value, clampTo->first, clampTo->second);
            }
            model.setXValue(trace, p, point.time);
            model.setValue(trace, p, value);
        }
        model.setSeriesVisible(trace, true);
    }
    model.commit();
    return largest;
}

const char* TickPattern(std::int32_t range)
{
    return range <= 600 ? "%H:%M:%S" : "%H:%M";
}

QString ClockText(std::int64_t utcSeconds, const char* pattern)
{
    return format::DisplayTimeZone::GetInstance().Format(pattern, utcSeconds, kClockBytes);
}

void WriteTimeLabels(chart::ChartModel& model, std::int32_t range)
{
    const chart::AxisScale scale = model.axisScale(chart::AxisId::X);
    const char* pattern = TickPattern(range);
    model.begin();
    for (int tick = 0; tick <= kTickCount; ++tick) {
        // With a scale starting at 1000 in steps of 60, tick 2 shows the time 1120; odd ticks get
        // an empty text.
        const double at = scale.minimum + tick * scale.majorStep;
        model.setTickLabel(chart::AxisId::X, tick,
                           tick % 2 == 0 ? ClockText(static_cast<std::int64_t>(std::floor(at)), pattern) : QString());
    }
    model.commit();
}

// Per shown trace, finds the last visible point before the hovered second and the first at or
// after it, then takes the nearer. With points at 10 and 20, hovering 14 takes 10 (4 < 6) and 15
// takes 20, since a tie goes to the later. The lists must be in time order.
std::vector<HoverPick> PickHoverPoints(const TraceLists& lists, const SeriesShown& shown, int points, int hovered,
                                       ValueStyle style)
{
    const auto timeOf = [](const PlotData& point) { return static_cast<int>(point.time); };
    const auto valueOf = [style](const PlotData& point) {
        return style == ValueStyle::Count ? static_cast<double>(static_cast<int>(point.value)) : point.value;
    };
    std::vector<HoverPick> picks;
    for (int trace = 0; trace < kTraces; ++trace) {
        const PointList* list = lists[static_cast<std::size_t>(trace)];
        if (list == nullptr || !shown[static_cast<std::size_t>(trace)])
            continue;
        const PlotData* previous = nullptr;
        const PlotData* current = nullptr;
        const std::size_t count = ShownPoints(*list, points);
        for (std::size_t p = 0; p < count; ++p) {
            const PlotData& point = (*list)[p];
            if (point.value == kNoValue)
                continue;
            // Set before the test, so when every visible point lies before the hovered second,
            // current ends as the last one and that point is taken.
            current = &point;
            if (timeOf(point) >= hovered)
                break;
            previous = &point;
        }
        // Without a visible point before the hovered second the trace gives no pick, even if its
        // first point lies exactly there.
        if (previous == nullptr || current == nullptr)
            continue;
        const int before = timeOf(*previous);
        const int after = timeOf(*current);
        const PlotData& taken = hovered != after && hovered - before < after - hovered ? *previous : *current;
        if (timeOf(taken) != 0)
            picks.push_back({trace, timeOf(taken), valueOf(taken)});
    }
    return picks;
}

QString HoverText(const std::vector<HoverPick>& picks, const QString& label, ValueStyle style)
{
    if (picks.empty())
        return {};
    const bool sameTime = std::all_of(picks.begin(), picks.end(),
                                      [&](const HoverPick& pick) { return pick.time == picks.front().time; });
    QString text;
    if (sameTime) {
        text = QStringLiteral("@ %1\n-----").arg(ClockText(picks.front().time, kHoverPattern));
        for (const HoverPick& pick : picks)
            text += QStringLiteral("\n%1 %2: %3").arg(label).arg(pick.trace + 1).arg(ValueText(pick.value, style));
        return text;
    }
    QStringList lines;
    for (const HoverPick& pick : picks) {
        lines.append(QStringLiteral("%1 %2 @ %3: %4")
                         .arg(label)
                         .arg(pick.trace + 1)
                         .arg(ClockText(pick.time, kHoverPattern), ValueText(pick.value, style)));
    }
    return lines.join(QLatin1Char('\n'));
}

QString ExportText(const TraceLists& lists, const SeriesShown& shown, int points, const QString& label,
                   const QString& xHeading, const QString& yHeading, ValueStyle style)
{
    QString text;
    for (int trace = 0; trace < kTraces; ++trace) {
        const PointList* list = lists[static_cast<std::size_t>(trace)];
        if (!shown[static_cast<std::size_t>(trace)])
            continue;
        text += QStringLiteral("%1 %2\n").arg(label).arg(trace + 1);
        text += xHeading + QLatin1Char(',') + yHeading + QLatin1Char('\n');
        // A shown trace without a list still gets its title and column headings, followed by no
        // rows.
        const std::size_t count = list != nullptr ? ShownPoints(*list, points) : 0;
        for (std::size_t p = 0; p < count; ++p) {
            const PlotData& point = (*list)[p];
            if (point.value == kNoValue)
                continue;
            const QString value = style == ValueStyle::Count ? QString::number(static_cast<int>(point.value))
                                                             : QString::asprintf("%0.1f", point.value);
            text += ClockText(static_cast<std::int64_t>(point.time), kHoverPattern) + QLatin1Char(',') + value
                  + QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
    }
    return text;
}

}  // namespace timecharts
