// The pan view over a scripted map view: the faded plan, the markers and the red frame drawn;
// the faded picture rendered again only for a full redraw or a moved plan; a click outside the
// frame and a drag inside the thumbnail pan the map with real mouse events.
#include "map/MapGeometry.h"
#include "map/ui/CPanView.h"
#include "map/ui/MapPanTarget.h"

#include "common/TestPictures.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 1600 x 1200 plan (grey with a black block) in an 800 x 600 map view; one marker at the plan's
// centre. Moves apply the map view's panning rules and tell the pan view, as the view does.
class ScriptedMap : public MapPanTarget {
public:
    PlanRect displayed{-400, -300, 1200, 900};
    CPanView* pan = nullptr;
    std::vector<QPoint> moves;

    PlanRect DisplayedRect() const override { return displayed; }
    QSize client{800, 600};
    QSize ClientSize() const override { return client; }
    void Render(QPainter& painter, RenderMode mode, const PlanRect& thumbnail) override
    {
        if (mode == RenderMode::PlanOnly) {
            painter.fillRect(0, 0, displayed.Width(), displayed.Height(), Qt::gray);
            painter.fillRect(200, 200, 400, 300, Qt::black);
            return;
        }
        const float scale = static_cast<float>(thumbnail.Width()) / 1600.0f;
        const QPoint at(thumbnail.left + static_cast<int>(800 * scale), thumbnail.top + static_cast<int>(600 * scale));
        painter.setPen(Qt::blue);
        painter.setBrush(Qt::blue);
        painter.drawEllipse(at, 2, 2);
    }
    void PanBy(int dx, int dy, float scale) override
    {
        moves.emplace_back(dx, dy);
        displayed = mapgeometry::PanBy(displayed, dx, dy, scale, ClientSize());
        pan->SetRenderAgain(false);
    }
};

}  // namespace

TEST(PanView, OverviewFrameClicksAndDrags)
{
    ScriptedMap map;
    CPanView pan;
    map.pan = &pan;
    pan.Attach(&map);
    pan.resize(160, 160);
    pan.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pan));

    const QImage overview = test_pictures::Picture(pan, "views-map", "pan-view");
    ASSERT_TRUE(pan.Layout());
    EXPECT_EQ(pan.Layout()->frame, (PlanRect{40, 30, 120, 90}));
    EXPECT_EQ(overview.pixelColor(40, 50), QColor(Qt::red));     // frame's left edge
    const QColor below = overview.pixelColor(80, 140);  // dark blue below the plan, faded
    EXPECT_GT(below.blue(), below.red() + 20);
    EXPECT_GT(overview.pixelColor(10, 10).lightness(), 200);       // faded grey
    EXPECT_EQ(overview.pixelColor(80, 60), QColor(Qt::blue));      // the marker
    const int renders = pan.Renders();

    // Repaints without a change reuse the faded picture.
    pan.SetRenderAgain(false);
    pan.repaint();
    EXPECT_EQ(pan.Renders(), renders);
    pan.SetRenderAgain(true);
    pan.repaint();
    EXPECT_EQ(pan.Renders(), renders + 1);

    // A click outside the frame centres the map view there.
    QTest::mouseClick(&pan, Qt::LeftButton, {}, {20, 20});
    ASSERT_EQ(map.moves.size(), 1u);
    EXPECT_EQ(map.moves.front(), QPoint(-60, -40));
    EXPECT_EQ(map.displayed, (PlanRect{0, 0, 1600, 1200}));
    EXPECT_EQ(pan.Renders(), renders + 2);
    EXPECT_EQ(pan.Layout()->frame, (PlanRect{0, 0, 80, 60}));

    // A drag from inside the frame pans; beyond the thumbnail it stops.
    QTest::mousePress(&pan, Qt::LeftButton, {}, {40, 30});
    QTest::mouseMove(&pan, {50, 40});
    QTest::mouseMove(&pan, {50, 150});
    QTest::mouseRelease(&pan, Qt::LeftButton, {}, {50, 150});
    ASSERT_EQ(map.moves.size(), 2u);
    EXPECT_EQ(map.moves.back(), QPoint(10, 10));
    EXPECT_EQ(map.displayed, (PlanRect{-100, -100, 1500, 1100}));
    test_pictures::Picture(pan, "views-map", "pan-view-moved");
}

TEST(PanView, NothingLaidOutWithoutASize)
{
    ScriptedMap map;
    // The map view before its first size: the blank plan waits for one.
    map.displayed = {0, 0, 0, 0};
    map.client = {0, 0};
    CPanView pan;
    map.pan = &pan;
    pan.Attach(&map);
    pan.resize(160, 160);
    pan.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pan));
    pan.repaint();
    EXPECT_FALSE(pan.Layout());
    EXPECT_EQ(pan.Renders(), 0);
}
