/*
 * Computes the scrolled area, the scroll bars and the window rectangles from the window count and
 * the client size. Place first settles the area against the minimum size, then the bars, then the
 * cell size, and each step relies on the one before. CellFor maps an index to its cell, and the
 * drag hit test uses it too, so both must agree on the grid.
 */
#include "view/GraphGridLayout.h"

#include <algorithm>
#include <array>

namespace graphgrid {

namespace {

// Indexed by window count, columns before rows. Raising kMaxWindows without adding entries leaves
// zero shapes, and StretchedCell would divide by zero.
constexpr std::array<GridShape, kMaxWindows + 1> kShapes = {{
    {0, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 2}, {3, 2}, {3, 2}, {3, 3}, {3, 3}, {3, 3},
}};

QSize MinimumAreaSize(int count, QSize minimumCell, int spacing)
{
    if (count <= 0)
        return kEmptyViewSize;
    const GridShape shape = ShapeFor(count);
    return {shape.columns * minimumCell.width() + (shape.columns + 1) * spacing,
            shape.rows * minimumCell.height() + (shape.rows + 1) * spacing};
}

// Stretches a cell over the length left after the margins and gaps.
int StretchedCell(int length, int cells, int spacing)
{
    // Length 1001 with three cells and spacing 10 gives 961 / 3 = 320; the spare pixel stays at
    // the far edge.
    return (length - 2 * spacing - (cells - 1) * spacing) / cells;
}

}  // namespace

GridShape ShapeFor(int count)
{
    if (count < 1 || count > kMaxWindows)
        return {};
    return kShapes[static_cast<std::size_t>(count)];
}

GridCell CellFor(int count, int index)
{
    const GridShape shape = ShapeFor(count);
    // The default cell looks the same as a real top-left cell, so a caller can't recognise a bad
    // index from the result.
    if (shape.columns == 0 || index < 0 || index >= count)
        return {};
    // Three windows: the first spans the top row, the other two share the second.
    if (count == 3) {
        if (index == 0)
            return {0, 0, 2, 1};
        return {1, index - 1, 1, 1};
    }
    return {index / shape.columns, index % shape.columns, 1, 1};
}

int SpacingFor(bool smallScreen)
{
    return smallScreen ? kSmallScreenSpacing : kSpacing;
}

QSize MinimumCellSize(bool smallScreen, int horizontalBarHeight)
{
    const int spacing = SpacingFor(smallScreen);
    const QSize view = smallScreen ? kSmallScreenMinimumViewSize : kMinimumViewSize;
    // Three spacings are the two margins and the one gap of a grid two cells wide and high: (735 -
    // 30) / 2 = 352.
    return {(view.width() - 3 * spacing) / 2, (view.height() - 3 * spacing - horizontalBarHeight) / 2};
}

GridPlacement Place(const GridInput& input)
{
    GridPlacement placement;
    const int count = std::clamp(input.count, 0, kMaxWindows);
    const int spacing = SpacingFor(input.smallScreen);
    const int extent = input.scrollBarExtent;
    const QSize minimumCell = MinimumCellSize(input.smallScreen, extent);
    const QSize minimum = MinimumAreaSize(count, minimumCell, spacing);
    placement.spacing = spacing;

    // Too narrow: the area keeps its minimum width and a horizontal bar takes room below. Then
    // too low: the minimum height, and a vertical bar takes room beside.
    int width = input.client.width();
    int height = input.client.height();
    if (width < minimum.width()) {
        width = minimum.width();
        height -= extent;
    }
    if (height < minimum.height()) {
        height = minimum.height();
        // The vertical bar's room comes out of the width only down to the minimum: client 740, bar
        // 16 and minimum 734 give 734, not 724.
        width = std::max(width - extent, minimum.width());
    }
    placement.scrollSize = {width, height};

    // A bar shows when the area exceeds the client; one bar can bring the other.
    bool horizontal = width > input.client.width();
    bool vertical = height > input.client.height();
    // The client left beside the first bar decides on the second: an area 734 wide fits a client
    // of 740, but not the 724 left by a 16 pixel vertical bar.
    if (horizontal && !vertical)
        vertical = height > input.client.height() - extent;
    if (vertical && !horizontal)
        horizontal = width > input.client.width() - extent;
    placement.horizontalBar = horizontal;
    placement.verticalBar = vertical;
    placement.viewport = {input.client.width() - (vertical ? extent : 0),
                          input.client.height() - (horizontal ? extent : 0)};
    // An empty view still has its scroll size and bars, but its shape has zero columns and must
    // not reach the division below.
    if (count == 0)
        return placement;

    const GridShape shape = ShapeFor(count);
    placement.cell = {horizontal ? minimumCell.width() : StretchedCell(placement.viewport.width(), shape.columns, spacing),
                      vertical ? minimumCell.height() : StretchedCell(placement.viewport.height(), shape.rows, spacing)};
    const QSize cell = placement.cell;
    placement.windows.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        const GridCell at = CellFor(count, index);
        // A spanning cell also covers the gaps inside it: two columns of 352 with spacing 10 make
        // 714, flush with the two windows below.
        placement.windows.emplace_back(at.column * (cell.width() + spacing) + spacing,
                                       at.row * (cell.height() + spacing) + spacing,
                                       cell.width() * at.columnSpan + (at.columnSpan - 1) * spacing,
                                       cell.height() * at.rowSpan + (at.rowSpan - 1) * spacing);
    }
    return placement;
}

}  // namespace graphgrid
