#pragma once
// Where the graph view puts its windows. The grid depends only on how many windows are laid out
// (1 to 9); the cells stretch with the view down to a minimum cell, below which the view
// scrolls. A pure function of the view's numbers, so the view, the drag hit test and the tests
// share one answer.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace graphgrid {

// The outer margin and the gap between windows.
inline constexpr int kSpacing = 10;
inline constexpr int kSmallScreenSpacing = 5;
// The view sizes the minimum cell is worked out from.
inline constexpr QSize kMinimumViewSize{735, 496};
inline constexpr QSize kSmallScreenMinimumViewSize{592, 464};
// The scroll size of an empty view.
inline constexpr QSize kEmptyViewSize{555, 180};
inline constexpr int kMaxWindows = 9;

struct GridShape {
    int columns = 0;
    int rows = 0;
};

struct GridCell {
    int row = 0;
    int column = 0;
    int columnSpan = 1;
    int rowSpan = 1;
};

// The grid of n windows (1 to 9); 0 × 0 outside that range.
GridShape ShapeFor(int count);
// The cell of window i (display order) in the grid of n windows.
GridCell CellFor(int count, int index);

int SpacingFor(bool smallScreen);
// (735 − 3 s) / 2 wide and (496 − 3 s − the horizontal bar's height) / 2 high, or from 592 and
// 464 on a small screen.
QSize MinimumCellSize(bool smallScreen, int horizontalBarHeight);

struct GridInput {
    int count = 0;
    // The view's client size without scroll bars.
    QSize client;
    bool smallScreen = false;
    // QStyle::PM_ScrollBarExtent: the height of a horizontal bar, the width of a vertical one.
    int scrollBarExtent = 0;
};

struct GridPlacement {
    // The size of the scrolled area.
    QSize scrollSize;
    // Which bars the view shows for that size (shown when the area exceeds the client left
    // beside the other bar).
    bool horizontalBar = false;
    bool verticalBar = false;
    // The client left for the windows once the bars are shown.
    QSize viewport;
    int spacing = kSpacing;
    QSize cell;
    // Window rectangles in display order, in the scrolled area's coordinates.
    std::vector<QRect> windows;
};

// The scroll size, the bars and every window's rectangle. Over nine windows only the first
// nine get cells.
GridPlacement Place(const GridInput& input);

}  // namespace graphgrid
