// The demo picture of the main window with its bars, status bar, pane and three view tabs,
// on a normal and on a small screen.
#include "MainWindowFixture.h"

#include "ui/mainwindow/CCustomTabPaintManager.h"

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMdiArea>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>

#include "ui/mainwindow/CTransSliderCtrl.h"
#include "ui/mainwindow/CXTPColoredStatusBar.h"

#include <vector>

namespace {

using namespace mainwindow_test;

TEST(MainWindowDemo, SavesPicturesOfTheWholeWindow)
{
    struct Case { QSize screen; QSize window; int selected; const char* name; };
    for (const Case& c : {Case{QSize(1280, 1024), QSize(1000, 560), 1, "main-window"},
                          Case{QSize(1280, 1024), QSize(1000, 560), 0, "main-window-first-tab"},
                          Case{QSize(800, 600), QSize(800, 560), 1, "main-window-small-screen"}}) {
        auto demo = MakeDemoWindow(c.screen, c.window);
        ASSERT_NE(demo->style, nullptr);
        demo->area->setActiveSubWindow(demo->frames.at(c.selected));
        ASSERT_TRUE(ShowAndSettle(demo->window));
        const QImage picture = Picture(demo->window, QString::fromUtf8(c.name));
        EXPECT_EQ(picture.size(), c.window);

        // Every part is shown whole on the window, even on the small screen.
        EXPECT_EQ(demo->bar->count(), 3);
        EXPECT_EQ(demo->bar->currentIndex(), c.selected);
        const QRect whole(QPoint(), c.window);
        const std::vector<QWidget*> parts = {demo->mainBar, demo->playbackBar, demo->status, demo->pane,
                                             demo->area,    demo->bar,         demo->slider};
        for (QWidget* part : parts) {
            const QRect placed(part->mapTo(&demo->window, QPoint()), part->size());
            EXPECT_TRUE(part->isVisible()) << c.name << " " << part->metaObject()->className();
            EXPECT_TRUE(whole.contains(placed)) << c.name << " " << part->metaObject()->className();
        }
        // The status bar's panes are painted in their colours: the red "Recording" is on the picture.
        const QRect status(demo->status->mapTo(&demo->window, QPoint()), demo->status->size());
        bool red = false;
        for (int y = status.top(); y <= status.bottom() && !red; ++y) {
            for (int x = status.left(); x <= status.right() && !red; ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                red = pixel.red() > 150 && pixel.green() < 90 && pixel.blue() < 90;
            }
        }
        EXPECT_TRUE(red) << c.name;
    }
}

}  // namespace
