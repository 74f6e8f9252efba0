/*
 * Converts peak powers into pixel rectangles and finds which one lies under a pixel.
 * LayoutPowerShapes builds crosses and columns from the in-network and overall rows, then the
 * reader line. Positions without a visible power are skipped, so an index into crosses or columns
 * is not a chart position; crossChannels and columnChannels translate it and must grow in step
 * with them. HitPowerShapes returns such indices, which are valid only for the shapes it was
 * given.
 */
#include "charts/InterferencePowerShapes.h"

#include "chart/ChartTypes.h"

namespace channelcharts {

namespace {

constexpr int kSmallCross = 3;
constexpr int kMiddleCross = 5;
constexpr int kLargeCross = 8;
constexpr int kSmallColumnBelow = 8;
constexpr int kLargeColumnAbove = 10;
constexpr int kThickMarkAbove = 7;

// The pixel row of a power in dBm.
int PowerPixel(const chart::ChartModel& model, double dbm)
{
    // The chart's scale starts at 0 for -100 dBm, so -60 dBm is looked up as 40.
    return chart::RoundPixel(model.yToPixel(dbm + kChartOffset));
}

int ColumnCentre(const chart::ChartModel& model, int position)
{
    return chart::RoundPixel(model.xLabelPixel(position));
}

float PowerAt(const PowerRow* row, int position)
{
    return row != nullptr && static_cast<std::size_t>(position) < row->size() ? (*row)[static_cast<std::size_t>(position)]
                                                                               : kNoPower;
}

void LayoutCrosses(const chart::ChartModel& model, const ShapeInputs& inputs, PowerShapes& shapes)
{
    const PowerRow* inNetwork = inputs.data.Row(kInNetworkPowerKey);
    if (inNetwork == nullptr)
        return;
    const int side = CrossSide(inputs.columnWidth);
    for (int p = 0; p < static_cast<int>(inNetwork->size()); ++p) {
        const float power = (*inNetwork)[static_cast<std::size_t>(p)];
        // The floor itself is excluded: exactly -93 dBm draws no cross.
        if (!(power > kFloorDbm))
            continue;
        const int x = ColumnCentre(model, p);
        const int y = PowerPixel(model, power);
        // Centres the square on the point. Side 5 at x 100 covers 98 to 102; the even side 8
        // covers 97 to 104, with the spare pixel on the right.
        shapes.crosses.emplace_back(x - (side - 1) / 2, y - (side - 1) / 2, side, side);
        shapes.crossChannels.push_back(p);
    }
}

void LayoutColumns(const chart::ChartModel& model, const ShapeInputs& inputs, PowerShapes& shapes)
{
    const PowerRow* all = inputs.data.Row(kAllPowerKey);
    if (all == nullptr)
        return;
    const int width = inputs.columnWidth;
    const int bottom = PowerPixel(model, kNoPower);
    for (int p = 0; p < static_cast<int>(all->size()); ++p) {
        const float power = (*all)[static_cast<std::size_t>(p)];
        // No power, no column (its height would be 0).
        if (!(power > kNoPower))
            continue;
        const int left = ColumnCentre(model, p) - (width - 1) / 2;
        const int top = PowerPixel(model, power);
        // The height leaves out the -100 dBm pixel row itself, so the column ends one pixel above
        // it.
        const QRect column(left, top, width, bottom - top);
        shapes.columns.push_back(column);
        shapes.columnChannels.push_back(p);
        // Stops at the shorter list, so a category without a colour gets no tick. Ticks are
        // appended in drawn order, and that order decides which one ends up on top.
        for (std::size_t k = 0; k < inputs.drawn.size() && k < inputs.colours.size(); ++k) {
            const float peak = PowerAt(inputs.data.Row(inputs.drawn[k].key), p);
            if (peak > kNoPower)
                shapes.ticks.push_back({QRect(left, PowerPixel(model, peak), width, kTickHeight), inputs.colours[k]});
        }
    }
}

void LayoutReaderLine(const chart::ChartModel& model, const ShapeInputs& inputs, PowerShapes& shapes)
{
    const InterferencePower& data = inputs.data;
    const std::vector<unsigned>& boundaries = inputs.groupBoundaries;
    // A reader whose band matches no group (or a chart without groups) draws no line.
    if (data.readerPower == 0.0f || data.readerGroup < 0 || data.readerGroup >= static_cast<int>(boundaries.size()))
        return;
    const auto group = static_cast<std::size_t>(data.readerGroup);
    const int left = static_cast<int>(boundaries[group]);
    // A group ends where the next begins. The last one runs to the plot's edge, with 1 added
    // because QRect::right() is the last pixel inside.
    const int right = group + 1 < boundaries.size() ? static_cast<int>(boundaries[group + 1]) : model.plotRect().right() + 1;
    const int y = PowerPixel(model, data.readerPower);
    // Starting one pixel higher centres the three-pixel line on the reader's power.
    shapes.readerLine = QRect(left, y - 1, right - left, kReaderLineHeight);
}

}  // namespace

// Both limits belong to the middle size: widths 8, 9 and 10 give 5.
int CrossSide(int columnWidth)
{
    if (columnWidth < kSmallColumnBelow)
        return kSmallCross;
    if (columnWidth > kLargeColumnAbove)
        return kLargeCross;
    return kMiddleCross;
}

CrossBars CrossBarsOf(const QRect& square)
{
    const int side = square.width();
    const int thickness = side > kThickMarkAbove ? 2 : 1;
    // Side 8 has thickness 2 and inset 3, so the outline covers rows 2 to 5 and the mark rows 3
    // and 4. Side 5 has thickness 1 and inset 2, giving rows 1 to 3 and row 2.
    const int inset = (side - thickness) / 2;
    CrossBars bars;
    bars.horizontalOutline = QRect(square.left(), square.top() + inset - 1, side, thickness + 2);
    bars.verticalOutline = QRect(square.left() + inset - 1, square.top(), thickness + 2, square.height());
    // Shrinks only across the bar, so the mark reaches both ends of its outline.
    bars.horizontalMark = bars.horizontalOutline.adjusted(0, 1, 0, -1);
    bars.verticalMark = bars.verticalOutline.adjusted(1, 0, -1, 0);
    return bars;
}

PowerShapes LayoutPowerShapes(const chart::ChartModel& model, const ShapeInputs& inputs)
{
    PowerShapes shapes;
    if (!model.hasPlot())
        return shapes;
    if (inputs.legendShown) {
        LayoutCrosses(model, inputs, shapes);
        LayoutColumns(model, inputs, shapes);
    }
    // The reader line does not depend on the legend, so it is laid out even when crosses and
    // columns are not.
    LayoutReaderLine(model, inputs, shapes);
    return shapes;
}

chart::ChartHit HitPowerShapes(const PowerShapes& shapes, const chart::ChartHit& chartHit, QPoint pixel)
{
    // Hits on other chart parts take precedence, even where a cross's margin reaches over them.
    if (chartHit.code != chart::kHitPlot)
        return chartHit;
    for (std::size_t i = 0; i < shapes.crosses.size(); ++i) {
        const int m = kCrossHitMargin;
        if (shapes.crosses[i].adjusted(-m, -m, m, m).contains(pixel))
            return {kHitCross, 0, static_cast<int>(i)};
    }
    // Searches from the last column down; testing before the decrement lets the unsigned index
    // stop at 0 without wrapping.
    for (std::size_t i = shapes.columns.size(); i-- > 0;) {
        if (shapes.columns[i].contains(pixel))
            return {chart::kHitBar, 0, static_cast<int>(i)};
    }
    return chartHit;
}

}  // namespace channelcharts
