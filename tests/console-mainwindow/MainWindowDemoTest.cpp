// The demo picture of the main window with its bars, status bar, pane and three view tabs,
// on a normal and on a small screen.
#include "MainWindowFixture.h"

#include "ui/mainwindow/CCustomTabPaintManager.h"

#include <gtest/gtest.h>

#include <QMdiArea>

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
    }
}

}  // namespace
