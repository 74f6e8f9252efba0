// Tool-bar caption and slider, the coloured status bar, floating panes, and the layout kept
// in the registry.
#include "MainWindowFixture.h"

#include "common/EventCounter.h"
#include "console-ui/ScratchFolders.h"
#include "support/ConsoleRegEntry.h"
#include "ui/mainwindow/CTransSliderCtrl.h"
#include "ui/mainwindow/CXTPColoredStatusBar.h"
#include "ui/mainwindow/CXTPControlSlider.h"
#include "ui/mainwindow/CXTPControlStaticCustom.h"
#include "ui/mainwindow/CXTPCustomPaneManager.h"
#include "ui/mainwindow/MainWindowLayout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>
#include <QToolBar>

namespace {

using namespace mainwindow_test;
using test_events::EventCounter;

// Places the bar and pane widgets in real QMainWindow objects and judges them by counted events,
// by pixels of a saved picture, or by the sizes and dock areas Qt reports. Settle passes through
// the event loop three times because handling one event can post another, as a layout request
// leads to a resize and then a paint; counts and sizes are read after it. The layout tests save
// one LayoutWindow to the registry and restore into newly built ones, which relies on every bar
// and pane having the same object name in each.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

TEST(BarCaption, RelaysOutTheBarOnlyWhenItsWidthChanges)
{
    QMainWindow window;
    QToolBar* bar = window.addToolBar(QStringLiteral("Play-back"));
    bar->setObjectName(QStringLiteral("playbackBar"));
    auto* caption = new CXTPControlStaticCustom;
    bar->addWidget(caption);
    // The tab splits the text: what stands before it is the caption, what follows is the shortcut.
    caption->SetCaption(QStringLiteral("12:34:56\tCtrl+T"));
    EXPECT_EQ(caption->Caption(), QStringLiteral("12:34:56"));
    EXPECT_EQ(caption->Shortcut(), QStringLiteral("Ctrl+T"));
    ASSERT_TRUE(ShowAndSettle(window));
    Settle();
    const int width = caption->width();
    EXPECT_EQ(width, caption->MeasuredWidth());
    EXPECT_GT(width, caption->fontMetrics().horizontalAdvance(QStringLiteral("12:34:56")));

    // The counters start only after the first layout has settled, so the events of showing the
    // window are not counted.
    EventCounter captionEvents(caption);
    EventCounter barEvents(bar);
    // The shortcut is gone but the visible text is the same, so neither a paint nor a layout
    // request may follow.
    caption->SetCaption(QStringLiteral("12:34:56"));
    Settle();
    EXPECT_EQ(captionEvents.Count(QEvent::Paint), 0);
    EXPECT_EQ(barEvents.Count(QEvent::LayoutRequest), 0);

    // Digits are equally wide: the text repaints, the bar stays as it is.
    const QFontMetrics metrics = caption->fontMetrics();
    // This is a precondition on the font: if 7 and 6 differed in width, a layout request would be
    // right and the checks below would fail for the wrong reason.
    ASSERT_EQ(metrics.horizontalAdvance(QStringLiteral("12:34:57")), metrics.horizontalAdvance(QStringLiteral("12:34:56")));
    caption->SetCaption(QStringLiteral("12:34:57"));
    Settle();
    EXPECT_GE(captionEvents.Count(QEvent::Paint), 1);
    EXPECT_EQ(barEvents.Count(QEvent::LayoutRequest), 0);
    EXPECT_EQ(caption->width(), width);

    // The added date makes the text wider, so this time the bar has to lay itself out again.
    caption->SetCaption(QStringLiteral("12:34:57  12 Mar 2026"));
    Settle();
    EXPECT_GE(barEvents.Count(QEvent::LayoutRequest), 1);
    EXPECT_GT(caption->width(), width);
    EXPECT_EQ(caption->text(), QStringLiteral("12:34:57  12 Mar 2026"));
}

TEST(BarSlider, TakesPositionsOnlyOnceCreatedAndWithoutSignals)
{
    QMainWindow window;
    QToolBar* bar = window.addToolBar(QStringLiteral("Play-back"));
    bar->setObjectName(QStringLiteral("playbackBar"));
    auto* slider = new CTransSliderCtrl(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->SetControlId(32900);
    QSignalSpy moved(slider, &QSlider::valueChanged);

    // The slider is not on a bar yet: the position is refused and the value stays at 0, although
    // 40 is within the range.
    EXPECT_FALSE(slider->SetPosition(40));
    EXPECT_EQ(slider->value(), 0);

    CXTPControlSlider* control = CXTPControlSlider::CreateFromWnd(slider, &window);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(CXTPControlSlider::CreateFromWnd(nullptr, &window), nullptr);
    EXPECT_EQ(control->Id(), 32900);
    // The dock state is unknown until the control sits on a shown bar, where it becomes Docked.
    EXPECT_EQ(control->LastDockState(), CXTPControlSlider::DockState::Unknown);
    bar->addAction(control);
    ASSERT_TRUE(ShowAndSettle(window));
    EXPECT_EQ(slider->parentWidget(), bar);
    EXPECT_EQ(control->LastDockState(), CXTPControlSlider::DockState::Docked);

    EXPECT_TRUE(slider->SetPosition(40));
    EXPECT_EQ(slider->value(), 40);
    // The value went from 0 to 40 without valueChanged, so code listening for the user's moves
    // does not react to the program's own.
    EXPECT_EQ(moved.count(), 0);
    // The user's own moves still report.
    slider->setValue(41);
    EXPECT_EQ(moved.count(), 1);
    // While the user drags, the program's moves wait until following is set again.
    EXPECT_TRUE(slider->IsFollowing());
    slider->SetFollowing(false);
    // A refused position is dropped, not kept for later: the value stays at 41 until
    // SetPosition(50) is called again with following on.
    EXPECT_FALSE(slider->SetPosition(50));
    EXPECT_EQ(slider->value(), 41);
    slider->SetFollowing(true);
    EXPECT_TRUE(slider->SetPosition(50));
    EXPECT_EQ(slider->value(), 50);

    // The slider's background is the bar's: its corner matches the bar just left of it.
    const QImage picture = Picture(window, QStringLiteral("bar-slider"));
    const QPoint corner = slider->mapTo(&window, QPoint(1, 1));
    const QColor inside = picture.pixelColor(corner);
    // The point lies two pixels left of the slider's edge, on the bar itself. Lightness runs from
    // 0 to 255, and a difference of up to 3 is accepted.
    const QColor beside = picture.pixelColor(slider->mapTo(&window, QPoint(-2, 1)));
    EXPECT_LE(std::abs(inside.lightness() - beside.lightness()), 3)
        << inside.name().toStdString() << " " << beside.name().toStdString();

    EventCounter sliderEvents(slider);
    // The signal is emitted by hand, so the bar doesn't really float; only the control's reaction
    // is tested, which is to note the state and repaint the slider.
    emit bar->topLevelChanged(true);
    EXPECT_EQ(control->LastDockState(), CXTPControlSlider::DockState::Floating);
    Settle();
    EXPECT_GE(sliderEvents.Count(QEvent::Paint), 1);
}

TEST(ColoredStatusBar, PanesShowTheirOwnTextColours)
{
    QMainWindow window;
    auto* status = new CXTPColoredStatusBar;
    window.setStatusBar(status);
    window.resize(520, 120);
    const QColor red(200, 0, 0);
    const QColor green(0, 140, 0);
    // A colour stored before its pane exists applies once the pane is added.
    status->SetPaneTextColor(2, green);
    // Panes are numbered from 0 in the order they are added, so latePane gets index 2 and with it
    // the green stored above.
    const int state = status->AddPane(QStringLiteral("statePane"), 120);
    const int plain = status->AddPane(QStringLiteral("plainPane"), 120);
    const int late = status->AddPane(QStringLiteral("latePane"), 120);
    EXPECT_EQ(status->PaneCount(), 3);
    // With three panes the valid indexes are 0 to 2: 3 yields null, and text for -1 is refused.
    EXPECT_EQ(status->Pane(3), nullptr);
    EXPECT_FALSE(status->SetPaneText(-1, QStringLiteral("x")));
    // Wide letters leave plenty of solid pixels, well suited to the thresholds of 20 used below.
    for (int pane : {state, plain, late})
        status->SetPaneText(pane, QStringLiteral("WWWW MMMM"));
    status->SetPaneTextColor(state, red);
    ASSERT_TRUE(ShowAndSettle(window));
    const QImage picture = Picture(window, QStringLiteral("status-bar"));

    // Counts text pixels of a pane by the channel that dominates them.
    auto inkOf = [&](int pane) {
        // The picture covers the whole window, so the pane's rectangle is moved into window
        // coordinates first.
        const QRect area(status->Pane(pane)->mapTo(&window, QPoint(0, 0)), status->Pane(pane)->size());
        struct { int red = 0; int green = 0; int dark = 0; } ink;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // Each condition adds 0 or 1. Pure red (200, 0, 0) counts as red but not as dark,
                // because its red is not below 60. Blended edge pixels such as (227, 127, 127)
                // count as nothing.
                ink.red += c.red() > 120 && c.green() < 80 && c.blue() < 80;
                ink.green += c.green() > 80 && c.red() < 60 && c.blue() < 60;
                ink.dark += c.red() < 60 && c.green() < 60 && c.blue() < 60;
            }
        }
        return ink;
    };
    EXPECT_GT(inkOf(state).red, 20);
    // A single dark pixel would mean that some of the text was still painted in the palette's
    // colour.
    EXPECT_EQ(inkOf(state).dark, 0);
    EXPECT_GT(inkOf(plain).dark, 20);
    EXPECT_EQ(inkOf(plain).red + inkOf(plain).green, 0);
    EXPECT_GT(inkOf(late).green, 20);

    // Without its colour a pane follows the palette again.
    status->SetPaneTextColor(state, QColor());
    // An invalid QColor removes the stored entry for this pane only; the green of the late pane is
    // untouched.
    EXPECT_EQ(status->PaneTextColor(state), status->palette().color(QPalette::WindowText));
    EXPECT_EQ(status->PaneTextColor(late), green);
}

TEST(FloatingPane, StaysAtLeast110By110AndKeepsItsDockedMinimum)
{
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("view")));
    auto* content = new QLabel(QStringLiteral("Devices"));
    QDockWidget* pane = CXTPCustomPaneManager::CreatePane(window, QStringLiteral("devicesPane"),
                                                          QStringLiteral("Devices"), content, Qt::RightDockWidgetArea);
    EXPECT_EQ(pane->objectName(), QStringLiteral("devicesPane"));
    EXPECT_EQ(window.dockWidgetArea(pane), Qt::RightDockWidgetArea);
    // Attaching twice must return the same object, so that a pane never has two helpers adjusting
    // its minimum.
    EXPECT_EQ(CXTPCustomPaneMiniWnd::Attach(pane), CXTPCustomPaneMiniWnd::Attach(pane));
    ASSERT_TRUE(ShowAndSettle(window));

    const QSize docked = pane->minimumSize();
    // The docked minimum has to be below 110 in both directions, otherwise the sizes below would
    // prove nothing about the floating limit.
    ASSERT_LT(docked.width(), 110);
    ASSERT_LT(docked.height(), 110);
    pane->setFloating(true);
    Settle();
    pane->resize(50, 50);
    Settle();
    EXPECT_EQ(pane->size(), QSize(110, 110));
    // The limit is only a lower bound, so a larger size is taken as it is.
    pane->resize(300, 200);
    Settle();
    EXPECT_EQ(pane->size(), QSize(300, 200));

    // Docked again, the floating minimum no longer holds the pane.
    pane->setFloating(false);
    Settle();
    EXPECT_LT(pane->minimumWidth(), 110);
    EXPECT_LT(pane->minimumHeight(), 110);

    // A pane that needs more than 110 pixels keeps its own larger minimum while floating.
    pane->setMinimumSize(docked.width(), 150);
    pane->setFloating(true);
    Settle();
    pane->resize(50, 50);
    Settle();
    EXPECT_EQ(pane->size(), QSize(110, 150));
}

// A window with two named bars and two named panes, as the console builds it.
struct LayoutWindow
{
    // The window owns the bars and panes; the pointers below are valid only as long as it lives.
    QMainWindow window;
    QToolBar* mainBar;
    QToolBar* playbackBar;
    QDockWidget* controlPane;
    QDockWidget* devicesPane;

    LayoutWindow()
    {
        window.setCentralWidget(new QLabel(QStringLiteral("views")));
        window.resize(700, 400);
        mainBar = window.addToolBar(QStringLiteral("Standard"));
        // Qt's saved window state matches bars and docks by object name, so a renamed one would no
        // longer find its saved place.
        mainBar->setObjectName(QStringLiteral("mainBar"));
        mainBar->addAction(QStringLiteral("Live"));
        playbackBar = window.addToolBar(QStringLiteral("Play-back"));
        playbackBar->setObjectName(QStringLiteral("playbackBar"));
        playbackBar->addAction(QStringLiteral("Play"));
        controlPane = CXTPCustomPaneManager::CreatePane(window, QStringLiteral("controlPanelPane"),
                                                        QStringLiteral("Control panel"), new QLabel(QStringLiteral("c")),
                                                        Qt::RightDockWidgetArea);
        // Both panes start on the right and both bars at the top, so a bar or pane found elsewhere
        // after restoring can only have been moved by the saved layout.
        devicesPane = CXTPCustomPaneManager::CreatePane(window, QStringLiteral("devicesPane"), QStringLiteral("Devices"),
                                                        new QLabel(QStringLiteral("d")), Qt::RightDockWidgetArea);
    }
};

TEST(MainWindowLayout, BarsAndPanesComeBackFromTheRegistry)
{
    ScratchFolders folders;
    ASSERT_TRUE(folders.IsValid());
    const BConsoleRegEntry_CU registry;
    {
        // The inner block destroys the saved window before anything is restored, leaving the
        // registry as the only source.
        LayoutWindow saved;
        saved.window.addToolBar(Qt::LeftToolBarArea, saved.playbackBar);
        saved.window.addDockWidget(Qt::BottomDockWidgetArea, saved.devicesPane);
        saved.window.resize(760, 430);
        ASSERT_TRUE(ShowAndSettle(saved.window));
        // The pane is hidden after the window is shown, so that its hidden state is a deliberate
        // one that the layout has to record.
        saved.controlPane->hide();
        Settle();
        ASSERT_TRUE(SaveMainWindowLayout(saved.window, registry));
    }
    for (const char* value : {regvalue::kCommandBars, regvalue::kUserLayout})
        EXPECT_TRUE(registry.GetBinary(value).has_value()) << value;
    // The placement is the window's own value of the console key, never written with the bars.
    EXPECT_FALSE(registry.GetBinary(regvalue::kMainWindowPlacement).has_value());

    struct Case { const char* what; const char* spoiled; };
    // The order matters: the second case overwrites UserLayout and nothing puts it back, so the
    // intact values must be tried first. With UserLayout refused, the command bars' value alone
    // has to bring everything back.
    for (const Case& c : {Case{"both values", nullptr}, Case{"a refused UserLayout", regvalue::kUserLayout}}) {
        SCOPED_TRACE(c.what);
        if (c.spoiled != nullptr) {
            ASSERT_TRUE(registry.SetBinary(c.spoiled, QByteArray("not a layout")));
        }
        LayoutWindow restored;
        // Restoring comes before showing, so the window first appears in its saved arrangement.
        const MainWindowLayoutResult result = RestoreMainWindowLayout(restored.window, registry);
        EXPECT_TRUE(result.layout);
        ASSERT_TRUE(ShowAndSettle(restored.window));
        EXPECT_EQ(restored.window.toolBarArea(restored.mainBar), Qt::TopToolBarArea);
        EXPECT_EQ(restored.window.toolBarArea(restored.playbackBar), Qt::LeftToolBarArea);
        EXPECT_EQ(restored.window.dockWidgetArea(restored.devicesPane), Qt::BottomDockWidgetArea);
        // The hidden pane still has to remember its dock area, or showing it later would put it in
        // the wrong place.
        EXPECT_EQ(restored.window.dockWidgetArea(restored.controlPane), Qt::RightDockWidgetArea);
        EXPECT_FALSE(restored.controlPane->isVisible());
        EXPECT_TRUE(restored.devicesPane->isVisible());
    }

    // Nothing usable: the window stays as built and the caller maximises it.
    ASSERT_TRUE(registry.SetBinary(regvalue::kCommandBars, QByteArray()));
    LayoutWindow fresh;
    const MainWindowLayoutResult result = RestoreMainWindowLayout(fresh.window, registry);
    EXPECT_FALSE(result.layout);
    // The play-back bar is still at the top where the constructor put it, so the failed restore
    // moved nothing.
    EXPECT_EQ(fresh.window.toolBarArea(fresh.playbackBar), Qt::TopToolBarArea);
}

TEST(MainWindowLayout, UnnamedBarsAndPanesAreFound)
{
    LayoutWindow window;
    // The window as built has no unnamed parts, so the one entry found below comes from the added
    // bar.
    EXPECT_TRUE(UnnamedBarsAndPanes(window.window).isEmpty());
    window.window.addToolBar(QStringLiteral("Nameless"));
    // With no object name to report, the bar is listed by its title.
    EXPECT_EQ(UnnamedBarsAndPanes(window.window), QStringList{QStringLiteral("Nameless")});
}

}  // namespace
