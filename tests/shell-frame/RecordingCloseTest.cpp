#include "shell-start/ShellTestEnv.h"

#include "app/CLumerinApp.h"
#include "app/TerminationSignals.h"
#include "frame/CMainFrame.h"
#include "ui/frames/CBaseFrame.h"
#include "view/ui/CGraphView.h"

#include "common/FakeDeviceLists.h"
#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"

#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>

#include <gtest/gtest.h>

namespace {

using shelltest::ShellTestEnv;
using ::testing::NiceMock;

// A console with its start-up views, live and recording on a fake session.
class RecordingConsole : public ::testing::Test {
protected:
    void SetUp() override
    {
        library.live = &session;
        options.paths = env.Paths();
        options.installSessionLibrary = false;
        app = std::make_unique<CLumerinApp>(options);
        ASSERT_TRUE(app->InitInstance({}));
        app->GetMainWindow()->OpenStartupViews();
        ASSERT_EQ(machine().GoLive(QString(), false), BSensorStateMachine::kDone);
        ASSERT_EQ(machine().StartRecording(QString::fromStdString(env.Path("rec.qrd").string()), 1, 30),
                  BSensorStateMachine::kDone);
    }
    void TearDown() override
    {
        app->DeleteMainWindow();
        app->ExitInstance();
    }
    static BSensorStateMachine& machine() { return BSensorStateMachine::GetInstance(); }
    // The signals close the shown main window, as the program's main has them do.
    void ListenForTermination(TerminationSignals& termination)
    {
        app->GetMainWindow()->show();
        ASSERT_TRUE(termination.IsInstalled());
        app->ListenForTermination(termination);
        termination.SetWindow(app->GetMainWindow());
    }

    ShellTestEnv env;
    NiceMock<testcommon::FakeKestor> session;
    NiceMock<testcommon::FakeSessionLibrary> library;
    // The devices view opens the session's device lists.
    testcommon::FakeDeviceLists deviceLists{session};
    CLumerinApp::Options options;
    std::unique_ptr<CLumerinApp> app;
};

TEST_F(RecordingConsole, WhileRecordingNoKeepsEverythingAndYesCloses)
{
    CMainFrame& frame = *app->GetMainWindow();
    BSensorStateMachine& machine = RecordingConsole::machine();
    frame.ActivateView(32809);

    env.prompts.answers = {ShellPrompts::Answer::No, ShellPrompts::Answer::Yes};
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{688});
    EXPECT_TRUE(machine.IsState(BSensorStateMachine::kRecording));
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 5);
    // No stores nothing either: the default view is written only once the close goes on.
    EXPECT_NE(BLocalSettings::GetInstance().GetDefaultView(), 2);

    EXPECT_TRUE(frame.close());
    EXPECT_TRUE(machine.IsState(BSensorStateMachine::kLive));
    EXPECT_EQ(BLocalSettings::GetInstance().GetDefaultView(), 2);
}

// Nobody is there to answer a signal's close: a changed view and a running recording must not
// hold the console open.
TEST_F(RecordingConsole, ATerminationSignalEndsWithoutQuestionsAndStopsTheRecording)
{
    CMainFrame& frame = *app->GetMainWindow();
    TerminationSignals termination;
    ListenForTermination(termination);
    auto* view = dynamic_cast<CGraphView*>(frame.GetView(32807)->GetMainView());
    ASSERT_NE(view, nullptr);
    view->SetModified(true);

    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.isVisible(); }, 10000));
    EXPECT_TRUE(env.prompts.asked.empty());
    EXPECT_TRUE(machine().IsState(BSensorStateMachine::kLive));
    EXPECT_EQ(env.Trace().find("unseen"), std::string::npos) << env.Trace();
}

// A signal that arrives as the console goes live again is handled in the events go-live pumps
// itself: the window closes only once go-live has returned, never in its middle.
TEST_F(RecordingConsole, ASignalDuringGoLiveClosesTheWindowOnceGoLiveHasReturned)
{
    CMainFrame& frame = *app->GetMainWindow();
    ASSERT_EQ(machine().Disconnect(true), BSensorStateMachine::kDone);
    TerminationSignals termination;
    ListenForTermination(termination);
    int result = -1;
    bool visibleWhenGoLiveReturned = false;
    bool closedAfterwards = false;
    QEventLoop applicationLoop;
    QTimer::singleShot(0, &frame, [&] {
        ::raise(SIGTERM);
        result = machine().GoLive(QString(), false);
        visibleWhenGoLiveReturned = frame.isVisible();
        QTimer::singleShot(0, &applicationLoop, [&] {
            closedAfterwards = QTest::qWaitFor([&] { return !frame.isVisible(); }, 10000);
            applicationLoop.quit();
        });
    });
    applicationLoop.exec();
    EXPECT_EQ(result, BSensorStateMachine::kDone);
    EXPECT_TRUE(visibleWhenGoLiveReturned);
    EXPECT_TRUE(closedAfterwards);
    EXPECT_TRUE(machine().IsState(BSensorStateMachine::kLive));
    EXPECT_NE(env.Trace().find("closes when the session's transition has returned"), std::string::npos) << env.Trace();
}

}  // namespace
