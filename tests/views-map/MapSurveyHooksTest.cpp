// The survey's part in the map view's tools, through the hooks the survey implements: hovering,
// selecting and dragging a spot (modes 2-4) with their cursors, Delete and 32911, the reading
// tool's clicks and the scale line handed over in image pixels.
#include "MapViewFixture.h"

#include "map/MapTools.h"
#include "map/ui/MapSurvey.h"

#include <QAction>

#include <algorithm>

namespace {

// Spots at image points; what the view asked is kept.
class ScriptedSurvey : public MapSurvey {
public:
    std::vector<QPointF> spots;
    int selected = -1;
    std::vector<QPointF> readings;
    std::vector<std::pair<QPointF, QPointF>> scaleLines;
    int clears = 0;

    int SpotAt(QPoint client, const MapViewport& viewport) const override
    {
        std::vector<QPoint> at;
        for (const QPointF& spot : spots)
            at.push_back(viewport.ImageToClient(spot));
        return maptools::HitSpot(at, client);
    }
    bool HasSpots() const override { return !spots.empty(); }
    bool SelectSpot(int spot) override { return std::exchange(selected, spot) != spot; }
    void MoveSelectedSpot(QPointF image) override { spots.at(static_cast<std::size_t>(selected)) = image; }
    void DeleteSelectedSpot() override
    {
        if (selected >= 0 && selected < static_cast<int>(spots.size()))
            spots.erase(spots.begin() + selected);
        selected = -1;
    }
    void TakeReading(QPointF image) override { readings.push_back(image); }
    void FinishScaleLine(QPointF start, QPointF end) override { scaleLines.emplace_back(start, end); }
    void Clear() override { ++clears; }
};

class MapSurveyHooks : public maptest::MapViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(view->LoadPlan(SavePlan(QStringLiteral("plan.png"), QSize(800, 600))));
        auto owned = std::make_unique<ScriptedSurvey>();
        survey = owned.get();
        survey->spots = {{100, 100}, {300, 300}, {110, 105}};
        view->SetSurvey(std::move(owned));
    }

    ScriptedSurvey* survey = nullptr;
};

TEST_F(MapSurveyHooks, SpotsAreSelectedDraggedAndDeleted)
{
    EXPECT_TRUE(view->Command(CMapView::kDeleteSpot)->isEnabled());
    // Over two spots: the last one wins; the arrow cursor over a spot.
    QTest::mouseMove(view, QPoint(104, 102));
    EXPECT_EQ(view->ToolMode(), MapToolMode::OverSpot);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(104, 102));
    EXPECT_EQ(view->ToolMode(), MapToolMode::PressedOnSpot);
    EXPECT_EQ(survey->selected, 2);
    // Up to 4 pixels the spot stays; beyond, it is dragged.
    QTest::mouseMove(view, QPoint(108, 106));
    EXPECT_EQ(view->ToolMode(), MapToolMode::PressedOnSpot);
    QTest::mouseMove(view, QPoint(200, 150));
    EXPECT_EQ(view->ToolMode(), MapToolMode::DraggingSpot);
    EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(view->ToolMode(), MapToolMode::OverSpot);
    EXPECT_EQ(survey->spots.at(2), QPointF(200, 150));

    // Escape with the button held on a spot cancels to the select tool.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(200, 150));
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(view->ToolMode(), MapToolMode::Select);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(200, 150));

    // Delete removes the selected spot; 32911 follows whether spots are left.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(survey->spots.size(), 2u);
    survey->selected = 0;
    view->Command(CMapView::kDeleteSpot)->trigger();
    survey->selected = 0;
    view->Command(CMapView::kDeleteSpot)->trigger();
    EXPECT_TRUE(survey->spots.empty());
    EXPECT_FALSE(view->Command(CMapView::kDeleteSpot)->isEnabled());
    // Away from spots the pan cursor; the hover ends.
    QTest::mouseMove(view, QPoint(500, 400));
    EXPECT_EQ(view->ToolMode(), MapToolMode::Select);
}

TEST_F(MapSurveyHooks, ReadingsAndTheScaleLineInImagePixels)
{
    view->SetZoom(2.0f);
    view->PanBy(10000, 10000, 1.0f);  // the plan's bottom-right corner at the client's
    const PlanRect displayed = view->DisplayedRect();
    ASSERT_EQ(displayed, (PlanRect{-800, -600, 800, 600}));

    view->Command(CMapView::kScaleTool)->trigger();
    EXPECT_EQ(survey->clears, 1);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(view, QPoint(300, 100));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(300, 100));
    ASSERT_EQ(survey->scaleLines.size(), 1u);
    EXPECT_EQ(survey->scaleLines.front().first, QPointF(450, 350));
    EXPECT_EQ(survey->scaleLines.front().second, QPointF(550, 350));

    // The reading tool once a scale is set: each click a reading at its image point.
    view->SetScale(0.1f, true, 2.0f);
    view->Command(CMapView::kReadingTool)->trigger();
    EXPECT_EQ(view->ToolMode(), MapToolMode::Reading);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(400, 200));
    ASSERT_EQ(survey->readings.size(), 1u);
    EXPECT_EQ(survey->readings.front(), QPointF(600, 400));

    // A new plan ends the survey and the scale: the reading tool is off again.
    ASSERT_TRUE(view->LoadPlan(SavePlan(QStringLiteral("next.png"), QSize(640, 480))));
    EXPECT_EQ(survey->clears, 2);
    EXPECT_FALSE(view->Command(CMapView::kReadingTool)->isEnabled());
    EXPECT_EQ(view->ToolMode(), MapToolMode::Select);
}

}  // namespace
