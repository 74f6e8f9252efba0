// The map view's conversions, zoom rules, panning limits, wheel notches and auto-scroll.
#include "map/MapGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace mapgeometry;

TEST(MapGeometry, ConversionsTruncate)
{
    const PlanRect displayed{-30, 10, 370, 310};  // 200 x 150 plan at zoom 2
    // The offset goes first, then the zoom: (71 + 30) / 2 = 50.5 and (11 - 10) / 2 = 0.5. The
    // fraction is kept in this direction.
    const QPointF image = ClientToImage({71, 11}, displayed, 2.0f);
    EXPECT_FLOAT_EQ(image.x(), 50.5f);
    EXPECT_FLOAT_EQ(image.y(), 0.5f);
    // 50.5 x 2 = 101 - 30; 0.7 x 2 = 1.4 truncates to 1.
    EXPECT_EQ(ImageToClient({50.5, 0.7}, displayed, 2.0f), QPoint(71, 11));
    // -0.7 x 2 = -1.4 becomes -1, giving -30 - 1 = -31 and 10 - 1 = 9. Rounding down would give
    // -32 and 8.
    EXPECT_EQ(ImageToClient({-0.7, -0.7}, displayed, 2.0f), QPoint(-31, 9));  // towards zero

    // Plan units count upwards from the bottom edge: x = 10 x 0.5 = 5, y = (150 - 140) x 0.5 = 5.
    const QPointF plan = ImageToPlan({10.0, 140.0}, 150, 0.5f);
    EXPECT_FLOAT_EQ(plan.x(), 5.0f);
    EXPECT_FLOAT_EQ(plan.y(), 5.0f);
    const QPointF back = PlanToImage(plan, {200, 150}, 0.5f);
    EXPECT_FLOAT_EQ(back.x(), 10.0f);
    EXPECT_FLOAT_EQ(back.y(), 140.0f);
    // Outside the plan: clamped to its edges.
    const QPointF clamped = PlanToImage({-4.0, 1000.0}, {200, 150}, 0.5f);
    // The plan is 150 x 0.5 = 75 units high, so y = 1000 stops at its top edge, which is image row
    // 0.
    EXPECT_FLOAT_EQ(clamped.x(), 0.0f);
    EXPECT_FLOAT_EQ(clamped.y(), 0.0f);
    const QPointF far = PlanToImage({1000.0, -1.0}, {200, 150}, 0.5f);
    EXPECT_FLOAT_EQ(far.x(), 200.0f);
    EXPECT_FLOAT_EQ(far.y(), 150.0f);
}

TEST(MapGeometry, ZoomClampsBetweenFitAndHundred)
{
    // The tighter direction wins: 800 / 4000 = 0.2 against 600 / 1000 = 0.6.
    const float fit = FitZoom({800, 600}, {4000, 1000});
    EXPECT_FLOAT_EQ(fit, 0.2f);
    // A client without width gives a zoom of 0, so callers must be ready for a fit zoom of zero.
    EXPECT_FLOAT_EQ(FitZoom({0, 600}, {4000, 1000}), 0.0f);
    struct Case {
        float zoom;
        float expected;
    };
    // Zero and negative zooms end at the fit zoom like any other value below it; 0.21, just above,
    // passes unchanged.
    const std::vector<Case> cases = {{0.0f, fit}, {-3.0f, fit}, {0.2f, fit}, {0.21f, 0.21f}, {99.9f, 99.9f},
                                     {100.0f, 100.0f}, {250.0f, 100.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ClampZoom(c.zoom, fit), c.expected) << c.zoom;
}

TEST(MapGeometry, PanningLimits)
{
    const QSize client(400, 300);
    struct Case {
        PlanRect in;
        PlanRect out;
    };
    // The limits shift the rectangle and keep its size: in the second case 800 x 600 moves by 100
    // both ways until its right and bottom edges meet the client's.
    const std::vector<Case> cases = {
        {{20, 30, 820, 630}, {0, 0, 800, 600}},            // gap at left and top closes
        {{-500, -400, 300, 200}, {-400, -300, 400, 300}},  // right and bottom reach the client's
        {{-50, -50, 150, 100}, {0, 0, 200, 150}},          // small plan: back to the corner
        {{-100, -100, 700, 500}, {-100, -100, 700, 500}},  // inside the limits: unchanged
        {{0, 0, 400, 300}, {0, 0, 400, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyPanLimits(c.in, client), c.out) << c.in.left << "," << c.in.top;
}

TEST(MapGeometry, AnchorKeepsItsImagePoint)
{
    const QSize client(800, 600);
    const QSize image(1600, 1200);
    const PlanRect displayed{-100, -200, 1500, 1000};  // zoom 1 after a pan
    struct Case {
        QPoint anchor;
        float zoom;
    };
    // None of these anchors brings the plan to its panning limits, which would shift the point
    // under the anchor.
    for (const Case& c : std::vector<Case>{{{400, 300}, 2.0f}, {{13, 577}, 3.7f}, {{799, 1}, 1.2f}}) {
        const QPointF before = ClientToImage(c.anchor, displayed, 1.0f);
        const PlanRect zoomed = ZoomAround(c.anchor, displayed, 1.0f, c.zoom, image, client);
        EXPECT_EQ(zoomed.Width(), static_cast<int>(1600 * c.zoom));
        const QPointF after = ClientToImage(c.anchor, zoomed, c.zoom);
        // The displayed rectangle has whole-pixel edges, so the point may slip by up to one client
        // pixel, which is 1 / zoom image pixels.
        EXPECT_NEAR(after.x(), before.x(), 1.0 / c.zoom) << c.zoom;
        EXPECT_NEAR(after.y(), before.y(), 1.0 / c.zoom) << c.zoom;
    }
    // Zooming out at a corner would open a gap: the limits win.
    const PlanRect out = ZoomAround({0, 0}, {0, 0, 3200, 2400}, 2.0f, 0.5f, image, client);
    // At zoom 0.5 the plan is 1600 x 0.5 = 800 by 600, exactly the client, so the corner is the
    // one position without a gap.
    EXPECT_EQ(out, (PlanRect{0, 0, 800, 600}));
}

TEST(MapGeometry, ZoomRectanglesInAllDirections)
{
    const QSize client(800, 600);
    const QSize image(1600, 1200);
    const PlanRect displayed{0, 0, 800, 600};  // zoom 0.5 = fit
    const QPoint a(100, 100);
    const QPoint b(300, 200);
    // The four pairs are the same rectangle dragged from each of its corners; Spanning must sort
    // the edges so that the results are equal.
    for (const auto& [from, to] : std::vector<std::pair<QPoint, QPoint>>{
             {a, b}, {b, a}, {QPoint(a.x(), b.y()), QPoint(b.x(), a.y())}, {QPoint(b.x(), a.y()), QPoint(a.x(), b.y())}}) {
        const PlanRect rect = PlanRect::Spanning(from, to);
        EXPECT_EQ(rect, (PlanRect{100, 100, 300, 200}));
        const ZoomResult result = ZoomToRectangle(rect, displayed, 0.5f, image, client);
        // 400 x 200 image pixels, wider than the client: the width decides.
        EXPECT_FLOAT_EQ(result.zoom, 2.0f);
        // The rectangle starts at image point (200, 200), which at zoom 2 lies 400 pixels in. Its
        // top left corner goes to the client's corner; it is not centred, and the spare height
        // shows below it.
        EXPECT_EQ(result.displayed.left, -400);
        EXPECT_EQ(result.displayed.top, -400);
    }
    // A tiny rectangle stops at 100.
    EXPECT_FLOAT_EQ(ZoomToRectangle({10, 10, 11, 11}, displayed, 0.5f, image, client).zoom, 100.0f);
    // A straight vertical drag keeps a width of zero, as Spanning does not widen it.
    EXPECT_TRUE(PlanRect::Spanning(a, QPoint(a.x(), 300)).Width() == 0);
}

TEST(MapGeometry, PanByTruncatesAndLimits)
{
    const QSize client(800, 600);
    const PlanRect displayed{-1000, -1000, 2200, 1400};
    // The move is given in thumbnail pixels and divided by the scale: 10 / 0.25 = 40. The plan
    // goes the opposite way, since moving the frame right uncovers what lies to the right.
    EXPECT_EQ(PanBy(displayed, 10, -7, 0.25f, client), displayed.Moved(-40, 28));
    EXPECT_EQ(PanBy(displayed, 3, 3, 2.0f, client), displayed.Moved(-1, -1));  // 1.5 truncates
    // The move asks for 10000 pixels to the right, and the panning limits stop the left edge at 0.
    EXPECT_EQ(PanBy(displayed, -1000, 0, 0.1f, client).left, 0);
}

TEST(MapGeometry, WheelNotches)
{
    struct Case {
        std::vector<int> deltas;
        std::vector<int> notches;
    };
    // A notch is 120. Smaller deltas add up until they reach it, as eight steps of 15 do. After
    // 90, a turn to -60 drops the 90, so the second -60 completes -120; plain adding would leave
    // -30 and no notch.
    const std::vector<Case> cases = {
        {{120}, {1}},
        {{-120}, {-1}},
        {{60, 60}, {0, 1}},
        {{15, 15, 15, 15, 15, 15, 15, 15}, {0, 0, 0, 0, 0, 0, 0, 1}},
        {{15}, {0}},
        {{90, -60, -60}, {0, 0, -1}},  // turning back starts afresh
        {{360}, {3}},
    };
    for (const Case& c : cases) {
        // The accumulator carries its remainder from one Add to the next, so each case needs a new
        // one.
        WheelAccumulator wheel;
        std::vector<int> got;
        for (const int delta : c.deltas)
            got.push_back(wheel.Add(delta));
        EXPECT_EQ(got, c.notches);
    }
}

TEST(MapGeometry, AutoScrollNearEdges)
{
    const QSize client(400, 300);
    // Against the 400 x 300 client this hides 25 pixels at the left, 5 at the top and 300 each at
    // the right and bottom.
    const PlanRect hiddenAllRound{-25, -5, 700, 600};
    // The step is at most 10 though 25 are hidden, and it is positive because the plan moves right
    // to show its left part.
    EXPECT_EQ(AutoScrollStep({3, 150}, hiddenAllRound, client), QPoint(10, 0));
    EXPECT_EQ(AutoScrollStep({200, 2}, hiddenAllRound, client), QPoint(0, 5));  // only 5 remain
    // Near a corner both directions scroll in the same step.
    EXPECT_EQ(AutoScrollStep({395, 295}, hiddenAllRound, client), QPoint(-10, -10));
    EXPECT_EQ(AutoScrollStep({200, 150}, hiddenAllRound, client), QPoint(0, 0));
    // Nothing hidden beyond the edge: no scrolling.
    EXPECT_EQ(AutoScrollStep({3, 3}, {0, 0, 700, 600}, client), QPoint(0, 0));
    // The right and bottom edges already meet the client's. The 300 pixels hidden at the left and
    // top do not count, as the cursor is at the opposite sides.
    EXPECT_EQ(AutoScrollStep({399, 299}, {-300, -300, 400, 300}, client), QPoint(0, 0));
}
