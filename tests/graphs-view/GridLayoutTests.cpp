// The grid of one to nine windows, the minimum cell below which the view scrolls, and the
// spacing of small screens.
#include "view/GraphGridLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using graphgrid::GridCell;
using graphgrid::GridInput;
using graphgrid::GridPlacement;

// A fixed scroll bar thickness keeps the expected sizes independent of the platform's style. It
// enters the results twice: a bar takes 16 pixels from the viewport, and the minimum cell height
// depends on it.
constexpr int kExtent = 16;

GridPlacement PlaceOn(int count, QSize client, bool smallScreen = false)
{
    return graphgrid::Place(GridInput{count, client, smallScreen, kExtent});
}

struct GridRow {
    int count;
    int columns;
    int rows;
    // The first three numbers of a cell are its row, column and column span. The fourth is not
    // compared by the test.
    std::vector<GridCell> cells;
};

// Cells fill row by row, so an incomplete last row leaves its right side empty: five windows leave
// row 1, column 2 free. Three windows are the exception, with the first spanning both columns.
const std::vector<GridRow>& GridTable()
{
    static const std::vector<GridRow> table = {
        {1, 1, 1, {{0, 0, 1, 1}}},
        {2, 1, 2, {{0, 0, 1, 1}, {1, 0, 1, 1}}},
        {3, 2, 2, {{0, 0, 2, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}}},
        {4, 2, 2, {{0, 0, 1, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}}},
        {5, 3, 2, {{0, 0, 1, 1}, {0, 1, 1, 1}, {0, 2, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}}},
        {6, 3, 2, {{0, 0, 1, 1}, {0, 1, 1, 1}, {0, 2, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}, {1, 2, 1, 1}}},
        {7, 3, 3, {{0, 0, 1, 1}, {0, 1, 1, 1}, {0, 2, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}, {1, 2, 1, 1}, {2, 0, 1, 1}}},
        {8, 3, 3, {{0, 0, 1, 1}, {0, 1, 1, 1}, {0, 2, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}, {1, 2, 1, 1}, {2, 0, 1, 1},
                   {2, 1, 1, 1}}},
        {9, 3, 3, {{0, 0, 1, 1}, {0, 1, 1, 1}, {0, 2, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}, {1, 2, 1, 1}, {2, 0, 1, 1},
                   {2, 1, 1, 1}, {2, 2, 1, 1}}},
    };
    return table;
}

TEST(GraphGridLayout, OneToNineWindowsFillTheirGridOnALargeView)
{
    // Large enough for every shape at its minimum: three columns need 3 × 352 + 40 = 1096 and
    // three rows 3 × 225 + 40 = 715, so no bar may appear.
    const QSize client(1200, 800);
    for (const GridRow& row : GridTable()) {
        SCOPED_TRACE(row.count);
        const graphgrid::GridShape shape = graphgrid::ShapeFor(row.count);
        EXPECT_EQ(shape.columns, row.columns);
        EXPECT_EQ(shape.rows, row.rows);
        const GridPlacement placement = PlaceOn(row.count, client);
        EXPECT_EQ(placement.scrollSize, client);
        EXPECT_FALSE(placement.horizontalBar);
        EXPECT_FALSE(placement.verticalBar);
        // Cells share what is left after the margins and gaps of 10; the rest is under one
        // pixel per cell.
        const int cellWidth = (1200 - 10 * (row.columns + 1)) / row.columns;
        // Integer division drops the remainder: three rows get (800 − 40) / 3 = 253 each and one
        // pixel is left over at the bottom.
        const int cellHeight = (800 - 10 * (row.rows + 1)) / row.rows;
        // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
        ASSERT_EQ(placement.windows.size(), row.cells.size());
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const GridCell cell = graphgrid::CellFor(row.count, static_cast<int>(i));
            const GridCell& expected = row.cells[i];
            EXPECT_EQ(cell.row, expected.row) << i;
            EXPECT_EQ(cell.column, expected.column) << i;
            EXPECT_EQ(cell.columnSpan, expected.columnSpan) << i;
            // A spanning cell also covers the gaps it crosses: the first of three windows is 2 ×
            // 585 + 10 = 1180 wide.
            const QRect expectedRect(10 + expected.column * (cellWidth + 10), 10 + expected.row * (cellHeight + 10),
                                     cellWidth * expected.columnSpan + 10 * (expected.columnSpan - 1), cellHeight);
            EXPECT_EQ(placement.windows[i], expectedRect) << i;
        }
    }
}

TEST(GraphGridLayout, ThreeWindowsSpanTheTopRowAndAFourthMakesTwoByTwo)
{
    const GridPlacement three = PlaceOn(3, QSize(1200, 800));
    EXPECT_EQ(three.windows[0], QRect(10, 10, 1180, 385));
    EXPECT_EQ(three.windows[1], QRect(10, 405, 585, 385));
    EXPECT_EQ(three.windows[2], QRect(605, 405, 585, 385));
    const GridPlacement four = PlaceOn(4, QSize(1200, 800));
    EXPECT_EQ(four.windows[0], QRect(10, 10, 585, 385));
    EXPECT_EQ(four.windows[1], QRect(605, 10, 585, 385));
}

TEST(GraphGridLayout, MinimumCellFollowsTheScrollBarAndTheScreen)
{
    // Only the height follows the scroll bar: one pixel less of bar, from 17 to 16, gives one
    // pixel more of cell, while the width stays 352.
    EXPECT_EQ(graphgrid::MinimumCellSize(false, 17), QSize(352, 224));
    EXPECT_EQ(graphgrid::MinimumCellSize(false, 16), QSize(352, 225));
    EXPECT_EQ(graphgrid::MinimumCellSize(true, 16), QSize(288, 216));
    EXPECT_EQ(graphgrid::SpacingFor(false), 10);
    EXPECT_EQ(graphgrid::SpacingFor(true), 5);
}

TEST(GraphGridLayout, FiveWindowsNarrowerThanThreeMinimumCellsScrollSideways)
{
    // Three minimum cells and their spacing need 3 × 352 + 40 = 1096 pixels.
    const GridPlacement placement = PlaceOn(5, QSize(900, 700));
    EXPECT_TRUE(placement.horizontalBar);
    EXPECT_FALSE(placement.verticalBar);
    // The horizontal bar takes 16 from the height and leaves 684. Two rows need only 2 × 225 + 30
    // = 480, so no vertical bar follows.
    EXPECT_EQ(placement.scrollSize, QSize(1096, 700 - kExtent));
    EXPECT_EQ(placement.viewport, QSize(900, 700 - kExtent));
    for (const QRect& window : placement.windows)
        EXPECT_EQ(window.width(), 352);
    // QRect::right() is x + width − 1, hence the + 1. The third window starts at 10 + 2 × 362 =
    // 734 and ends at 1086, one margin short of 1096.
    EXPECT_EQ(placement.windows[2].right() + 1 + 10, 1096);
    EXPECT_EQ(placement.windows[3].height(), (700 - kExtent - 30) / 2);
}

TEST(GraphGridLayout, ScrollBarsByClientSize)
{
    struct Case {
        int count;
        QSize client;
        QSize scrollSize;
        bool horizontal;
        bool vertical;
        QSize cell;
    };
    // One bar can force the other. Two windows on 300 × 480 need 352 + 20 = 372 in width, so a
    // horizontal bar appears; their 480 in height fitted exactly, but only 464 remain and the
    // vertical bar follows. In the first row the vertical bar leaves 1184, still above 1096, so no
    // horizontal bar follows and the cells are (1184 − 40) / 3 = 381 wide.
    const Case cases[] = {
        // Too low for three rows of 225: a vertical bar, the width loses the bar.
        {9, {1200, 500}, {1184, 715}, false, true, {381, 225}},
        // Too narrow and too low: both bars, minimum cells.
        {9, {1000, 500}, {1096, 715}, true, true, {352, 225}},
        // Narrow enough for a horizontal bar whose height makes it too low as well.
        {2, {300, 480}, {372, 480}, true, true, {352, 225}},
        // Exactly the minimum: no bar.
        {4, {734, 480}, {734, 480}, false, false, {352, 225}},
        // An empty view keeps 555 × 180.
        {0, {300, 100}, {555, 180}, true, true, {}},
        {0, {1200, 800}, {1200, 800}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " windows on " << c.client.width() << "x" << c.client.height());
        const GridPlacement placement = PlaceOn(c.count, c.client);
        EXPECT_EQ(placement.scrollSize, c.scrollSize);
        EXPECT_EQ(placement.horizontalBar, c.horizontal);
        EXPECT_EQ(placement.verticalBar, c.vertical);
        // For the empty view the expected cell is a default QSize, which is −1 × −1 and not 0 × 0.
        EXPECT_EQ(placement.cell, c.cell);
        EXPECT_EQ(placement.windows.size(), static_cast<std::size_t>(c.count));
        // Every window lies inside the scrolled area with at least the margin around it.
        for (const QRect& window : placement.windows) {
            // The literal 10 holds because all cases use the normal screen; a small one spaces by
            // 5.
            EXPECT_GE(window.left(), 10);
            EXPECT_GE(window.top(), 10);
            EXPECT_LE(window.right() + 1 + 10, placement.scrollSize.width());
            EXPECT_LE(window.bottom() + 1 + 10, placement.scrollSize.height());
        }
    }
}

TEST(GraphGridLayout, SmallScreenSpacesByFive)
{
    const GridPlacement placement = PlaceOn(4, QSize(780, 560), true);
    EXPECT_EQ(placement.spacing, 5);
    EXPECT_FALSE(placement.horizontalBar);
    // Two columns have three gaps of 5, so the cell is 765 / 2 = 382 by 545 / 2 = 272, rounded
    // down.
    EXPECT_EQ(placement.cell, QSize((780 - 15) / 2, (560 - 15) / 2));
    EXPECT_EQ(placement.windows[0].topLeft(), QPoint(5, 5));
    EXPECT_EQ(placement.windows[3].topLeft(), QPoint(5 + 382 + 5, 5 + 272 + 5));
    // Three minimum cells of 288 and four gaps of 5: 884.
    const GridPlacement narrow = PlaceOn(6, QSize(780, 560), true);
    EXPECT_TRUE(narrow.horizontalBar);
    EXPECT_EQ(narrow.scrollSize.width(), 884);
}

TEST(GraphGridLayout, OnlyNineWindowsGetCells)
{
    // The list can be shorter than the count asked for, so a caller must not index it by its own
    // number of windows.
    EXPECT_EQ(PlaceOn(12, QSize(1200, 800)).windows.size(), 9u);
    // Counts outside one to nine give a shape of zeros, which must not reach a division by columns
    // or rows.
    EXPECT_EQ(graphgrid::ShapeFor(10).columns, 0);
    EXPECT_EQ(graphgrid::ShapeFor(0).rows, 0);
}

}  // namespace
