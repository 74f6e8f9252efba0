// The mouse protocol and the title bar with real events: menus within 4 pixels, drags from 5,
// selection by clicks, double clicks and title-bar buttons, and buttons frozen while no session
// runs.
#include "WindowFixture.h"

#include "window/TitleBarButtons.h"

#include "ui/controls/CToolCtrl.h"

#include <gmock/gmock.h>

using namespace wintest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

void ClickTitleButton(CGraphWnd& window, int button, Qt::KeyboardModifiers modifiers = {})
{
    CToolCtrl* bar = window.TitleBar();
    QTest::mouseClick(bar, Qt::LeftButton, modifiers, bar->HighlightRect(button).center());
    QApplication::processEvents();  // the click's action is posted
}

// Press, move and release one button at window points.
void Gesture(QWidget& window, Qt::MouseButton button, QPoint from, QPoint to, Qt::KeyboardModifiers release = {})
{
    QTest::mousePress(&window, button, {}, from);
    QTest::mouseMove(&window, to);
    QTest::mouseRelease(&window, button, release, to);
    QApplication::processEvents();
}

// A double click as the window system delivers it: press, release, press, double click,
// release.
void DoubleClick(QWidget& window, QPoint point)
{
    QTest::mouseClick(&window, Qt::LeftButton, {}, point);
    QTest::mousePress(&window, Qt::LeftButton, {}, point);
    QTest::mouseDClick(&window, Qt::LeftButton, {}, point);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, point);
    QApplication::processEvents();
}

}  // namespace

TEST_F(WindowTest, RightClickOpensAMenuOnlyWithinFourPixels)
{
    GoLive();
    TestKind& a = AddWindow("a");
    struct Case {
        QPoint move;
        bool overDrawing;
        bool menu;
    };
    const Case cases[] = {
        {{4, 0}, false, true},  {{0, 4}, false, true},  {{4, 4}, false, true},  {{-4, -4}, false, true},
        {{5, 0}, false, false}, {{0, 5}, false, false}, {{0, -5}, false, false}, {{4, 4}, true, true},
        {{5, 0}, true, false},  {{3, 5}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.x() << "," << c.move.y() << (c.overDrawing ? " drawing" : " frame"));
        log.clear();
        menus.clear();
        const QPoint start = c.overDrawing ? DrawingPoint(a) : FramePoint(a) + QPoint(20, 20);
        AnswerNextMenu(0);
        Gesture(a, Qt::RightButton, start, start + c.move);
        StopAnsweringMenus();
        const bool viewMenu = !LinesOf(log, "view menu").empty();
        const bool windowMenu = !menus.empty();
        EXPECT_EQ(viewMenu, c.menu && !c.overDrawing);
        EXPECT_EQ(windowMenu, c.menu && c.overDrawing);
        // From 5 pixels a right-button press on the frame drags: its release asks what to do.
        EXPECT_EQ(!LinesOf(log, "drop menu").empty(), !c.menu && !c.overDrawing);
    }
}

TEST_F(WindowTest, NoDragAndNoMenuWhileNoSessionIsOpen)
{
    TestKind& a = AddWindow("a");
    const QPoint start = FramePoint(a) + QPoint(20, 20);
    Gesture(a, Qt::LeftButton, start, start + QPoint(40, 30));
    Gesture(a, Qt::RightButton, start, start + QPoint(1, 1));
    // The right press keeps the selection the left one made; nothing else happens.
    EXPECT_THAT(log, ElementsAre("select a"));
    EXPECT_FALSE(a.IsDragging());
}

TEST_F(WindowTest, DragStartsAtFivePixelsAndDropsAsCopyWithCtrl)
{
    GoLive();
    TestKind& a = AddWindow("a");
    const QPoint start = FramePoint(a) + QPoint(20, 20);
    log.clear();
    QTest::mousePress(&a, Qt::LeftButton, {}, start);
    QTest::mouseMove(&a, start + QPoint(4, -4));
    EXPECT_FALSE(a.IsDragging());
    QTest::mouseMove(&a, start + QPoint(0, 5));
    EXPECT_TRUE(a.IsDragging());
    QTest::mouseMove(&a, start + QPoint(30, 40));
    EXPECT_EQ(view->lastDragPoint, canvas->mapFromGlobal(a.mapToGlobal(start + QPoint(30, 40))));
    QTest::mouseRelease(&a, Qt::LeftButton, Qt::ControlModifier, start + QPoint(30, 40));
    EXPECT_THAT(log, ElementsAre("select a", "decide copy", "begin drag a", "drag move", "drag move", "drop copy"));
    EXPECT_FALSE(a.IsDragging());

    // Ctrl during a drag changes the cursor, Esc ends the drag: the release drops nothing.
    log.clear();
    QTest::mousePress(&a, Qt::LeftButton, {}, start);
    QTest::mouseMove(&a, start + QPoint(12, 0));
    EXPECT_TRUE(a.HandleDragKey(Qt::Key_Control, true));
    EXPECT_TRUE(a.HandleDragKey(Qt::Key_Escape, true));
    EXPECT_FALSE(a.HandleDragKey(Qt::Key_Escape, true));
    QTest::mouseRelease(&a, Qt::LeftButton, {}, start + QPoint(12, 0));
    EXPECT_THAT(log, ElementsAre("select a", "decide copy", "begin drag a", "drag move", "drag cursor", "end drag"));

    // Over the drawing area a press selects but arms no drag.
    log.clear();
    Gesture(a, Qt::LeftButton, DrawingPoint(a), DrawingPoint(a) + QPoint(30, 0));
    EXPECT_THAT(log, ElementsAre("select a"));
}

TEST_F(WindowTest, RightClickKeepsAMultipleSelectionAndLeftClickMakesItSingle)
{
    GoLive();
    TestKind& a = AddWindow("a", QRect(10, 10, 420, 300));
    TestKind& b = AddWindow("b", QRect(440, 10, 420, 300));
    QTest::mouseClick(&a, Qt::LeftButton, {}, FramePoint(a));
    QTest::mouseClick(&b, Qt::LeftButton, Qt::ControlModifier, FramePoint(b));
    ASSERT_EQ(view->selection, (std::vector<CGraphWnd*>{&a, &b}));

    // Two windows selected: no drag arms, and the right click's menu acts on both.
    Gesture(a, Qt::RightButton, FramePoint(a), FramePoint(a) + QPoint(2, 2));
    EXPECT_EQ(view->selection, (std::vector<CGraphWnd*>{&a, &b}));
    EXPECT_THAT(LinesOf(log, "view menu"), ElementsAre("view menu"));

    QTest::mouseClick(&b, Qt::LeftButton, {}, FramePoint(b));
    EXPECT_EQ(view->selection, (std::vector<CGraphWnd*>{&b}));
    EXPECT_TRUE(b.IsSelected());
    EXPECT_FALSE(a.IsSelected());

    // Ctrl-click toggles.
    QTest::mouseClick(&b, Qt::LeftButton, Qt::ControlModifier, FramePoint(b));
    EXPECT_THAT(view->selection, IsEmpty());
}

TEST_F(WindowTest, CtrlTitleButtonRunsOnTheWholeSelectionUnchanged)
{
    GoLive();
    TestKind& a = AddWindow("a", QRect(10, 10, 420, 300));
    TestKind& b = AddWindow("b", QRect(440, 10, 420, 300));
    TestKind& c = AddWindow("c", QRect(10, 320, 420, 300));
    view->Select(&a, true);
    view->Select(&b, false);
    log.clear();

    ClickTitleButton(a, titlebar::kPauseButton, Qt::ControlModifier);
    ClickTitleButton(b, titlebar::kCloseButton, Qt::ControlModifier);
    // Ctrl on a window outside the selection adds it first.
    ClickTitleButton(c, titlebar::kZoomButton, Qt::ControlModifier);
    EXPECT_THAT(log, ElementsAre("pause a+b", "close a+b", "toggle c", "zoom a+b+c"));

    // Help, and any button without Ctrl, selects the window alone.
    log.clear();
    ClickTitleButton(b, titlebar::kHelpButton, Qt::ControlModifier);
    ClickTitleButton(c, titlebar::kPauseButton);
    EXPECT_THAT(log, ElementsAre("select b", "help b", "select c", "pause c"));
}

TEST_F(WindowTest, TitleBarFollowsPauseAndZoom)
{
    TestKind& a = AddWindow("a");
    CToolCtrl* bar = a.TitleBar();
    ASSERT_EQ(bar->ButtonCount(), 4);
    a.SetPaused(true);
    a.ShowZoomed(true);
    a.EnableMaximise(true);
    log.clear();
    ClickTitleButton(a, titlebar::kPauseButton);
    ClickTitleButton(a, titlebar::kZoomButton);
    ClickTitleButton(a, titlebar::kCloseButton);  // off while zoomed
    EXPECT_THAT(log, ElementsAre("select a", "resume a", "select a", "zoom a"));
    a.ShowZoomed(false);
    a.EnableMaximise(false);  // a view holding this window alone
    EXPECT_TRUE(bar->IsButtonEnabled(titlebar::kCloseButton));
    EXPECT_FALSE(bar->IsButtonEnabled(titlebar::kZoomButton));
}

TEST_F(WindowTest, DoubleClickZoomsOnTheFrameButNotOnTheDrawingArea)
{
    GoLive();
    TestKind& a = AddWindow("a");
    log.clear();
    DoubleClick(a, FramePoint(a));
    EXPECT_THAT(log, ElementsAre("select a", "select a", "zoom a"));
    EXPECT_FALSE(a.IsDragging());

    log.clear();
    DoubleClick(a, DrawingPoint(a));
    EXPECT_THAT(LinesOf(log, "zoom"), IsEmpty());

    // The click after a double click starts afresh.
    log.clear();
    Gesture(a, Qt::LeftButton, FramePoint(a) + QPoint(20, 20), FramePoint(a) + QPoint(40, 20));
    EXPECT_THAT(LinesOf(log, "begin drag"), ElementsAre("begin drag a"));
}

TEST_F(WindowTest, TitleBarButtonsAreDeadUntilTheSessionRunsAgain)
{
    GoLive();
    TestKind& a = AddWindow("a");
    ASSERT_EQ(Machine().Disconnect(false), BSensorStateMachine::kDone);
    // Added while the session runs, the window streams at once; it stops with the session.
    EXPECT_THAT(LinesOf(log, "change"), ElementsAre("change 32874 0 a", "change 32873 0 a"));
    log.clear();
    ClickTitleButton(a, titlebar::kPauseButton);
    ClickTitleButton(a, titlebar::kHelpButton);
    EXPECT_THAT(log, IsEmpty());

    GoLive();
    EXPECT_THAT(LinesOf(log, "change"), ElementsAre("change 32874 0 a"));  // and starts again
    log.clear();
    ClickTitleButton(a, titlebar::kPauseButton);
    EXPECT_THAT(log, ElementsAre("select a", "pause a"));
}
