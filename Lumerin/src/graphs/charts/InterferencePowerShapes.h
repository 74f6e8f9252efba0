#pragma once
// Where the interference power chart draws over its plot, in the chart's pixels: a white column
// per channel from -100 dBm up to its peak power, a 3-pixel tick in each drawn category's colour
// at that category's peak (later categories over earlier ones), a cross on the strongest
// in-network access point above the -93 dBm floor, and on an RFID sensor the reader's line
// across its band's channel group. Laid out from the chart's value-to-pixel mapping whenever the
// data or the chart's size change; painting, hit test, hover and export read the same shapes.

#include "charts/InterferencePowerData.h"

#include "chart/ChartModel.h"

#include <QPoint>
#include <QRect>

#include <vector>

namespace channelcharts {

// The hit code of a cross (ChartModel::hitTest has no such code).
inline constexpr int kHitCross = 14;
// A cross is found this many pixels around its square.
inline constexpr int kCrossHitMargin = 3;
inline constexpr int kTickHeight = 3;
inline constexpr int kReaderLineHeight = 3;

struct PowerTick {
    QRect rect;
    chart::Argb colour = 0;
    bool operator==(const PowerTick&) const = default;
};

struct PowerShapes {
    std::vector<QRect> crosses;
    std::vector<int> crossChannels;
    std::vector<QRect> columns;
    std::vector<int> columnChannels;
    std::vector<PowerTick> ticks;
    // Empty without a reader line.
    QRect readerLine;
};

// The side of a cross over a column `columnWidth` pixels wide: 3 under 8, 8 over 10, else 5.
int CrossSide(int columnWidth);

// The two bars of a cross in its square: outlines in white (the inverse of the black mark) and
// the black mark inside them, one pixel thinner on each long side.
struct CrossBars {
    QRect horizontalOutline;
    QRect verticalOutline;
    QRect horizontalMark;
    QRect verticalMark;
};
CrossBars CrossBarsOf(const QRect& square);

struct ShapeInputs {
    const InterferencePower& data;
    const std::vector<DrawnCategory>& drawn;
    // The colour of each drawn category.
    const std::vector<chart::Argb>& colours;
    // The chart's column width (GetBarPixelWidth).
    int columnWidth = 0;
    // Crosses and columns need a shown legend.
    bool legendShown = false;
    // The left pixels of the channel groups.
    const std::vector<unsigned>& groupBoundaries;
};
PowerShapes LayoutPowerShapes(const chart::ChartModel& model, const ShapeInputs& inputs);

// What the pixel hits, given the chart's own hit: over the plot's background the first cross
// whose square grown by kCrossHitMargin holds it (kHitCross, its index), else the last column
// that holds it (kHitBar, its index); else the chart's hit unchanged.
chart::ChartHit HitPowerShapes(const PowerShapes& shapes, const chart::ChartHit& chartHit, QPoint pixel);

}  // namespace channelcharts
