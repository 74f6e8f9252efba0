// Dragging decisions over a real grid placement: the hit test with its widened rectangles and
// gap split, the order a drop gives, the insertion bar kept in the view, the drag image's clip,
// and the auto-scroll edges.
#include "view/GraphDragGeometry.h"
#include "view/GraphGridLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using graphdrag::Hit;

// The windows of a view of 1200 × 800 (spacing 10), in the view's coordinates.
std::vector<QRect> Windows(int count)
{
    return graphgrid::Place(graphgrid::GridInput{count, QSize(1200, 800), false, 16}).windows;
}

const QRect kClient(0, 0, 1200, 800);

TEST(GraphDrag, HitTestSplitsTheGapsAndTheMargins)
{
    // Four windows: (10,10) and (605,10) on top, (10,405) and (605,405) below, 585 × 385 each.
    const std::vector<QRect> four = Windows(4);
    ASSERT_EQ(four[1], QRect(605, 10, 585, 385));
    struct Case {
        QPoint point;
        int target;
        bool before;
    };
    const Case cases[] = {
        // The gap between the top windows spans x 595 to 604: its halves go to either side.
        {{599, 100}, 0, false},
        {{600, 100}, 1, true},
        // The gap between the rows, y 395 to 404.
        {{100, 399}, 0, true},
        {{100, 400}, 2, true},
        // The outer margins belong to the windows beside them.
        {{0, 0}, 0, true},
        {{1199, 799}, 3, false},
        // Left and right halves of one window, measured over its widened rectangle (0 to 599).
        {{300, 50}, 0, true},
        {{301, 50}, 0, false},
        // Outside the client: nothing.
        {{-1, 50}, -1, false},
        {{1200, 50}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        const Hit hit = graphdrag::HitTest(c.point, kClient, four, 10);
        EXPECT_EQ(hit.target, c.target);
        if (c.target >= 0) {
            EXPECT_EQ(hit.before, c.before);
        }
    }
}

TEST(GraphDrag, WidenedRectanglesFollowTheGrid)
{
    // Three windows: the first spans the top row, so its right edge is the row's end.
    const std::vector<QRect> three = Windows(3);
    EXPECT_EQ(graphdrag::WidenedRect(three, 0, 10), QRect(0, 0, 1200, 10 + 385 + 5));
    EXPECT_EQ(graphdrag::WidenedRect(three, 1, 10), QRect(0, 400, 10 + 585 + 5, 5 + 385 + 10));
    // Five windows: the last ends its row, the empty cell beside it belongs to nobody.
    const std::vector<QRect> five = Windows(5);
    const QRect last = graphdrag::WidenedRect(five, 4, 10);
    EXPECT_EQ(last.x() + last.width(), five[4].x() + five[4].width() + 10);
    EXPECT_EQ(graphdrag::HitTest(QPoint(1000, 600), kClient, five, 10).target, -1);
    // Small spacing: halves of 2 leave the gap's middle pixel to nobody.
    const std::vector<QRect> small = graphgrid::Place(graphgrid::GridInput{2, QSize(600, 500), true, 16}).windows;
    const int gapTop = small[0].y() + small[0].height();
    EXPECT_EQ(graphdrag::HitTest(QPoint(100, gapTop + 1), QRect(0, 0, 600, 500), small, 5).target, 0);
    EXPECT_EQ(graphdrag::HitTest(QPoint(100, gapTop + 2), QRect(0, 0, 600, 500), small, 5).target, -1);
    EXPECT_EQ(graphdrag::HitTest(QPoint(100, gapTop + 3), QRect(0, 0, 600, 500), small, 5).target, 1);
}

TEST(GraphDrag, BothSidesOfOneNeighbourGiveOneOrder)
{
    // Window 0 dropped on the right half of 1 and on the left half of 2 lands between them.
    const std::vector<QRect> six = Windows(6);
    const Hit rightOfFirst = graphdrag::HitTest(six[1].center() + QPoint(10, 0), kClient, six, 10);
    const Hit leftOfSecond = graphdrag::HitTest(six[2].center() - QPoint(10, 0), kClient, six, 10);
    ASSERT_EQ(rightOfFirst.target, 1);
    ASSERT_FALSE(rightOfFirst.before);
    ASSERT_EQ(leftOfSecond.target, 2);
    ASSERT_TRUE(leftOfSecond.before);
    EXPECT_EQ(graphdrag::MoveDestination(0, 1, false), 1);
    EXPECT_EQ(graphdrag::MoveDestination(0, 2, true), 1);
    // Both bars stand in the same gap.
    EXPECT_EQ(graphdrag::InsertionBar(six[1], false, kClient, 10), graphdrag::InsertionBar(six[2], true, kClient, 10));
}

TEST(GraphDrag, MoveAndCopyDestinations)
{
    struct Case {
        int source;
        int target;
        bool before;
        int destination;
    };
    const Case cases[] = {
        {0, 0, true, -1},  {0, 0, false, -1}, {0, 1, true, -1}, {2, 1, false, -1}, {0, 2, false, 2},
        {3, 0, true, 0},   {3, 0, false, 1},  {1, 4, true, 3},  {4, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " to " << (c.before ? "before " : "after ") << c.target);
        EXPECT_EQ(graphdrag::MoveDestination(c.source, c.target, c.before), c.destination);
    }
    EXPECT_EQ(graphdrag::CopyDestination(2, true), 2);
    EXPECT_EQ(graphdrag::CopyDestination(2, false), 3);
}

TEST(GraphDrag, TheInsertionBarStaysInsideTheClient)
{
    const std::vector<QRect> four = Windows(4);
    // In the middle of the gap: 595 + 5 − 1.
    EXPECT_EQ(graphdrag::InsertionBar(four[0], false, kClient, 10), QRect(599, 10, 2, 385));
    EXPECT_EQ(graphdrag::InsertionBar(four[0], true, kClient, 10), QRect(4, 10, 2, 385));
    // A view scrolled sideways shows x 300 to 1199: the bar before the first column moves in.
    const QRect scrolled(300, 0, 900, 800);
    EXPECT_EQ(graphdrag::InsertionBar(QRect(300, 10, 400, 300), true, scrolled, 10).x(), 300);
    // A window touching the client's right edge: the bar after it ends at the edge.
    EXPECT_EQ(graphdrag::InsertionBar(QRect(800, 10, 400, 300), false, kClient, 10), QRect(1198, 10, 2, 300));
    EXPECT_EQ(graphdrag::InsertionBar(QRect(800, 10, 394, 300), false, kClient, 10).x(), 1198);
}

TEST(GraphDrag, TheImageFollowsTheCursorClippedToTheClient)
{
    const QRect client(0, 0, 1000, 600);
    const graphdrag::ImagePlacement inside = graphdrag::PlaceImage(QSize(300, 200), QPoint(500, 300), QPoint(-100, -20), client);
    EXPECT_EQ(inside.frame, QRect(400, 280, 300, 200));
    EXPECT_EQ(inside.source, QRect(0, 0, 300, 200));
    const graphdrag::ImagePlacement clipped = graphdrag::PlaceImage(QSize(300, 200), QPoint(50, 50), QPoint(-100, -20), client);
    EXPECT_EQ(clipped.frame, QRect(0, 30, 250, 200));
    EXPECT_EQ(clipped.source, QRect(50, 0, 250, 200));
    EXPECT_TRUE(graphdrag::PlaceImage(QSize(300, 200), QPoint(2000, 50), QPoint(0, 0), client).frame.isEmpty());
}

TEST(GraphDrag, EdgesAndScrollingTowardThem)
{
    using namespace graphdrag;
    const QRect client(0, 0, 1000, 600);
    struct EdgeCase {
        QPoint point;
        int edges;
    };
    const EdgeCase edgeCases[] = {
        {{500, 300}, 0},         {{9, 300}, kLeft},   {{10, 300}, 0},      {{990, 300}, 0},
        {{991, 300}, kRight},    {{500, 590}, 0},     {{500, 591}, kBottom}, {{5, 5}, kTop | kLeft},
        {{999, 599}, kRight | kBottom}, {{-1, 300}, 0}, {{500, 600}, 0},
    };
    for (const EdgeCase& c : edgeCases)
        EXPECT_EQ(EdgesAt(c.point, client), c.edges) << c.point.x() << "," << c.point.y();

    const QPoint maximum(0, 35);
    EXPECT_FALSE(CanScroll(kTop, QPoint(0, 0), maximum));
    EXPECT_TRUE(CanScroll(kTop, QPoint(0, 1), maximum));
    EXPECT_FALSE(CanScroll(kRight, QPoint(0, 0), maximum));
    EXPECT_FALSE(CanScroll(0, QPoint(0, 10), maximum));

    // Held near the bottom of a view that can scroll 35 pixels: 10 per tick until the end.
    QPoint position(0, 0);
    std::vector<int> positions;
    while (CanScroll(kBottom, position, maximum)) {
        position = ScrollStep(kBottom, position, maximum);
        positions.push_back(position.y());
    }
    EXPECT_EQ(positions, (std::vector<int>{10, 20, 30, 35}));
    EXPECT_EQ(ScrollStep(kTop | kLeft, QPoint(4, 25), QPoint(100, 100)), QPoint(0, 15));
    EXPECT_EQ(kScrollIntervalMs, 250);
    EXPECT_EQ(kScrollStep, 10);
}

}  // namespace
