// The graph view's drags with real mouse events (move, Ctrl-copy, Esc, deactivation, the
// view scrolling by itself) and its clipboard commands in one process.
#include "ViewFixture.h"

#include "common/TestPictures.h"

#include "view/GraphTransfer.h"
#include "view/ui/GraphClipboard.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using namespace viewtest;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;

// A point of the window's title row, where a drag starts.
QPoint TitlePoint(const QWidget& window)
{
    return {window.width() / 3, 6};
}

// The point of another widget, in the coordinates of the window the mouse was pressed on.
QPoint Over(const QWidget& pressed, const QWidget& other, QPoint point)
{
    return pressed.mapFromGlobal(other.mapToGlobal(point));
}

Qt::CursorShape DragCursor()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr ? cursor->shape() : Qt::BitmapCursor;
}

// Starts dragging the window: pressed on its title row and moved past the threshold.
void StartDrag(CGraphWnd& window, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mousePress(&window, Qt::LeftButton, modifiers, TitlePoint(window));
    QTest::mouseMove(&window, TitlePoint(window) + QPoint(12, 8));
}

TEST_F(ViewTest, DragMovesCtrlDragCopiesEscAndDeactivationCancel)
{
    GoLive();
    AddWindows(3);
    CGraphWnd& third = *view->Window(2);
    const CGraphWnd& second = *view->Window(1);
    StartDrag(third);
    ASSERT_TRUE(view->IsDragging());
    // Over the left half of the second window: the bar in the gap before it.
    const QPoint beforeSecond = Over(third, second, {second.width() / 4, second.height() / 2});
    QTest::mouseMove(&third, beforeSecond);
    ASSERT_TRUE(view->DragOverlay().IsShown());
    const QRect bar = view->DragOverlay().Bar().geometry();
    EXPECT_EQ(bar.width(), 2);
    EXPECT_LT(bar.right(), second.mapTo(view->ScrollArea().viewport(), QPoint(0, 0)).x());
    EXPECT_EQ(DragCursor(), Qt::ArrowCursor);
    test_pictures::Picture(*host, QStringLiteral("graphs-view"), QStringLiteral("drag-in-progress"));
    QTest::mouseRelease(&third, Qt::LeftButton, {}, beforeSecond);
    EXPECT_EQ(Order(), "w1 w3 w2");
    EXPECT_TRUE(view->IsModified());
    EXPECT_FALSE(view->DragOverlay().IsShown());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    WaitPlaced();

    // Ctrl: a copy after the right half of the last window, selected alone.
    CGraphWnd& first = *view->Window(0);
    Select({0});
    StartDrag(first, Qt::ControlModifier);
    const CGraphWnd& last = *view->Window(2);
    const QPoint afterLast = Over(first, last, {last.width() * 3 / 4, last.height() / 2});
    QTest::mouseMove(&first, afterLast);
    QTest::keyPress(view, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(DragCursor(), Qt::DragCopyCursor);
    QTest::mouseRelease(&first, Qt::LeftButton, Qt::ControlModifier, afterLast);
    QTest::keyRelease(view, Qt::Key_Control);
    EXPECT_EQ(Order(), "w1 w3 w2 w4");
    EXPECT_EQ(Selected(), "w4");
    EXPECT_EQ(graphtest::ViewBytes(*view->Window(3)->Settings()), graphtest::ViewBytes(*first.Settings()));
    WaitPlaced();

    // Esc ends a drag without a change; so does another view's frame coming forward.
    CGraphWnd& fourth = *view->Window(3);
    StartDrag(fourth);
    QTest::mouseMove(&fourth, Over(fourth, first, {20, 40}));
    ASSERT_TRUE(view->DragOverlay().IsShown());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(view->IsDragging());
    EXPECT_FALSE(view->DragOverlay().IsShown());
    QTest::mouseRelease(&fourth, Qt::LeftButton, {}, Over(fourth, first, {20, 40}));
    StartDrag(fourth);
    QTest::mouseMove(&fourth, Over(fourth, first, {20, 40}));
    ASSERT_TRUE(view->IsDragging());
    host->ActivateView(32808);
    EXPECT_FALSE(view->IsDragging());
    QTest::mouseRelease(&fourth, Qt::LeftButton, {}, Over(fourth, first, {20, 40}));
    EXPECT_EQ(Order(), "w1 w3 w2 w4");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ViewTest, ADragNearTheBottomScrollsTenPixelsATickToTheEnd)
{
    GoLive();
    host->resize(1200, 560);
    AddWindows(7);
    QScrollBar& bar = *view->ScrollArea().verticalScrollBar();
    QTRY_VERIFY(bar.maximum() > 30);
    WaitPlaced();
    QSignalSpy steps(&bar, &QScrollBar::valueChanged);
    CGraphWnd& window = *view->Window(0);
    Select({0});
    StartDrag(window);
    QWidget& viewport = *view->ScrollArea().viewport();
    const QPoint nearBottom = Over(window, viewport, {viewport.width() / 2, viewport.height() - 4});
    QTest::mouseMove(&window, nearBottom);
    QTRY_COMPARE_WITH_TIMEOUT(bar.value(), bar.maximum(), 60 * 250);
    std::vector<int> differences;
    int previous = 0;
    for (const QList<QVariant>& step : steps) {
        differences.push_back(step.front().toInt() - previous);
        previous = step.front().toInt();
    }
    ASSERT_FALSE(differences.empty());
    differences.pop_back();  // the last step ends at the maximum
    EXPECT_THAT(differences, Each(10));
    Key(Qt::Key_Escape);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, nearBottom);
}

TEST_F(ViewTest, CopyAndPasteTwoWindowsOtherSensorTypeAndAFullView)
{
    GoLive();
    AddWindows(3);
    Select({2, 0});
    view->Copy();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    EXPECT_FALSE(data->data(QString::fromLatin1(GraphClipboard::kMimeType)).isEmpty());
    EXPECT_TRUE(view->Action(graphcommand::kPaste)->isEnabled());
    view->SetModified(false);
    view->Paste();
    ASSERT_EQ(view->GetWindowCount(), 5);
    EXPECT_TRUE(view->IsModified());
    EXPECT_EQ(graphtest::ViewBytes(*view->Window(3)->Settings()), graphtest::ViewBytes(*view->Window(0)->Settings()));
    EXPECT_EQ(graphtest::ViewBytes(*view->Window(4)->Settings()), graphtest::ViewBytes(*view->Window(2)->Settings()));

    // A transfer made for the other sensor type.
    const int type = BSensorStateMachine::GetInstance().GetSensorType();
    const int other =
        type == BSensorStateMachine::kSensorTypeWifi ? BSensorStateMachine::kSensorTypeRfid : BSensorStateMachine::kSensorTypeWifi;
    const QString transfer = QString::fromStdString(graphtransfer::TransferFile(dataFolder).string());
    GraphClipboard().Put(QImage(), graphtransfer::EncodeText(other, transfer));
    view->Paste();
    EXPECT_EQ(view->GetWindowCount(), 5);
    EXPECT_THAT(prompts.AskedIds(), ElementsAre(graphtransfer::kRefusedMessage));

    // Three into eight: one comes, and the full view says so.
    AddWindows(3);
    Select({0, 1, 2});
    view->Copy();
    view->Paste();
    EXPECT_EQ(view->GetWindowCount(), 9);
    EXPECT_THAT(prompts.AskedIds(), Contains(461));
}

TEST_F(ViewTest, CutWhileIdleClosesNothingAndAFailingWritePutsNoTransfer)
{
    AddWindows(2);
    Select({0});
    EXPECT_FALSE(view->Action(graphcommand::kCut)->isEnabled());
    view->Cut();
    EXPECT_EQ(view->GetWindowCount(), 2);
    GraphClipboard clipboard;
    EXPECT_TRUE(clipboard.HasTransfer());

    // The transfer file cannot be written: a folder stands in its place.
    std::filesystem::remove(graphtransfer::TransferFile(dataFolder));
    std::filesystem::create_directory(graphtransfer::TransferFile(dataFolder));
    view->Copy();
    EXPECT_FALSE(clipboard.HasTransfer());
    EXPECT_TRUE(clipboard.TransferBlock().isEmpty());
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
    EXPECT_FALSE(view->Action(graphcommand::kPaste)->isEnabled());
}

}  // namespace
