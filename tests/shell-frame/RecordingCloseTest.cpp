#include "shell-start/ShellTestEnv.h"

#include "app/CLumerinApp.h"
#include "frame/CMainFrame.h"

#include "common/FakeDeviceLists.h"
#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"

#include <QApplication>
#include <QMdiArea>

#include <gtest/gtest.h>

namespace {

using shelltest::ShellTestEnv;
using ::testing::NiceMock;

TEST(FrameClose, WhileRecordingNoKeepsEverythingAndYesCloses)
{
    ShellTestEnv env;
    NiceMock<testcommon::FakeKestor> session;
    NiceMock<testcommon::FakeSessionLibrary> library;
    library.live = &session;
    // The devices view opens the session's device lists.
    testcommon::FakeDeviceLists deviceLists(session);

    CLumerinApp::Options options;
    options.paths = env.Paths();
    options.installSessionLibrary = false;
    CLumerinApp app(options);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.GetMainWindow();
    frame.OpenStartupViews();
    BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
    ASSERT_EQ(machine.GoLive(QString(), false), BSensorStateMachine::kDone);
    ASSERT_EQ(machine.StartRecording(QString::fromStdString(env.Path("rec.qrd").string()), 1, 30),
              BSensorStateMachine::kDone);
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
    app.DeleteMainWindow();
    app.ExitInstance();
}

}  // namespace
