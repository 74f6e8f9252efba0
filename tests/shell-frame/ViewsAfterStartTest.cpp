// The views after a start on each kind of sensor with each view last active: the active view,
// every view maximised when its tab is chosen, tab and view agreeing, and a view that cannot run
// (the device finder of a remote sensor or a recording) hidden with its tab and never active.
// Then the next local start: the device finder is back, tab and all, also when that start is
// a new run of the console whose set-up dialog chose the local sensor after a remote session.
#include "shell-start/ShellTestEnv.h"

#include "app/CLumerinApp.h"
#include "frame/CMainFrame.h"

#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"
#include "session/BSensorStateMachine.h"
#include "session/MainFrameSessionStart.h"
#include "settings/BLocalSettings.h"
#include "ui/frames/CBaseFrame.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using shelltest::ShellTestEnv;
using ::testing::NiceMock;

constexpr std::uint32_t kFirstView = 32807;
constexpr std::uint32_t kFinder = 32811;

enum class Kind { Local, Remote, Recording };

const char* Name(Kind kind)
{
    switch (kind) {
    case Kind::Local: return "local";
    case Kind::Remote: return "remote";
    case Kind::Recording: return "recording";
    }
    return "";
}

QTabBar* Tabs(const CMainFrame& frame)
{
    return frame.MdiArea()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
}

// The active frame fills the area, maximised, and its tab is the current one.
void ExpectActiveFills(const CMainFrame& frame)
{
    const QMdiArea* mdi = frame.MdiArea();
    const QMdiSubWindow* active = mdi->activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->isVisible());
    EXPECT_TRUE(active->isMaximized()) << active->windowTitle().toStdString();
    EXPECT_EQ(active->geometry(), mdi->viewport()->rect()) << active->windowTitle().toStdString();
    EXPECT_EQ(Tabs(frame)->currentIndex(), mdi->subWindowList().indexOf(const_cast<QMdiSubWindow*>(active)));
}

// Every tab: shown exactly when its view can run; choosing it shows that view, maximised.
void ExpectTabsAndViewsAgree(CMainFrame& frame, bool finderAvailable)
{
    const QList<QMdiSubWindow*> windows = frame.MdiArea()->subWindowList();
    QTabBar* tabs = Tabs(frame);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), windows.size());
    const QMdiSubWindow* before = frame.MdiArea()->activeSubWindow();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        auto* view = qobject_cast<CBaseFrame*>(windows[i]);
        ASSERT_NE(view, nullptr);
        const bool available = view->GetViewId() != kFinder || finderAvailable;
        SCOPED_TRACE(view->GetViewId());
        EXPECT_EQ(view->isVisible(), available);
        EXPECT_EQ(tabs->isTabVisible(static_cast<int>(i)), available);
        EXPECT_EQ(tabs->isTabEnabled(static_cast<int>(i)), available);
        if (available) {
            tabs->setCurrentIndex(static_cast<int>(i));
            QApplication::processEvents();
            EXPECT_EQ(frame.MdiArea()->activeSubWindow(), view);
            ExpectActiveFills(frame);
        }
    }
    frame.MdiArea()->setActiveSubWindow(const_cast<QMdiSubWindow*>(before));
    QApplication::processEvents();
}

TEST(ViewsAfterStart, EachLastViewOnEachKindOfSensor)
{
    for (const Kind kind : {Kind::Local, Kind::Remote, Kind::Recording}) {
        for (std::int32_t last = 0; last < 5; ++last) {
            SCOPED_TRACE(std::string(Name(kind)) + ", last view " + std::to_string(last));
            ShellTestEnv env;
            NiceMock<testcommon::FakeKestor> live;
            NiceMock<testcommon::FakeKestor> playback;
            NiceMock<testcommon::FakeSessionLibrary> library;
            library.live = &live;
            library.playback = &playback;

            CLumerinApp::Options options = env.AppOptions();
            CLumerinApp app(options);
            ASSERT_TRUE(app.InitInstance(kind == Kind::Remote ? QStringList{"-d", "127.0.0.2"} : QStringList{}));
            CMainFrame& frame = *app.GetMainWindow();
            // The view the last run was closed on; the start-up timer opens the views.
            BLocalSettings::GetInstance().SetDefaultView(last);
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame.MdiArea()->subWindowList().size() == 5; }, 10000));

            BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
            switch (kind) {
            case Kind::Local: ASSERT_EQ(machine.GoLive(QString(), false), BSensorStateMachine::kDone); break;
            case Kind::Remote: ASSERT_EQ(machine.GoLive(QStringLiteral("127.0.0.2"), false), BSensorStateMachine::kDone); break;
            case Kind::Recording:
                ASSERT_EQ(machine.BeginPlayback(QString::fromStdString(env.Path("a.qrd").string())),
                          BSensorStateMachine::kDone);
                break;
            }
            QApplication::processEvents();

            const bool finderAvailable = kind == Kind::Local;
            const std::uint32_t lastCommand = kFirstView + static_cast<std::uint32_t>(last);
            EXPECT_EQ(frame.ActiveViewCommand(), lastCommand == kFinder && !finderAvailable ? kFirstView : lastCommand);
            ExpectActiveFills(frame);
            ExpectTabsAndViewsAgree(frame, finderAvailable);
            frame.UpdateCommandUi();
            EXPECT_EQ(frame.Action(kFinder)->isEnabled(), finderAvailable);
            if (!finderAvailable) {
                // Ctrl+Tab passes the device finder by.
                frame.ShowViewByCommand(kFinder - 1, +1);
                EXPECT_EQ(frame.ActiveViewCommand(), kFirstView);
                frame.ShowViewByCommand(kFirstView, -1);
                EXPECT_EQ(frame.ActiveViewCommand(), kFinder - 1);
                if (last == 4) {
                    frame.ActivateView(kFirstView);
                    QApplication::processEvents();
                    EXPECT_TRUE(frame.grab().save(
                        QStringLiteral(TEST_BINARY_DIR "/shell-frame-views-%1.png").arg(QLatin1String(Name(kind)))));
                }
            }

            // The next start on the local sensor: the device finder is back and can be chosen.
            BLocalSettings::GetInstance().SetSensorMode(0);
            ASSERT_EQ(machine.GoLive(QString(), false), BSensorStateMachine::kDone);
            QApplication::processEvents();
            ExpectActiveFills(frame);
            ExpectTabsAndViewsAgree(frame, true);
            frame.ActivateView(kFinder);
            QApplication::processEvents();
            ExpectActiveFills(frame);

            frame.close();
            app.DeleteMainWindow();
            app.ExitInstance();
        }
    }
}

// The finder's entries in the View menu and the tool bar and its tab, all offered.
void ExpectFinderOffered(CMainFrame& frame)
{
    frame.UpdateCommandUi();
    QAction* action = frame.Action(kFinder);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isVisible());
    EXPECT_TRUE(action->isEnabled());
    const QWidget* button = frame.ToolBar()->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    ExpectTabsAndViewsAgree(frame, true);
}

TEST(ViewsAfterStart, ALocalStartAfterARemoteSessionOffersTheFinderWithItsTab)
{
    ShellTestEnv env;
    NiceMock<testcommon::FakeKestor> live;
    NiceMock<testcommon::FakeSessionLibrary> library;
    library.live = &live;
    // The set-up dialog of the second start, which proposes the stored remote sensor, is
    // answered as a user going back to the local sensor does: its first choice, then OK.
    int setupDialogs = 0;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        ++setupDialogs;
        const QList<QRadioButton*> choices = dialog->findChildren<QRadioButton*>();
        if (!choices.isEmpty())
            choices.first()->click();
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("OK")) {
                button->click();
                return;
            }
        }
        dialog->accept();
    });
    answer.start();
    for (const bool remote : {true, false}) {
        SCOPED_TRACE(remote ? "remote start" : "local start after it");
        CLumerinApp app(env.AppOptions());
        ASSERT_TRUE(app.InitInstance(remote ? QStringList{"-d", "127.0.0.62"} : QStringList{}));
        CMainFrame& frame = *app.GetMainWindow();
        BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
        // The remote start connects at once with its address; the next one asks which sensor.
        MainFrameSessionStart::Attach(frame, machine, false, remote, {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return machine.GetState() == BSensorStateMachine::kLive; }, 10000));
        QApplication::processEvents();
        EXPECT_EQ(BLocalSettings::GetInstance().IsRemoteSensor(), remote);
        if (remote) {
            ExpectTabsAndViewsAgree(frame, false);
            frame.UpdateCommandUi();
            EXPECT_FALSE(frame.Action(kFinder)->isVisible());
        } else {
            EXPECT_EQ(setupDialogs, 1);
            ExpectFinderOffered(frame);
            // Find Device (a view asks its host) and the View menu bring the finder forward.
            ASSERT_NE(static_cast<FrameHost&>(frame).ActivateView(kFinder), nullptr);
            QApplication::processEvents();
            EXPECT_EQ(frame.ActiveViewCommand(), kFinder);
            ExpectActiveFills(frame);
            frame.ActivateView(kFirstView);
            frame.Action(kFinder)->trigger();
            QApplication::processEvents();
            EXPECT_EQ(frame.ActiveViewCommand(), kFinder);
            ExpectActiveFills(frame);

            // A finder hidden under a sensor mode that changed without a state change comes
            // back with its tab when it is asked for; one that cannot run stays where it is.
            frame.ActivateView(kFirstView);
            BLocalSettings::GetInstance().SetSensorMode(2);
            frame.OnStateChanged(machine.GetState(), machine.GetState());
            EXPECT_EQ(static_cast<FrameHost&>(frame).ActivateView(kFinder), nullptr);
            EXPECT_EQ(frame.ActiveViewCommand(), kFirstView);
            BLocalSettings::GetInstance().SetSensorMode(0);
            ASSERT_NE(static_cast<FrameHost&>(frame).ActivateView(kFinder), nullptr);
            QApplication::processEvents();
            EXPECT_EQ(frame.ActiveViewCommand(), kFinder);
            ExpectFinderOffered(frame);
        }
        frame.close();
        app.DeleteMainWindow();
        app.ExitInstance();
    }
}

}  // namespace

namespace {

// The air-traffic view is opened from the View menu: left open, the next run opens it again in
// its place after the others, with the view the run was closed on in front; closed, it stays so.
TEST(ViewsAfterStart, TheAirTrafficViewComesBackAsItWasLeft)
{
    constexpr std::uint32_t kAirTraffic = CMainFrame::kAirTrafficViewCommand;
    ShellTestEnv env;
    NiceMock<testcommon::FakeKestor> live;
    NiceMock<testcommon::FakeSessionLibrary> library;
    library.live = &live;
    struct Run {
        bool openedBefore;  // the run finds it open
        bool leftOpen;      // the run is closed with it open
    };
    for (const Run run : {Run{false, true}, Run{true, false}, Run{false, false}}) {
        SCOPED_TRACE(std::string(run.openedBefore ? "found open" : "found closed") +
                     (run.leftOpen ? ", left open" : ", left closed"));
        CLumerinApp app(env.AppOptions());
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame& frame = *app.GetMainWindow();
        const qsizetype views = run.openedBefore ? 6 : 5;
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.MdiArea()->subWindowList().size() == views; }, 10000));
        EXPECT_EQ(frame.GetView(kAirTraffic) != nullptr, run.openedBefore);
        if (run.openedBefore) {
            EXPECT_EQ(frame.MdiArea()->subWindowList().last(), frame.GetView(kAirTraffic));
            EXPECT_EQ(frame.ActiveViewCommand(), kFirstView + 1);
            ExpectActiveFills(frame);
            frame.GetView(kAirTraffic)->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(frame.GetView(kAirTraffic), nullptr);
        }
        if (run.leftOpen) {
            frame.ActivateView(kAirTraffic);
            frame.ActivateView(kFirstView + 1);
            QApplication::processEvents();
        }
        frame.close();
        app.DeleteMainWindow();
        app.ExitInstance();
    }
}

}  // namespace
