// The map view's panel offscreen with the view, with real events: the tool and plan strips,
// presets for the plan's fit zoom, typed zoom texts with Enter and leaving the field, the zoom
// buttons, the grid box and spacing, the device and cursor read-outs, and the pan view's click
// and drag moving the view (picture pictures/views-map/panel.png).
#include "MapViewFixture.h"

#include "common/TestPictures.h"

#include "map/MapGeometry.h"
#include "map/ui/CPanView.h"
#include "ui/controls/CToolCtrl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

using maptest::kPictures;

class MapPanel : public maptest::MapViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(view->LoadPlan(SavePlan(QStringLiteral("plan.png"), QSize(1600, 1200))));
        panel = &ShowPanel();
    }

    void ClickStrip(int strip, int button)
    {
        CToolCtrl* control = panel->Strip(strip);
        const QPoint at = control->HighlightRect(button).center();
        QTest::mouseMove(control, at);
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
    }

    void Type(QLineEdit* edit, const QString& text, bool enter)
    {
        // Focus moves inside the active window only.
        panelHost->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panelHost.get()));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            panel->DeviceKinds()->setFocus();  // leaving the field
    }

    QStringList ZoomEntries() const
    {
        QStringList entries;
        for (int i = 0; i < panel->ZoomCombo()->count(); ++i)
            entries << panel->ZoomCombo()->itemText(i);
        return entries;
    }

    CMapViewControl* panel = nullptr;
};

TEST_F(MapPanel, StripsChooseToolsAndPlans)
{
    ClickStrip(CMapViewControl::kToolStrip, 1);
    EXPECT_EQ(view->ToolMode(), MapToolMode::Zoom);
    EXPECT_TRUE(view->Command(CMapView::kZoomTool)->isChecked());
    EXPECT_TRUE(panel->Strip(CMapViewControl::kToolStrip)->IsButtonChecked(1));
    EXPECT_FALSE(panel->Strip(CMapViewControl::kToolStrip)->IsButtonChecked(0));
    // The reading tool waits for a scale.
    EXPECT_FALSE(panel->Strip(CMapViewControl::kToolStrip)->IsButtonEnabled(3));
    ClickStrip(CMapViewControl::kToolStrip, 3);
    EXPECT_EQ(view->ToolMode(), MapToolMode::Zoom);
    view->SetScale(0.05f, false, 1.0f);
    EXPECT_TRUE(panel->Strip(CMapViewControl::kToolStrip)->IsButtonEnabled(3));
    ClickStrip(CMapViewControl::kToolStrip, 3);
    EXPECT_EQ(view->ToolMode(), MapToolMode::Reading);
    EXPECT_TRUE(panel->Strip(CMapViewControl::kToolStrip)->IsButtonChecked(3));

    // The plan strip: load (the dialog cancelled), then the blank plan, which ends the scale.
    ClickStrip(CMapViewControl::kPlanStrip, 1);
    EXPECT_EQ(files->openRequests.size(), 1u);
    EXPECT_TRUE(view->HasPicture());
    ClickStrip(CMapViewControl::kPlanStrip, 0);
    EXPECT_FALSE(view->HasPicture());
    EXPECT_FALSE(view->ScaleSet());
    EXPECT_EQ(view->ToolMode(), MapToolMode::Select);
    EXPECT_TRUE(panel->Strip(CMapViewControl::kToolStrip)->IsButtonChecked(0));
    EXPECT_FALSE(panel->Strip(CMapViewControl::kToolStrip)->IsButtonEnabled(3));
    EXPECT_FALSE(panel->GridCheck()->isEnabled());
}

TEST_F(MapPanel, ZoomPresetsTextsAndButtons)
{
    // Fit zoom 0.5: the presets down to 50 %, then the fit entry.
    const QStringList entries = ZoomEntries();
    EXPECT_EQ(entries.front(), QStringLiteral("6400%"));
    EXPECT_EQ(entries.mid(entries.size() - 3), (QStringList{"100%", "50%", "Fit"}));
    EXPECT_EQ(panel->ZoomCombo()->currentText(), QStringLiteral("100%"));

    struct Case {
        const char* text;
        bool enter;
        float zoom;
    };
    QLineEdit* edit = panel->ZoomCombo()->lineEdit();
    for (const Case& c : {Case{"150", true, 1.5f}, Case{"250%", false, 2.5f}, Case{"abc", true, 0.5f},
                          Case{"150%", true, 1.5f}, Case{"-5", false, 0.5f}}) {
        Type(edit, QString::fromLatin1(c.text), c.enter);
        EXPECT_FLOAT_EQ(view->Zoom(), c.zoom) << c.text;
    }
    EXPECT_EQ(panel->ZoomCombo()->currentText(), QStringLiteral("50%"));

    // A preset chosen from the list applies after the panel's short delay.
    panel->ZoomCombo()->setCurrentIndex(static_cast<int>(ZoomEntries().indexOf(QStringLiteral("400%"))));
    emit panel->ZoomCombo()->activated(panel->ZoomCombo()->currentIndex());
    EXPECT_TRUE(QTest::qWaitFor([this] { return view->Zoom() == 4.0f; }));
    EXPECT_EQ(panel->ZoomCombo()->currentText(), QStringLiteral("400%"));
    const QImage zoomed = test_pictures::Picture(*view, kPictures, QStringLiteral("plan-400"));
    EXPECT_FALSE(zoomed.isNull());

    // The buttons step by 0.2; zoom out stops at the fit zoom.
    ClickStrip(CMapViewControl::kZoomInStrip, 0);
    EXPECT_FLOAT_EQ(view->Zoom(), 4.2f);
    view->SetZoom(0.0f);
    EXPECT_FALSE(panel->Strip(CMapViewControl::kZoomOutStrip)->IsButtonEnabled(0));
    EXPECT_TRUE(panel->Strip(CMapViewControl::kZoomInStrip)->IsButtonEnabled(0));
    view->SetZoom(200.0f);
    EXPECT_FLOAT_EQ(view->Zoom(), 100.0f);
    EXPECT_FALSE(panel->Strip(CMapViewControl::kZoomInStrip)->IsButtonEnabled(0));
}

TEST_F(MapPanel, GridReadOutsAndDevice)
{
    EXPECT_FALSE(panel->GridCheck()->isEnabled());
    EXPECT_FALSE(panel->GridSpacingEdit()->isEnabled());
    view->SetScale(0.05f, false, 1.5f);
    EXPECT_TRUE(panel->GridCheck()->isEnabled());
    EXPECT_TRUE(panel->GridCheck()->isChecked());
    EXPECT_EQ(panel->GridSpacingEdit()->text(), QStringLiteral("1.5"));
    EXPECT_TRUE(view->GridShown());

    Type(panel->GridSpacingEdit(), QStringLiteral("2.5"), true);
    EXPECT_FLOAT_EQ(view->GridSpacing(), 2.5f);
    Type(panel->GridSpacingEdit(), QStringLiteral("abc"), false);
    EXPECT_FLOAT_EQ(view->GridSpacing(), 0.0f);

    // Clearing the box hides the grid at once and disables the field.
    QTest::mouseClick(panel->GridCheck(), Qt::LeftButton);
    EXPECT_FALSE(view->GridShown());
    EXPECT_FALSE(panel->GridSpacingEdit()->isEnabled());
    QTest::mouseClick(panel->GridCheck(), Qt::LeftButton);
    EXPECT_TRUE(view->GridShown());

    // The cursor over the plan in plan units: y upwards from the plan's bottom.
    QTest::mouseMove(view, QPoint(100, 200));
    EXPECT_EQ(panel->Text(CMapViewControl::kCursorX), QStringLiteral("5.00"));
    EXPECT_EQ(panel->Text(CMapViewControl::kCursorY), QStringLiteral("50.00"));

    view->AddDevice(QStringLiteral("Microwave Oven 1"), 42, 0);
    EXPECT_EQ(panel->Text(CMapViewControl::kDeviceName), QStringLiteral("Microwave Oven 1"));
    EXPECT_EQ(panel->DeviceKinds()->currentIndex(), CMapViewControl::kShownDeviceKind);
    EXPECT_EQ(panel->DeviceKinds()->count(), 7);
    test_pictures::Picture(*panelHost, kPictures, QStringLiteral("panel"));
}

TEST_F(MapPanel, PanViewClickAndDragMoveTheView)
{
    view->SetZoom(2.0f);
    CPanView* pan = panel->PanView();
    pan->repaint();
    ASSERT_TRUE(pan->Layout());
    const PanLayout layout = *pan->Layout();
    // Outside the frame: the view's visible area centres on the click.
    const QPoint click(layout.thumbnail.right - 3, layout.thumbnail.bottom - 3);
    ASSERT_FALSE(layout.frame.Contains(click));
    const PlanRect before = view->DisplayedRect();
    QTest::mouseClick(pan, Qt::LeftButton, {}, click);
    const QPoint move = *layout.ClickMove(click);
    EXPECT_EQ(view->DisplayedRect(), mapgeometry::PanBy(before, move.x(), move.y(), layout.scale, view->size()));
    EXPECT_NE(view->DisplayedRect(), before);

    // Dragging inside the frame pans the view with the mouse.
    pan->repaint();
    const PanLayout moved = *pan->Layout();
    const QPoint from((moved.frame.left + moved.frame.right) / 2, (moved.frame.top + moved.frame.bottom) / 2);
    const PlanRect atDrag = view->DisplayedRect();
    QTest::mousePress(pan, Qt::LeftButton, {}, from);
    QTest::mouseMove(pan, from - QPoint(10, 5));
    QTest::mouseRelease(pan, Qt::LeftButton, {}, from - QPoint(10, 5));
    EXPECT_EQ(view->DisplayedRect(), mapgeometry::PanBy(atDrag, -10, -5, moved.scale, view->size()));
}

}  // namespace
