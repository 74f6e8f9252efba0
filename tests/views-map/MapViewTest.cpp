// The map view offscreen with real events: the blank plan at the client's size, a plan loaded,
// fitted and zoomed by the wheel at the cursor, Escape, drag panning, the zoom tool and its
// cancels, bad plans and drops, the load and save commands (pictures in pictures/views-map).
#include "MapViewFixture.h"

#include "common/TestPictures.h"

#include "map/MapStringIds.h"
#include "map/ui/CCoverWnd.h"
#include "support/ConsoleRegEntry.h"
#include "ui/ImageSave.h"
#include "ui/SaveFailureBox.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>

#include <limits>

namespace {

using maptest::kPictures;

class MapView : public maptest::MapViewFixture {
protected:
    // The image point under a client point now.
    QPointF ImageAt(QPoint client) const { return view->Viewport().ClientToImage(client); }

    void Load(QSize size)
    {
        ASSERT_TRUE(view->LoadPlan(SavePlan(QStringLiteral("plan.png"), size)));
        ASSERT_EQ(view->ImageSize(), size);
    }
};

TEST_F(MapView, BlankPlanTakesTheClientSize)
{
    EXPECT_EQ(CMapView::GetInstance(), view);
    EXPECT_EQ(view->ImageSize(), QSize(800, 600));
    EXPECT_EQ(view->DisplayedRect(), (PlanRect{0, 0, 800, 600}));
    EXPECT_FLOAT_EQ(view->Zoom(), 1.0f);
    EXPECT_FALSE(view->HasPicture());
    EXPECT_EQ(view->ToolMode(), MapToolMode::Select);
    EXPECT_TRUE(view->Command(CMapView::kSelectTool)->isChecked());
    EXPECT_FALSE(view->Command(CMapView::kReadingTool)->isEnabled());
    EXPECT_FALSE(view->Command(CMapView::kDeleteSpot)->isEnabled());
    // The blank plan fits exactly: only the fit entry and the presets down to 100 %.
    const QComboBox* zoom = view->Panel()->ZoomCombo();
    EXPECT_EQ(zoom->itemText(zoom->count() - 1), QStringLiteral("Fit"));
    EXPECT_EQ(zoom->itemText(zoom->count() - 2), QStringLiteral("100%"));
    EXPECT_EQ(zoom->currentText(), QStringLiteral("100%"));
}

TEST_F(MapView, PlanZoomsAtTheCursorAndPans)
{
    Load(QSize(1600, 1000));
    EXPECT_TRUE(view->HasPicture());
    EXPECT_FLOAT_EQ(view->FitZoom(), 0.5f);
    const QImage atOne = test_pictures::Picture(*view, kPictures, QStringLiteral("plan-100"));
    // The block at (200, 100) of the plan, drawn at zoom 1 from the client's top-left.
    EXPECT_EQ(atOne.pixelColor(300, 200), QColor(0x30, 0x30, 0x60));

    view->SetZoom(0.0f);
    EXPECT_FLOAT_EQ(view->Zoom(), 0.5f);
    EXPECT_EQ(view->DisplayedRect(), (PlanRect{0, 0, 800, 500}));
    const QImage fit = test_pictures::Picture(*view, kPictures, QStringLiteral("plan-fit"));
    EXPECT_EQ(fit.pixelColor(150, 100), QColor(0x30, 0x30, 0x60));
    // The plan ends above the client's bottom: its border, then white.
    EXPECT_EQ(fit.pixelColor(400, 500), QColor(0x7F, 0x7F, 0x7F));
    EXPECT_EQ(fit.pixelColor(400, 550), QColor(Qt::white));

    // The wheel: whole notches of 0.2 at the cursor; parts of a notch add up; one part alone
    // does nothing.
    const QPoint cursor(300, 200);
    const QPointF under = ImageAt(cursor);
    Wheel(cursor, 120);
    EXPECT_FLOAT_EQ(view->Zoom(), 0.7f);
    EXPECT_NEAR(ImageAt(cursor).x(), under.x(), 1.0 / 0.7);
    EXPECT_NEAR(ImageAt(cursor).y(), under.y(), 1.0 / 0.7);
    Wheel(cursor, 60);
    EXPECT_FLOAT_EQ(view->Zoom(), 0.7f);
    Wheel(cursor, 60);
    EXPECT_FLOAT_EQ(view->Zoom(), 0.9f);
    Wheel(cursor, 15);
    EXPECT_FLOAT_EQ(view->Zoom(), 0.9f);
    Wheel(cursor, -120);
    EXPECT_NEAR(view->Zoom(), 0.7f, 1e-6);
    for (int notch = 0; notch < 5; ++notch)
        Wheel(cursor, -120);
    EXPECT_FLOAT_EQ(view->Zoom(), 0.5f);  // never below the fit zoom

    // Escape without a drag: zoom 1 around the mouse, which an earlier test may have left anywhere.
    QTest::mouseMove(view, cursor);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FLOAT_EQ(view->Zoom(), 1.0f);

    // Dragging moves the plan with the mouse, within the panning limits.
    const PlanRect before = view->DisplayedRect();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(view->ToolMode(), MapToolMode::Panning);
    QTest::mouseMove(view, QPoint(300, 250));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(300, 250));
    EXPECT_EQ(view->ToolMode(), MapToolMode::Select);
    EXPECT_EQ(view->DisplayedRect(), before.Moved(-100, -50));
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(300, 250));
    QTest::mouseMove(view, QPoint(700, 550));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(700, 550));
    EXPECT_EQ(view->DisplayedRect(), (PlanRect{0, 0, 1600, 1000}));  // no gap at the left or top

    // The off-screen picture is rendered only when something changed.
    view->repaint();
    const int renders = view->Renders();
    view->repaint();
    EXPECT_EQ(view->Renders(), renders);
}

TEST_F(MapView, ZoomToolZoomsToTheRectangleInAnyDirection)
{
    Load(QSize(1600, 1200));
    QTest::mouseMove(view, QPoint(50, 50));
    view->Command(CMapView::kZoomTool)->trigger();
    EXPECT_EQ(view->ToolMode(), MapToolMode::Zoom);
    EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor);

    struct Case {
        QPoint from;
        QPoint to;
    };
    // 200 x 150 image pixels at zoom 1, dragged down-right, up-left, up-right and down-left.
    for (const Case& c : {Case{{100, 100}, {300, 250}}, Case{{300, 250}, {100, 100}}, Case{{100, 250}, {300, 100}},
                          Case{{300, 100}, {100, 250}}}) {
        view->SetZoom(1.0f);
        view->PanBy(-10000, -10000, 1.0f);  // back to the plan's top-left
        ASSERT_EQ(view->DisplayedRect(), (PlanRect{0, 0, 1600, 1200}));
        QTest::mousePress(view, Qt::LeftButton, {}, c.from);
        EXPECT_EQ(view->ToolMode(), MapToolMode::ZoomRectangle);
        ASSERT_NE(view->Overlay(), nullptr);
        QTest::mouseMove(view, c.to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, c.to);
        EXPECT_EQ(view->ToolMode(), MapToolMode::Zoom);
        EXPECT_EQ(view->Overlay(), nullptr);
        EXPECT_FLOAT_EQ(view->Zoom(), 4.0f);
        // The rectangle's top-left image point at the client's top-left.
        EXPECT_EQ(view->DisplayedRect().left, -400);
        EXPECT_EQ(view->DisplayedRect().top, -400);
    }

    // Zero width or height: nothing changes.
    const PlanRect zoomed = view->DisplayedRect();
    for (const Case& c : {Case{{50, 50}, {50, 200}}, Case{{50, 50}, {200, 50}}, Case{{60, 60}, {60, 60}}}) {
        QTest::mousePress(view, Qt::LeftButton, {}, c.from);
        QTest::mouseMove(view, c.to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, c.to);
        EXPECT_EQ(view->DisplayedRect(), zoomed);
        EXPECT_FLOAT_EQ(view->Zoom(), 4.0f);
    }

    // Escape with the button held cancels the rectangle; the release then zooms nothing.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(view, QPoint(300, 300));
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(view->ToolMode(), MapToolMode::Zoom);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(view->DisplayedRect(), zoomed);

    // The select tool again: the overlay goes, the pan cursor comes.
    view->Command(CMapView::kSelectTool)->trigger();
    EXPECT_EQ(view->ToolMode(), MapToolMode::Select);
    EXPECT_FALSE(view->Command(CMapView::kZoomTool)->isChecked());
}

TEST_F(MapView, ScaleToolDrawsTheArrowAndEndsTheSurvey)
{
    Load(QSize(1600, 1200));
    view->SetScale(0.05f, false, 1.0f);
    EXPECT_TRUE(view->Command(CMapView::kReadingTool)->isEnabled());
    view->Command(CMapView::kScaleTool)->trigger();
    // Choosing the scale tool ends the survey: no scale, no reading tool.
    EXPECT_FALSE(view->ScaleSet());
    EXPECT_FALSE(view->Command(CMapView::kReadingTool)->isEnabled());
    ASSERT_NE(view->Overlay(), nullptr);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(view->ToolMode(), MapToolMode::ScaleLine);
    QTest::mouseMove(view, QPoint(300, 200));
    EXPECT_EQ(view->Overlay()->DrawingMode(), CCoverWnd::Mode::Arrow);
    EXPECT_EQ(view->Overlay()->GetStart(), QPoint(100, 100));
    EXPECT_EQ(view->Overlay()->End(), QPoint(300, 200));
    // Without a survey that takes the line, the tool stays the scale tool.
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(view->ToolMode(), MapToolMode::Scale);
    ASSERT_NE(view->Overlay(), nullptr);

    // Near an edge the plan reaches beyond, the line scrolls the plan into view (timer 102), up
    // to 10 pixels a tick; a release outside the plan cancels the line.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(view, QPoint(795, 300));
    EXPECT_TRUE(QTest::qWaitFor([this] { return view->DisplayedRect().left <= -20; }));
    EXPECT_EQ(view->DisplayedRect().left % 10, 0);
    EXPECT_EQ(view->DisplayedRect().top, 0);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(900, 300));
    EXPECT_EQ(view->ToolMode(), MapToolMode::Scale);

    // Another tool removes the overlay.
    view->Command(CMapView::kZoomTool)->trigger();
    EXPECT_EQ(view->Overlay(), nullptr);
}

TEST_F(MapView, GridAndBordersWithAScale)
{
    Load(QSize(400, 300));
    // 0.05 units a pixel, a spacing of 5 units: a line every 100 client pixels at zoom 1.
    view->SetScale(0.05f, false, 5.0f);
    EXPECT_TRUE(view->GridShown());
    const QImage picture = test_pictures::Picture(*view, kPictures, QStringLiteral("plan-grid"));
    const QColor grid(0xC6, 0xC6, 0xC6);
    EXPECT_EQ(picture.pixelColor(350, 200), grid);  // the row 100 pixels above the bottom
    EXPECT_EQ(picture.pixelColor(100, 250), grid);  // the first column
    EXPECT_EQ(picture.pixelColor(400, 100), QColor(0x7F, 0x7F, 0x7F));  // the right border
    EXPECT_EQ(picture.pixelColor(100, 300), QColor(0x7F, 0x7F, 0x7F));  // the bottom border
    for (const float spacing : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e-9f}) {
        view->SetGridSpacing(spacing);
        EXPECT_FALSE(test_pictures::HasColor(view->MapPicture(), grid, QRect(0, 0, 400, 300))) << spacing;
    }
    // Outside the plan the forbidden cursor, on it the tool's own.
    QTest::mouseMove(view, QPoint(600, 400));
    EXPECT_EQ(view->cursor().shape(), Qt::ForbiddenCursor);
    QTest::mouseMove(view, QPoint(200, 100));
    EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor);
    view->SetGridSpacing(5.0f);
    view->SetGridVisible(false);
    EXPECT_FALSE(test_pictures::HasColor(view->MapPicture(), grid, QRect(0, 0, 400, 300)));
}

TEST_F(MapView, BadPlansKeepThePlanAndSay829)
{
    Load(QSize(640, 480));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    const QByteArray png = [this] {
        QFile file(SavePlan(QStringLiteral("good.png"), QSize(320, 200)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }();
    for (const QString& path : {WriteBytes(QStringLiteral("truncated.png"), png.left(png.size() / 2)),
                                WriteBytes(QStringLiteral("notes.png"), "not a picture\n"),
                                WriteBytes(QStringLiteral("empty.png"), {}), dir.filePath(QStringLiteral("missing.png")),
                                dir.filePath(QStringLiteral("folder.png"))}) {
        prompts.asked.clear();
        EXPECT_FALSE(view->LoadPlan(path));
        ASSERT_EQ(Asked(), std::vector<int>{maptext::kPlanNotLoaded}) << path.toStdString();
        const QString text = prompts.asked.front().text;
        EXPECT_TRUE(text.startsWith(QFileInfo(path).fileName() + QStringLiteral(" could not be opened")))
            << text.toStdString();
        EXPECT_FALSE(text.endsWith(QStringLiteral(": ."))) << "no reason: " << text.toStdString();
        EXPECT_EQ(view->ImageSize(), QSize(640, 480));
        EXPECT_TRUE(view->HasPicture());
    }
}

TEST_F(MapView, DropsLoadPlansAndForwardRecordings)
{
    EXPECT_TRUE(Drop(SavePlan(QStringLiteral("dropped.jpg"), QSize(500, 400), "JPEG")));
    EXPECT_EQ(view->ImageSize(), QSize(500, 400));
    EXPECT_TRUE(Asked().empty());

    const QString recording = WriteBytes(QStringLiteral("site.QRD"), "recording");
    EXPECT_TRUE(Drop(recording));
    EXPECT_EQ(top->dropped, std::vector<QString>{recording});
    EXPECT_TRUE(Asked().empty());

    EXPECT_FALSE(Drop(WriteBytes(QStringLiteral("notes.txt"), "text")));
    EXPECT_EQ(Asked(), std::vector<int>{maptext::kPlanNotLoaded});
    EXPECT_EQ(top->dropped.size(), 1u);
    EXPECT_EQ(view->ImageSize(), QSize(500, 400));
}

TEST_F(MapView, LoadRemembersTheFolderAndSaveWritesTheMap)
{
    // The remembered folder is made when missing and offered; a plan from another folder is
    // remembered in its place.
    const QString remembered = dir.filePath(QStringLiteral("plans"));
    BConsoleRegEntry_CU().SetString(regvalue::kMapLoadFolder, remembered);
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("other"))));
    const QString plan = SavePlan(QStringLiteral("other/floor.bmp"), QSize(900, 700), "BMP");
    files->answers = {plan};
    view->Command(CMapView::kLoadPlan)->trigger();
    ASSERT_EQ(files->openRequests.size(), 1u);
    EXPECT_EQ(files->openRequests.front().initialFolder, remembered);
    EXPECT_EQ(files->openRequests.front().title, QStringLiteral("Load a Floor Plan"));
    EXPECT_EQ(files->openRequests.front().defaultSuffix, QStringLiteral("jpg"));
    EXPECT_TRUE(QFileInfo(remembered).isDir());
    EXPECT_EQ(view->ImageSize(), QSize(900, 700));
    EXPECT_EQ(BConsoleRegEntry_CU().GetString(regvalue::kMapLoadFolder), QFileInfo(plan).absolutePath());

    // A cancelled dialog changes nothing.
    view->Command(CMapView::kLoadPlan)->trigger();
    EXPECT_EQ(view->ImageSize(), QSize(900, 700));

    // Saved as displayed, in the format of the name: the dialog opens in the captures folder
    // with a name from the time, as a display capture's does, and keeps the folder chosen.
    const QString captures = dir.filePath(QStringLiteral("captures"));
    BConsoleRegEntry_CU().SetString(regvalue::kCaptureDisplayFolder, captures);
    const QString saved = dir.filePath(QStringLiteral("map.JPG"));
    files->answers = {saved};
    view->Command(CMapView::kSaveMap)->trigger();
    ASSERT_EQ(files->saveRequests.size(), 1u);
    EXPECT_EQ(files->saveRequests.front().initialFolder, captures);
    EXPECT_TRUE(QFileInfo(captures).isDir());
    EXPECT_TRUE(files->saveRequests.front().proposedName.startsWith(QStringLiteral("Map_")))
        << files->saveRequests.front().proposedName.toStdString();
    EXPECT_GT(files->saveRequests.front().proposedName.size(), 4);
    EXPECT_EQ(BConsoleRegEntry_CU().GetString(regvalue::kCaptureDisplayFolder), QFileInfo(saved).absolutePath());
    QImageReader reader(saved);
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), view->size());

    // A folder gone before the write: the failed save's box with the path, and no file.
    const QString gone = dir.filePath(QStringLiteral("gone/map.png"));
    files->answers = {gone};
    view->Command(CMapView::kSaveMap)->trigger();
    EXPECT_EQ(Asked(), std::vector<int>{savefailure::kBoxId});
    EXPECT_TRUE(prompts.asked.front().text.contains(gone));
    EXPECT_FALSE(QFileInfo::exists(gone));

    // The blank plan again: no picture, the client's size.
    view->Command(CMapView::kBlankPlan)->trigger();
    EXPECT_FALSE(view->HasPicture());
    EXPECT_EQ(view->ImageSize(), view->size());
}

}  // namespace
