// The device-finder and snapshot-buffer buttons of the tool bar.
#include "session/BarButtons.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

TEST(BarButtons, SnapshotFollowsShiftAndDeviceFinderItsAvailability)
{
    QToolBar bar;
    QAction* snapshot = bar.addAction(QStringLiteral("Snapshot"));
    QAction* finder = bar.addAction(QStringLiteral("Finder"));
    bar.show();
    CControlSnapshotBuffer snapshotButton(snapshot);
    EXPECT_FALSE(snapshot->isVisible());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(&bar, &press);
    EXPECT_TRUE(snapshot->isVisible());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(&bar, &release);
    EXPECT_FALSE(snapshot->isVisible());

    bool available = true;
    CControlDevFinder finderButton(finder, [&] { return available; });
    EXPECT_TRUE(finder->isVisible());
    available = false;  // play-back, a slave session or a remote address
    finderButton.OnLayout();
    EXPECT_FALSE(finder->isVisible());
}

}  // namespace
