// The device-finder and snapshot-buffer buttons of the tool bar; the snapshot button hides alone,
// leaving its command in the menu.
#include "session/BarButtons.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Drives both controls through a real tool bar and menu and reads the resulting action states. The
// snapshot control swaps the command on the bar for an action of its own, so hiding that action
// leaves the menu entry alone. The finder control works on the given action itself and asks a
// callback whether to show it.
TEST(BarButtons, SnapshotFollowsShiftAndDeviceFinderItsAvailability)
{
    QToolBar bar;
    QMenu menu;
    QAction* snapshot = bar.addAction(QStringLiteral("Snapshot"));
    menu.addAction(snapshot);
    QAction* finder = bar.addAction(QStringLiteral("Finder"));
    bar.show();
    CControlSnapshotBuffer snapshotButton(bar, snapshot);
    QAction* button = snapshotButton.Button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(bar.actions().front(), button) << "in the command's place";
    EXPECT_FALSE(bar.actions().contains(snapshot));
    EXPECT_EQ(button->text(), snapshot->text());
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(snapshot->isVisible() && snapshot->isEnabled()) << "the menu keeps the command";
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    // sendEvent() delivers at once, so the result can be checked without running the event loop.
    QApplication::sendEvent(&bar, &press);
    EXPECT_TRUE(button->isVisible());
    // Watches the command, not the button, to prove that triggering one reaches the other.
    QSignalSpy runs(snapshot, &QAction::triggered);
    button->trigger();
    EXPECT_EQ(runs.count(), 1) << "the button runs the command";
    snapshot->setEnabled(false);
    EXPECT_FALSE(button->isEnabled()) << "and follows its state";
    snapshot->setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(&bar, &release);
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(snapshot->isVisible() && snapshot->isEnabled());

    bool available = true;
    // The lambda captures the flag by reference; changing it takes effect when OnLayout() asks
    // again.
    CControlDevFinder finderButton(finder, [&] { return available; });
    EXPECT_TRUE(finder->isVisible());
    available = false;  // play-back, a slave session or a remote address
    finderButton.OnLayout();
    EXPECT_FALSE(finder->isVisible());
}

}  // namespace
