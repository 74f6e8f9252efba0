/*
 * Drives the console's real main window through start-up, key presses, commands, file drops and
 * closing, then checks the views, panes and stored settings that result. A test first makes a
 * ShellTestEnv, writes the settings that start-up depends on, and only then builds a Console,
 * which opens the views at once; being declared later, the Console is also torn down before the
 * environment. Commands 32807 to 32811 stand for the five usual views in tab order, and 32812, the
 * map, joins them when kTemporaryView is 1. Local settings and the view factory table are reached
 * through shared instances, so changes to them can outlast a window.
 */
#include "shell-start/ShellTestEnv.h"

#include "app/CLumerinApp.h"
#include "frame/CMainFrame.h"
#include "frame/CMsgControl.h"
#include "map/ui/CMapView.h"
#include "spectrum/ui/CSpectrumView.h"

#include "settings/BLocalSettings.h"
#include "support/ConsoleRegEntry.h"
#include "support/StringTable.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CSpectrumControlBar.h"
#include "ui/frames/ViewFactoryTable.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using shelltest::ShellTestEnv;

// TEST_BINARY_DIR has to be a string literal, as it is joined to the file name pattern at compile
// time.
QString OutputPng(const char* name)
{
    return QStringLiteral(TEST_BINARY_DIR "/shell-frame-%1.png").arg(QLatin1String(name));
}

// The console started for real (language, settings, main window), without a session library.
class Console {
public:
    // Repeats what the program does at start-up, but opens the views directly, without waiting for
    // the start-up timer. A failed start may leave no window, so tests assert `started` before
    // they use `frame`.
    explicit Console(ShellTestEnv& env, QSize screen = QSize(1280, 800))
    {
        CLumerinApp::Options options;
        options.paths = env.Paths();
        options.installSessionLibrary = false;
        options.screenSize = screen;
        app = std::make_unique<CLumerinApp>(options);
        started = app->InitInstance({});
        frame = app->GetMainWindow();
        if (frame != nullptr) {
            frame->OpenStartupViews();
            QApplication::processEvents();
        }
    }
    // The order matters: the window is closed while the application still stands, then deleted,
    // and only then does the application shut down. A test that has closed the window itself skips
    // the first step.
    ~Console()
    {
        if (frame != nullptr && frame->isVisible()) {
            frame->close();
        }
        app->DeleteMainWindow();
        app->ExitInstance();
    }
    std::unique_ptr<CLumerinApp> app;
    bool started = false;
    // Becomes null by itself when the window is deleted, so the destructor's test never looks at a
    // dead window.
    QPointer<CMainFrame> frame;
};

// Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still among the modifiers, so
// going back needs both changed.
void PressCtrlTab(QWidget* target, bool back)
{
    QTest::keyClick(target, back ? Qt::Key_Backtab : Qt::Key_Tab,
                    back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    QApplication::processEvents();
}

// Asked again before a key press, because the previous one may have changed the active view. With
// no active view, or one without a main view, the key goes to the window itself.
QWidget* FocusTarget(CMainFrame& frame)
{
    CBaseFrame* active = frame.GetView(frame.ActiveViewCommand());
    if (active != nullptr && active->GetMainView() != nullptr) {
        return active->GetMainView();
    }
    return &frame;
}

TEST(Frame, LayoutAtBothScreenSizesWithPictures)
{
    struct Size {
        QSize screen;
        int paneWidth;
        const char* png;
    };
    // The same window must give both panes 340 pixels on the larger screen but only 190 on the
    // smaller.
    for (const Size& size : {Size{{1280, 800}, 340, "1280x800"}, Size{{800, 600}, 190, "800x600"}}) {
        ShellTestEnv env;
        Console console(env, size.screen);
        ASSERT_TRUE(console.started);
        CMainFrame& frame = *console.frame;
        frame.showNormal();
        frame.setGeometry(QRect(QPoint(0, 0), size.screen));
        QApplication::processEvents();
        // As at the start-up, once the window has its size: the panes open wider where it has room.
        frame.OpenPanesWide();
        // Lets the layout settle; the geometry read below would otherwise be that of before the
        // widening.
        QApplication::processEvents();
        EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 5);
        EXPECT_EQ(frame.toolBarArea(frame.ToolBar()), Qt::TopToolBarArea);
        QDockWidget* devices = frame.DevicePane();
        QDockWidget* control = frame.ControlBar();
        EXPECT_EQ(frame.dockWidgetArea(devices), Qt::LeftDockWidgetArea);
        EXPECT_EQ(frame.dockWidgetArea(control), Qt::LeftDockWidgetArea);
        // Both docks share the left area, so their order is checked by position: the device pane
        // ends above where the control pane begins.
        EXPECT_LT(devices->geometry().bottom(), control->geometry().top());
        EXPECT_EQ(devices->width(), size.paneWidth);
        EXPECT_EQ(control->width(), size.paneWidth);
        EXPECT_TRUE(frame.grab().save(OutputPng(size.png)));
    }
}

TEST(Frame, MessageBarShowsItsStringInTheControlPane)
{
    ShellTestEnv env;
    Console console(env);
    ASSERT_TRUE(console.started);
    CMainFrame& frame = *console.frame;
    frame.ShowMessage(423);
    QApplication::processEvents();
    ASSERT_NE(frame.MessageBar(), nullptr);
    EXPECT_EQ(frame.ControlBar()->CurrentControl(), frame.MessageBar());
    EXPECT_TRUE(frame.MessageBar()->Text().startsWith(QStringLiteral("Not connected")));
    EXPECT_TRUE(frame.ControlBar()->grab().save(OutputPng("message-bar")));

    // What a view asks through its frame's host: a graph view with nothing selected.
    FrameHost& host = frame;
    host.ShowMessage(706);
    QApplication::processEvents();
    EXPECT_EQ(frame.ControlBar()->CurrentControl(), frame.MessageBar());
    EXPECT_EQ(frame.MessageBar()->Text(), StringTable::Instance().Text(706));
    // The comparison above would also pass if the table had no text for 706 and both sides were
    // empty.
    EXPECT_FALSE(frame.MessageBar()->Text().isEmpty());
    // Hiding through the host also records that the panel is not wanted. isHidden() tells of the
    // explicit hide, whether or not the window itself is on screen.
    host.ShowControlPanel(false);
    EXPECT_TRUE(frame.ControlBar()->isHidden());
    EXPECT_FALSE(frame.IsControlPanelWanted());
    host.ShowControlPanel(true);
    EXPECT_FALSE(frame.ControlBar()->isHidden());
}

TEST(Frame, CtrlTabWrapsOverFiveAndSixViewsAlsoInsideAView)
{
    for (const int views : {5, 6}) {
        ShellTestEnv env;
        // Has to come before the console, whose constructor already opens the views.
        ASSERT_TRUE(BConsoleRegEntry_CU().SetDWord(regvalue::kTemporaryView, views == 6 ? 1 : 0));
        Console console(env);
        ASSERT_TRUE(console.started);
        CMainFrame& frame = *console.frame;
        frame.ActivateView(32807);
        // 32811 with five views, 32812 with six.
        const std::uint32_t last = 32807 + static_cast<std::uint32_t>(views) - 1;
        // Back from the first view wraps to the last, and the next press, forward, wraps to the
        // first again.
        PressCtrlTab(FocusTarget(frame), true);
        EXPECT_EQ(frame.ActiveViewCommand(), last);
        PressCtrlTab(FocusTarget(frame), false);
        EXPECT_EQ(frame.ActiveViewCommand(), 32807u);
        // A key pressed on a control inside the view.
        auto* inner = FocusTarget(frame)->findChild<QLabel*>();
        ASSERT_NE(inner, nullptr);
        PressCtrlTab(inner, false);
        EXPECT_EQ(frame.ActiveViewCommand(), 32808u);
        // From 32808, one press fewer than there are views comes round to the start: with five,
        // 32809, 32810, 32811, 32807.
        for (int i = 0; i < views - 1; ++i) {
            PressCtrlTab(FocusTarget(frame), false);
        }
        EXPECT_EQ(frame.ActiveViewCommand(), 32807u) << views;
    }
}

TEST(Frame, StartupActivatesTheStoredDefaultViewOrTheLastOne)
{
    struct Row {
        int views;
        std::int32_t stored;
        std::uint32_t active;
    };
    // The stored default counts from 0, so 2 means 32807 + 2 = 32809. With five views 5 is past
    // the end and gives the last, 32811; with six it is the map, 32812. A negative value gives the
    // first.
    for (const Row row : {Row{5, 5, 32811}, Row{6, 5, 32812}, Row{5, 2, 32809}, Row{5, -1, 32807}}) {
        ShellTestEnv env;
        ASSERT_TRUE(BConsoleRegEntry_CU().SetDWord(regvalue::kTemporaryView, row.views == 6 ? 1 : 0));
        Console console(env);
        ASSERT_TRUE(console.started);
        BLocalSettings::GetInstance().SetDefaultView(row.stored);
        // No row expects 32808, so a start-up that activates nothing cannot pass by chance.
        console.frame->ActivateView(32808);
        console.frame->OpenStartupViews();
        QApplication::processEvents();
        // Opening the start-up views a second time must not add windows: the constructor has
        // already opened them.
        EXPECT_EQ(console.frame->MdiArea()->subWindowList().size(), row.views);
        EXPECT_EQ(console.frame->ActiveViewCommand(), row.active) << row.views << " views, default " << row.stored;
    }
    // Views opened before the start-up timer fires are not opened again over the user's choice
    // (the timer is 20 ms; a fast build presses keys before it).
    ShellTestEnv env;
    Console console(env);
    ASSERT_TRUE(console.started);
    console.frame->ActivateView(32809);
    // Long enough for the 20 ms timer to fire; the view chosen above must still be active
    // afterwards.
    QTest::qWait(100);
    EXPECT_EQ(console.frame->ActiveViewCommand(), 32809u);
}

TEST(Frame, DeviceFinderWindowHidesForARemoteSensorAtEachStateChange)
{
    ShellTestEnv env;
    Console console(env);
    ASSERT_TRUE(console.started);
    CMainFrame& frame = *console.frame;
    frame.show();
    CBaseFrame* finder = frame.GetView(32811);
    ASSERT_NE(finder, nullptr);
    BLocalSettings::GetInstance().SetSensorMode(2);
    // Setting the mode alone is not what the test relies on: the state change makes the window
    // look at it again, here to hide the finder and below to bring it back.
    frame.OnStateChanged(0, 0);
    EXPECT_TRUE(finder->isHidden());
    BLocalSettings::GetInstance().SetSensorMode(0);
    frame.OnStateChanged(0, 0);
    EXPECT_FALSE(finder->isHidden());
    // Without the view there is nothing to hide.
    delete finder;
    BLocalSettings::GetInstance().SetSensorMode(2);
    frame.UpdateDeviceFinderWindow();
    EXPECT_EQ(frame.GetView(32811), nullptr);
    // Put back, as the settings are shared and do not belong to this console.
    BLocalSettings::GetInstance().SetSensorMode(0);
}

TEST(Frame, ControlPanelFollowsEachViewAndNeverOnChannels)
{
    ShellTestEnv env;
    Console console(env);
    ASSERT_TRUE(console.started);
    CMainFrame& frame = *console.frame;
    QAction* toggle = frame.Action(32777);
    ASSERT_NE(toggle, nullptr);
    frame.ActivateView(32807);
    frame.UpdateCommandUi();
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_FALSE(frame.ControlBar()->isHidden());

    toggle->trigger();                        // the user closes the panel on spectrum 1
    EXPECT_TRUE(frame.ControlBar()->isHidden());
    frame.ActivateView(32810);                // channels: always closed, 32777 off
    EXPECT_TRUE(frame.ControlBar()->isHidden());
    EXPECT_FALSE(toggle->isEnabled());
    // Channels hides the panel by its own rule; the stored status is still the one the user chose
    // on spectrum 1.
    EXPECT_EQ(BLocalSettings::GetInstance().GetControlPanelStatus(), CMainFrame::kPaneClosed);
    frame.ActivateView(32809);
    EXPECT_TRUE(frame.ControlBar()->isHidden());
    toggle->trigger();                        // shown again on devices
    EXPECT_FALSE(frame.ControlBar()->isHidden());
    frame.ActivateView(32810);                // leaving channels stores nothing
    // The panel was hidden on channels a moment ago, yet the stored status is still "shown". Were
    // the forced hiding stored, the next view would open without its panel.
    EXPECT_EQ(BLocalSettings::GetInstance().GetControlPanelStatus(), CMainFrame::kPaneShown);
    frame.ActivateView(32811);
    EXPECT_FALSE(frame.ControlBar()->isHidden());
    EXPECT_TRUE(toggle->isEnabled());

    ASSERT_TRUE(BConsoleRegEntry_CU().SetDWord(regvalue::kTemporaryView, 1));
}

TEST(Frame, MapViewHasNoControlPanelCommand)
{
    ShellTestEnv env;
    // The map is the sixth view and exists only with this flag.
    ASSERT_TRUE(BConsoleRegEntry_CU().SetDWord(regvalue::kTemporaryView, 1));
    Console console(env);
    ASSERT_TRUE(console.started);
    console.frame->ActivateView(32812);
    console.frame->UpdateCommandUi();
    ASSERT_NE(CMapView::GetInstance(), nullptr);
    EXPECT_EQ(console.frame->GetView(32812)->GetMainView(), CMapView::GetInstance());
    EXPECT_FALSE(console.frame->Action(32777)->isEnabled());
    // 32774 toggles the device pane, which stays available on the map.
    EXPECT_TRUE(console.frame->Action(32774)->isEnabled());
}

// Stands in for a view that refuses to close, which must stop the whole window from closing.
class CancellingView : public CSpectrumView {
public:
    using CSpectrumView::CSpectrumView;
    int QueryClose() override { return kCloseCancelled; }
};

TEST(Frame, CloseStoresTheDefaultViewBeforeAViewCancels)
{
    ShellTestEnv env;
    Console console(env);
    ASSERT_TRUE(console.started);
    CMainFrame& frame = *console.frame;
    CBaseFrame* spectrum2 = frame.GetView(32808);
    ASSERT_NE(spectrum2, nullptr);
    spectrum2->close();
    // Closing only schedules the frame's deletion, and processEvents() does not carry out deferred
    // deletes. The old frame must be gone before 32808 can be built anew from the factory.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.GetView(32808), nullptr);
    const std::filesystem::path dataFolder = env.Paths().DataFolder();
    // The folder is captured by value because the table keeps the factory beyond this scope.
    ViewFactoryTable::Instance().Register(32808, [dataFolder] { return new CancellingView(dataFolder); });
    frame.ActivateView(32808);
    frame.ActivateView(32810);
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 5);
    // Channels is active, 32810 - 32807 = 3, and is stored even though the close was then
    // cancelled.
    EXPECT_EQ(BLocalSettings::GetInstance().GetDefaultView(), 3);
    // The real factory goes back into the shared table, and the refusing view is deleted so that
    // the Console's destructor can close the window.
    ViewFactoryTable::Instance().Register(32808, [dataFolder] { return new CSpectrumView(dataFolder); });
    spectrum2 = frame.GetView(32808);
    delete spectrum2;
}

TEST(Frame, SecondStartRestoresGeometryBarsAndPanes)
{
    ShellTestEnv env;
    const QRect placed(30, 40, 1000, 700);
    {
        Console first(env);
        ASSERT_TRUE(first.started);
        CMainFrame& frame = *first.frame;
        frame.showNormal();
        frame.setGeometry(placed);
        frame.addToolBar(Qt::BottomToolBarArea, frame.ToolBar());
        frame.Action(32774)->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(frame.DevicePane()->isHidden());
        // The first console has to be closed and gone before the second starts; both use the same
        // environment, which carries the stored layout across.
        EXPECT_TRUE(frame.close());
    }
    Console second(env);
    ASSERT_TRUE(second.started);
    CMainFrame& frame = *second.frame;
    QApplication::processEvents();
    EXPECT_EQ(frame.toolBarArea(frame.ToolBar()), Qt::BottomToolBarArea);
    EXPECT_TRUE(frame.DevicePane()->isHidden());
    EXPECT_FALSE(frame.isMaximized());
    EXPECT_EQ(frame.geometry().size(), placed.size());
}

TEST(Frame, DroppedFilesMustBeRecordings)
{
    ShellTestEnv env;
    Console console(env);
    ASSERT_TRUE(console.started);
    CMainFrame& frame = *console.frame;
    QSignalSpy playback(&frame, &CMainFrame::playbackRequested);
    struct Drop {
        const char* file;
        bool played;
    };
    // The extension matches in either case, but needs its dot: "xqrd" merely ends in the same
    // letters.
    for (const Drop& drop : {Drop{"/tmp/a.QRD", true}, Drop{"/tmp/xqrd", false}, Drop{"/tmp/a.txt", false}}) {
        env.prompts.asked.clear();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromLatin1(drop.file))});
        // The window's event() is reached below through QObject, where it is public; QWidget
        // declares it protected.
        QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the window's handler: a drop outside a real drag never passes Qt's notify.
        static_cast<QObject&>(frame).event(&event);
        // takeFirst() runs only when exactly one signal came, and also empties the spy for the
        // next row.
        EXPECT_EQ(playback.size() == 1 && playback.takeFirst().at(0).toString() == QLatin1String(drop.file), drop.played)
            << drop.file;
        // A refused file must bring up prompt 709, and an accepted one no prompt.
        EXPECT_EQ(env.prompts.AskedIds(), drop.played ? std::vector<int>{} : std::vector<int>{709}) << drop.file;
    }
    EXPECT_TRUE(CMainFrame::FileHasExtension(QStringLiteral("b.Qrd"), 258));
    EXPECT_FALSE(CMainFrame::FileHasExtension(QStringLiteral("qrd"), 258));
}

}  // namespace

namespace {

TEST(FrameCommands, RegisteredDialogCommandsFollowTheirRules)
{
    struct Rule {
        std::uint32_t command;
        bool idle, live, recording, playback;
    };
    // The four flags stand in the order of the state numbers 0 to 3, which lets the loop below use
    // the state as an index.
    const Rule rules[] = {{32779, false, true, true, true},  {32822, true, true, false, true},
                          {32825, false, true, false, false}, {32827, false, false, false, true},
                          {32829, false, false, true, true},  {32867, true, true, false, true},
                          {32805, true, true, true, true}};
    for (const Rule& rule : rules) {
        const bool expected[] = {rule.idle, rule.live, rule.recording, rule.playback};
        for (int state = 0; state < 4; ++state) {
            EXPECT_EQ(CMainFrame::DefaultRule(rule.command, state, false, false), expected[state])
                << rule.command << " in state " << state;
        }
    }
    // The two last arguments can overturn the table: the fourth switches 32867 off in the idle
    // state, where it is otherwise on, and the third switches 32823 on during playback.
    EXPECT_FALSE(CMainFrame::DefaultRule(32867, 0, false, true));
    EXPECT_FALSE(CMainFrame::DefaultRule(32823, 3, false, false));
    EXPECT_TRUE(CMainFrame::DefaultRule(32823, 3, true, false));

    shelltest::ShellTestEnv env;
    Console console(env);
    ASSERT_TRUE(console.started);
    CMainFrame& frame = *console.frame;
    EXPECT_FALSE(frame.Action(32822)->isEnabled());  // no handler yet
    int opened = 0;
    frame.RegisterCommand(32822, [&opened] { ++opened; });
    frame.RegisterCommand(32825, [] {});
    // Registering refreshes the action at once, without UpdateCommandUi(). A command needs both a
    // handler and a rule that allows the current state: 32825 now has the first but not the
    // second.
    EXPECT_TRUE(frame.Action(32822)->isEnabled());
    EXPECT_FALSE(frame.Action(32825)->isEnabled());   // idle: nothing to record
    frame.Action(32822)->trigger();
    EXPECT_EQ(opened, 1);
}

}  // namespace
