// The survey in the map view offscreen with real mouse and key events, over a fake map manager:
// the scale line (a click without movement draws none), the scale dialog accepted and cancelled,
// the reading tool enabled only while a manager covers the plan, a reading under the progress
// dialog fed through the view's callback from another thread, a spot dragged and then deleted with
// the Delete key where its readings were taken, and the device from the device pane.
#include "views-map/MapViewFixture.h"

#include "map/MapStringIds.h"
#include "map/ui/CDlgProgress.h"
#include "map/ui/CDlgScale.h"
#include "map/ui/CMapViewSurvey.h"
#include "support/StringTable.h"
#include "ui/forms/FormLoader.h"

#include "ModalDialogs.h"

#include "common/FakeMapManager.h"
#include "common/TestPictures.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <thread>

namespace {

using surveytest::InNextModal;

class MapViewSurvey : public maptest::MapViewFixture {
protected:
    MapViewSurvey()
    {
        opener.manager = &manager;
        auto owned = std::make_unique<CMapViewSurvey>(
            *view, [this](const MapManagerParams& params, MapManagerCallback&) { return opener(params); });
        survey = owned.get();
        view->SetSurvey(std::move(owned));
    }

    // Draws the scale line from `from` to `to` with the scale tool and answers the dialog.
    void DrawScale(QPoint from, QPoint to, const char* distance)
    {
        view->Command(CMapView::kScaleTool)->trigger();
        InNextModal<CDlgScale>([distance](CDlgScale& dialog) {
            FormLoader::Control<QRadioButton>(dialog, CDlgScale::kMetresRadio)->click();
            QTest::keyClicks(dialog.DistanceEdit(), QString::fromLatin1(distance));
            QTest::keyClick(dialog.DistanceEdit(), Qt::Key_Return);
        });
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    }

    void ReadAt(QPoint client)
    {
        MapViewCallback& callback = survey->Controller().Callback();
        InNextModal<CDlgProgress>([&callback](CDlgProgress&) {
            std::thread library([&callback] {
                callback.readingProgress(50);
                callback.readingDone(0, false);
            });
            library.join();
        });
        QTest::mouseClick(view, Qt::LeftButton, {}, client);
    }

    testcommon::FakeMapManager manager;
    testcommon::FakeMapManagerOpener opener;
    CMapViewSurvey* survey = nullptr;
};

TEST_F(MapViewSurvey, ScaleReadingsDragAndDeleteOnTheView)
{
    view->AddDevice(QStringLiteral("Microwave oven"), 42, 0);
    EXPECT_EQ(FormLoader::Control<QLabel>(*view->Panel(), CMapViewControl::kDeviceName)->text(),
              QStringLiteral("Microwave oven"));
    EXPECT_FALSE(view->ReadingToolEnabled());

    // A click without movement opens no dialog; the line ends at the next release.
    view->Command(CMapView::kScaleTool)->trigger();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 500));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(100, 500));
    EXPECT_EQ(view->ToolMode(), MapToolMode::ScaleLine);
    InNextModal<CDlgScale>([](CDlgScale& dialog) {
        FormLoader::Control<QRadioButton>(dialog, CDlgScale::kMetresRadio)->click();
        dialog.ModelList()->setCurrentIndex(2);
        QTest::keyClicks(dialog.DistanceEdit(), QStringLiteral("10"));
        QTest::keyClick(dialog.DistanceEdit(), Qt::Key_Return);
    });
    QTest::mouseMove(view, QPoint(300, 500));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(300, 500));
    ASSERT_TRUE(view->ScaleSet());
    EXPECT_FLOAT_EQ(survey->Survey().Scale().unitsPerPixel, 0.05f);
    EXPECT_EQ(view->ToolMode(), MapToolMode::Select);
    EXPECT_TRUE(view->Command(CMapView::kReadingTool)->isEnabled());
    EXPECT_EQ(FormLoader::Control<QLabel>(*view->Panel(), CMapViewControl::kModelName)->text(),
              StringTable::Instance().Text(maptext::kFirstModel + 2));
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].modelType, 2);
    EXPECT_EQ(manager.calls, std::vector<std::string>{"addDevice 42"}) << "the device reached the new manager";

    // Two readings; the engine locates the device and hands its map.
    manager.location = MapLocation{20.0, 15.0};
    manager.grid = testcommon::FakeMapManager::Grid{9, 7, 5.0f};
    for (int i = 0; i < 63; ++i)
        manager.heatMap.push_back(static_cast<float>((i * 37) % 100));
    view->Command(CMapView::kReadingTool)->trigger();
    ReadAt(QPoint(200, 200));
    ReadAt(QPoint(600, 300));
    ASSERT_EQ(survey->Survey().Spots().size(), 2u);
    EXPECT_EQ(survey->Survey().Positions().size(), 1u);
    EXPECT_TRUE(survey->Survey().Map());
    EXPECT_TRUE(view->Command(CMapView::kDeleteSpot)->isEnabled());
    const QImage picture = test_pictures::Picture(*view, QStringLiteral("views-survey"), QStringLiteral("view-survey"));
    EXPECT_TRUE(test_pictures::HasColor(picture, QColor::fromRgba(surveypainter::kSurveyBlue), QRect(100, 480, 200, 30)))
        << "the scale line";

    // Spot 1 dragged away, then deleted with the Delete key: its readings go where they were taken.
    view->Command(CMapView::kSelectTool)->trigger();
    QTest::mouseMove(view, QPoint(200, 200));
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(view, QPoint(215, 210));
    QTest::mouseMove(view, QPoint(240, 230));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(240, 230));
    EXPECT_EQ(survey->Survey().Selected(), 0);
    EXPECT_EQ(survey->Survey().Spots()[0].image, QPointF(240, 230));
    manager.calls.clear();
    QTest::keyClick(view, Qt::Key_Delete);
    const QPointF plan = survey->Survey().ImageToPlan(QPointF(200, 200));
    EXPECT_EQ(manager.CallsOf("remove"),
              std::vector<std::string>{"remove " + QString::number(plan.x()).toStdString() + "," +
                                       QString::number(plan.y()).toStdString()});
    EXPECT_EQ(survey->Survey().Spots().size(), 1u);

    // A plan dropped on the survey asks first; Cancel keeps the survey on the blank plan.
    prompts.answers = {ShellPrompts::Answer::Cancel};
    EXPECT_FALSE(Drop(SavePlan(QStringLiteral("other.png"), QSize(400, 300))));
    EXPECT_EQ(Asked().back(), maptext::kSurveyWouldBeLost);
    EXPECT_FALSE(view->HasPicture());
    EXPECT_EQ(survey->Survey().Spots().size(), 1u);

    // The scale tool again ends the survey; a cancelled dialog leaves the scale tool with its overlay.
    view->Command(CMapView::kScaleTool)->trigger();
    EXPECT_EQ(manager.shutdowns, 1);
    EXPECT_FALSE(view->Command(CMapView::kReadingTool)->isEnabled());
    InNextModal<CDlgScale>([](CDlgScale& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(view, QPoint(200, 100));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_EQ(view->ToolMode(), MapToolMode::Scale);
    EXPECT_NE(view->Overlay(), nullptr);
    EXPECT_FALSE(view->ScaleSet());
}

TEST_F(MapViewSurvey, APlanNoManagerCoversKeepsTheReadingToolDisabled)
{
    opener.manager = nullptr;
    DrawScale(QPoint(100, 100), QPoint(300, 100), "10");
    ASSERT_TRUE(view->ScaleSet());
    EXPECT_FALSE(view->ReadingToolEnabled());
    EXPECT_FALSE(view->Command(CMapView::kReadingTool)->isEnabled());
    EXPECT_EQ(Asked(), std::vector<int>{maptext::kNotLocatable});
    view->Command(CMapView::kReadingTool)->trigger();
    EXPECT_EQ(view->ToolMode(), MapToolMode::Select) << "the tool cannot be chosen";
}

}  // namespace
