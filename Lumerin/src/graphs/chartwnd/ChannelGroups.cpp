/*
 * Computes bar widths and the pixel layout of channel groups from the chart model's present size
 * and axis. Boundaries are built first; the cursor lookup and the label layout then take that
 * vector, whose index is also the display item's index. They must be rebuilt when the plot or the
 * channel set changes, because they hold plain pixels.
 */
#include "chartwnd/ChannelGroups.h"

#include "settings/CChannelSetSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace chartwnd {

namespace {

constexpr int kHalf = 50;
constexpr int kPercent = 100;

struct BarGeometry {
    int width = 0;  // w
    int steps = 0;  // n
};

BarGeometry BarGeometryOf(const chart::ChartModel& model)
{
    const chart::Margins margins = model.margins();
    BarGeometry geometry;
    geometry.width = model.clientSize().width() - margins.left - margins.right;
    const chart::AxisScale x = model.axisScale(chart::AxisId::X);
    // A major step of 0 makes this infinite or NaN, which the test below turns into 0 steps.
    const double steps = (x.maximum - x.minimum) / x.majorStep;
    // A zero or negative step, or a span of more steps than an int holds, gives no bars.
    if (std::isfinite(steps) && steps > 0.0 && steps < static_cast<double>(INT32_MAX))
        geometry.steps = static_cast<int>(std::lround(steps));
    return geometry;
}

}  // namespace

int GetBarPixelWidth(const chart::ChartModel& model)
{
    const BarGeometry bar = BarGeometryOf(model);
    if (bar.width <= 0 || bar.steps <= 0)
        return 0;
    // Each division cuts off: a width of 800 with 13 steps gives 61, then 30 pixels.
    return bar.width / bar.steps * kHalf / kPercent;
}

int SetBarWidth(chart::ChartModel& model, int pixels)
{
    const BarGeometry bar = BarGeometryOf(model);
    if (bar.width <= 0 || bar.steps <= 0)
        return 0;
    int percent = kHalf;
    if (bar.width / bar.steps * kHalf / kPercent > pixels) {
        // With a width of 800, 4 steps and a limit of 40 pixels, half a slot is 100, so the share
        // becomes 40 x 4 x 100 / 800 = 20 percent of 200. The product is taken in 64 bits, and the
        // lower limit of 1 keeps a set percentage apart from the answer 0.
        const std::int64_t narrower = static_cast<std::int64_t>(pixels) * bar.steps * kPercent / bar.width;
        percent = static_cast<int>(std::clamp<std::int64_t>(narrower, 1, kPercent));
    }
    model.setBarWidthPercent(percent);
    return percent;
}

void SetPointCount(chart::ChartModel& model, int count)
{
    model.begin();
    model.setSeriesCount(1);
    // At least one point is kept even for a count of 0 or below.
    model.setPointCount(std::max(count, 1));
    for (int point = 0; point < model.pointCount(); ++point)
        model.setValue(0, point, chart::kHidden);
    model.commit();
}

std::vector<unsigned> BuildGroupBoundaries(const chart::ChartModel& model, const CChannelSetSettings& channelSet)
{
    std::vector<unsigned> boundaries;
    const QRect plot = model.plotRect();
    const int items = channelSet.GetDisplayItemCount();
    if (items <= 0 || plot.isEmpty())
        return boundaries;
    const std::int64_t left = plot.left();
    const std::int64_t width = plot.width();
    const std::int64_t count = channelSet.GetSelectedChannelCount();
    boundaries.push_back(static_cast<unsigned>(left));
    // Without selected channels only the plot's left edge is returned, which also avoids dividing
    // by 0.
    for (int item = 1; item < items && count > 0; ++item) {
        QString name;
        std::int32_t position = 0;
        channelSet.GetDisplayItem(item, name, position);
        // A position read from a file may be unnumbered or beyond the set.
        const std::int64_t kept = std::clamp<std::int64_t>(position, 0, count);
        // With left 40, width 600 and 30 channels, position 10 lands at 40 + 200 = 240.
        boundaries.push_back(static_cast<unsigned>(left + width * kept / count));
    }
    return boundaries;
}

int GroupIndexAtCursor(const std::vector<unsigned>& boundaries, int x)
{
    if (boundaries.empty())
        return 0;
    for (std::size_t k = 1; k < boundaries.size(); ++k) {
        // Compared as signed 64-bit values, since a negative x would turn into a huge unsigned
        // number. For boundaries 40, 240 and 440, x = 300 stops at k = 2 and gives group 1; an x
        // left of the plot gives group 0.
        if (static_cast<std::int64_t>(boundaries[k]) > x)
            return static_cast<int>(k - 1);
    }
    return static_cast<int>(boundaries.size() - 1);
}

void LayoutGroupLabels(const chart::ChartModel& model, const std::vector<unsigned>& boundaries,
                       const CChannelSetSettings& channelSet, const TextMeasure& measure, chart::Argb separatorColour,
                       chart::Argb textColour, ChartOverlay& overlay)
{
    // Cleared before the early return, so that no separators or names of an earlier layout remain.
    overlay.separators.clear();
    overlay.groupLabels.clear();
    const QRect plot = model.plotRect();
    if (boundaries.empty() || plot.isEmpty())
        return;
    overlay.separatorTop = plot.top();
    overlay.separatorBottom = plot.bottom();
    overlay.separatorColour = separatorColour;
    overlay.groupLabelColour = textColour;
    const int lineHeight = measure.LineHeight();
    // The lowest text row of the margin under the plot, below the X labels when it holds two.
    const int rowTop = std::max(plot.bottom() + 1, model.clientSize().height() - lineHeight);
    const int plotEnd = plot.left() + plot.width();
    for (std::size_t k = 0; k < boundaries.size(); ++k) {
        const int from = static_cast<int>(boundaries[k]);
        const int to = k + 1 < boundaries.size() ? static_cast<int>(boundaries[k + 1]) : plotEnd;
        if (k > 0)
            overlay.separators.push_back(from);
        // Groups that start at the same pixel leave no room for a name, but their separator has
        // already been added.
        if (to <= from)
            continue;
        // The index k fits the names only if the boundaries were built from this same channel set.
        const QString name = channelSet.GetDisplayName(static_cast<int>(k));
        overlay.groupLabels.push_back({QRect(from, rowTop, to - from, lineHeight), measure.Elide(name, to - from)});
    }
}

}  // namespace chartwnd
