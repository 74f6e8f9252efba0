// The grid's lines for sound and unusable spacings, the plan's borders and the pan view's layout.
#include "map/MapGrid.h"
#include "map/PanLayout.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

TEST(MapGrid, LinesAndUnusableSpacings)
{
    const QSize client(400, 300);
    const PlanRect displayed{-50, -20, 350, 280};  // 400 x 300 at zoom 1, 1 unit per pixel
    const mapgrid::GridLines lines = mapgrid::Lines(displayed, client, 100.0f, 1.0f, 1.0f);
    EXPECT_EQ(lines.rows, (std::vector<int>{180, 80}));
    EXPECT_EQ(lines.columns, (std::vector<int>{50, 150, 250}));
    EXPECT_EQ(lines.rowLength, 400);
    EXPECT_EQ(lines.columnLength, 300);

    for (const float spacing : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(), 1e-9f, 1.9f}) {
        const mapgrid::GridLines none = mapgrid::Lines(displayed, client, spacing, 1.0f, 1.0f);
        EXPECT_TRUE(none.rows.empty() && none.columns.empty()) << spacing;
    }
    // A zoomed-in plan far larger than the client: only lines inside the client are listed.
    const mapgrid::GridLines deep = mapgrid::Lines({-1000000, -1000000, 600000, 600000}, client, 1.0f, 0.01f, 0.5f);
    EXPECT_EQ(deep.columns.size(), 7u);
    EXPECT_EQ(deep.rows.size(), 5u);
}

TEST(MapGrid, Borders)
{
    const QSize client(400, 300);
    const mapgrid::Borders small = mapgrid::PlanBorders({0, 0, 200, 100}, client);
    EXPECT_EQ(small.bottomY, 100);
    EXPECT_EQ(small.bottomLength, 200);
    EXPECT_EQ(small.rightX, 200);
    EXPECT_EQ(small.rightLength, 100);
    const mapgrid::Borders large = mapgrid::PlanBorders({-10, -10, 400, 300}, client);
    EXPECT_EQ(large.bottomY, -1);
    EXPECT_EQ(large.rightX, -1);
}

TEST(PanLayout, ScaleThumbnailAndFrame)
{
    // A 1600 x 1200 plan scrolled by (-400, -300) in an 800 x 600 view, in a 160 x 160 pan window.
    const auto layout = PanLayout::Compute({-400, -300, 1200, 900}, {800, 600}, {160, 160});
    ASSERT_TRUE(layout);
    EXPECT_FLOAT_EQ(layout->scale, 0.1f);
    EXPECT_EQ(layout->thumbnail, (PlanRect{0, 0, 160, 120}));
    EXPECT_EQ(layout->frame, (PlanRect{40, 30, 120, 90}));

    // Click outside F: the centre moves there; inside F: a drag starts.
    EXPECT_EQ(layout->ClickMove({10, 10}), QPoint(-70, -50));
    EXPECT_FALSE(layout->ClickMove({80, 60}));
    // Drag inside T moves; beyond the thumbnail nothing until the cursor returns.
    EXPECT_EQ(layout->DragMove({80, 60}, {85, 58}), QPoint(5, -2));
    EXPECT_FALSE(layout->DragMove({80, 60}, {80, 140}));

    // A plan smaller than the view: the frame contains the thumbnail.
    const auto small = PanLayout::Compute({0, 0, 200, 100}, {800, 600}, {160, 160});
    ASSERT_TRUE(small);
    EXPECT_EQ(small->frame, (PlanRect{0, 0, 160, 120}));
    EXPECT_EQ(small->thumbnail, (PlanRect{0, 0, 40, 20}));
    EXPECT_FALSE(small->ClickMove({20, 10}));

    // No size yet: nothing is laid out (the scale would divide by zero).
    EXPECT_FALSE(PanLayout::Compute({0, 0, 0, 0}, {0, 0}, {160, 160}));
    EXPECT_FALSE(PanLayout::Compute({0, 0, 200, 100}, {800, 600}, {0, 160}));
}
