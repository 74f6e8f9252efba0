// The views through a play-back as a user drives it: Stop and a loop (both jump to the start)
// leave the hidden device finder hidden and the user's view in front, and Reconnect brings the
// finder back, tab and all, without taking the user's view away.
#include "shell-start/ShellTestEnv.h"

#include "app/CLumerinApp.h"
#include "frame/CMainFrame.h"

#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "ui/frames/CBaseFrame.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace playbackviews {

using shelltest::ShellTestEnv;
using ::testing::NiceMock;

constexpr std::uint32_t kSecondSpectrum = 32808;
constexpr std::uint32_t kFinder = 32811;

struct FinderState {
    bool frameVisible = false;
    bool tabVisible = false;
    bool tabEnabled = false;
};

FinderState FinderOf(CMainFrame& frame)
{
    QMdiSubWindow* finder = frame.GetView(kFinder);
    auto* tabs = frame.MdiArea()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    const int tab = static_cast<int>(frame.MdiArea()->subWindowList().indexOf(finder));
    if (finder == nullptr || tabs == nullptr || tab < 0)
        return {};
    return {finder->isVisible(), tabs->isTabVisible(tab), tabs->isTabEnabled(tab)};
}

// The view in front and its tab the current one.
void ExpectInFront(CMainFrame& frame, std::uint32_t command)
{
    EXPECT_EQ(frame.ActiveViewCommand(), command);
    auto* tabs = frame.MdiArea()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->currentIndex(), frame.MdiArea()->subWindowList().indexOf(frame.GetView(command)));
    EXPECT_TRUE(frame.GetView(command)->isMaximized());
}

TEST(PlaybackViews, StopLoopAndReconnectKeepTheUsersViewAndBringTheFinderBack)
{
    ShellTestEnv env;
    NiceMock<testcommon::FakeKestor> live;
    NiceMock<testcommon::FakeKestor> playback;
    NiceMock<testcommon::FakeSessionLibrary> library;
    library.live = &live;
    library.playback = &playback;
    CLumerinApp::Options options = env.AppOptions();
    CLumerinApp app(options);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.GetMainWindow();
    BLocalSettings::GetInstance().SetDefaultView(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.MdiArea()->subWindowList().size() == 5; }, 10000));
    BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
    ASSERT_EQ(machine.GoLive(QString(), false), BSensorStateMachine::kDone);
    frame.ActivateView(kSecondSpectrum);
    QApplication::processEvents();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(machine.BeginPlayback(QString::fromStdString(env.Path("a.qrd").string())),
                  BSensorStateMachine::kDone);
        QApplication::processEvents();
        EXPECT_FALSE(FinderOf(frame).frameVisible);
        EXPECT_FALSE(FinderOf(frame).tabVisible);
        // Stop and the loop's return to the start: the views stop and start again.
        for (int jump = 0; jump < 2; ++jump) {
            ASSERT_EQ(machine.Jump(0), BSensorStateMachine::kDone);
            QApplication::processEvents();
            EXPECT_FALSE(FinderOf(frame).frameVisible);
            EXPECT_FALSE(FinderOf(frame).tabVisible);
            ExpectInFront(frame, kSecondSpectrum);
        }
        // Reconnect.
        ASSERT_EQ(machine.GoLive(QString(), false), BSensorStateMachine::kDone);
        QApplication::processEvents();
        const FinderState back = FinderOf(frame);
        EXPECT_TRUE(back.frameVisible);
        EXPECT_TRUE(back.tabVisible);
        EXPECT_TRUE(back.tabEnabled);
        ExpectInFront(frame, kSecondSpectrum);
    }
    EXPECT_TRUE(frame.grab().save(QStringLiteral(TEST_BINARY_DIR "/shell-frame-after-playback.png")));
    frame.ActivateView(kFinder);
    QApplication::processEvents();
    ExpectInFront(frame, kFinder);

    frame.close();
    app.DeleteMainWindow();
    app.ExitInstance();
}

}  // namespace playbackviews
