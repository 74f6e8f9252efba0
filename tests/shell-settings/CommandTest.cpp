// Command 32779 on the console's main window opens the settings dialog; a page that asks for a
// session restart gets message 657 and the restart 20 ms after the dialog closed. The program's
// sessions get the network filter's marks when they go live.
#include "ModalSettings.h"
#include "SettingsTestEnv.h"

#include "app/CLumerinApp.h"
#include "common/FakeDeviceLists.h"
#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"
#include "frame/CMainFrame.h"
#include "ports/CNetworkFilterSettings.h"
#include "session/MainFrameSessionStart.h"
#include "session/SessionStartController.h"
#include "ui/mainwindow/CXTPColoredStatusBar.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

using ::testing::NiceMock;

using settingstest::ModalSettings;

// These tests drive the settings command from both ends: through the whole application with a fake
// session library, and through a SessionStartController with a scripted sensor. In the first,
// InitInstance must succeed before the main window is used, and the start-up handlers are attached
// before the session goes live. In both, a ModalSettings object is set up before the command runs,
// because the call that opens the dialog does not return until the dialog is closed. Prompts are
// recorded in the test environment instead of being shown, and the assertions read them there.
TEST(SettingsCommand, OpensFromTheMainWindowWhileASessionRunsAndMessagesReachThePrompts)
{
    shelltest::ShellTestEnv env;
    NiceMock<testcommon::FakeKestor> session;
    // The devices view opens the session's device lists.
    testcommon::FakeDeviceLists deviceLists(session);
    NiceMock<testcommon::FakeSessionLibrary> library;
    library.live = &session;
    CLumerinApp::Options options = env.AppOptions();
    CLumerinApp app(options);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.GetMainWindow();
    // The foundation's messages reach the prompts from start-up on, not standard error.
    BMessageNotifier::Show(QStringLiteral("settings folder message"), BMessageNotifier::Icon::Exclamation);
    ASSERT_EQ(env.prompts.asked.size(), 1U);
    EXPECT_EQ(env.prompts.asked[0].text, QStringLiteral("settings folder message"));
    EXPECT_EQ(env.prompts.asked[0].icon, ShellPrompts::Icon::Warning);
    // Dropped so that the check after the dialog closes sees only prompts raised from here on.
    env.prompts.asked.clear();
    BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
    MainFrameSessionStart::Attach(frame, machine, false, true, {});
    QAction* settings = frame.Action(32779);
    ASSERT_NE(settings, nullptr);
    // With no live session the command is off; it is checked again after GoLive and a refresh of
    // the command states.
    EXPECT_FALSE(settings->isEnabled());
    // A session going live gets the network filter's marks.
    CNetworkFilterSettings::GetInstance(BLocalSettings::GetInstance()).SetNetworkCategory(0x1234, -6);
    // The expectation has to be in place before GoLive, which makes the call. The count of 1
    // matches the single mark stored just above, and its id and category must arrive unchanged,
    // the negative category included.
    EXPECT_CALL(session, setNetworkCategories(::testing::_, 1)).WillOnce([](const NetworkCategory* marks, int) {
        EXPECT_EQ(marks[0].networkId, 0x1234U);
        EXPECT_EQ(marks[0].category, -6);
    });
    ASSERT_EQ(machine.GoLive(QString(), false), BSensorStateMachine::kDone);
    frame.UpdateCommandUi();
    EXPECT_TRUE(settings->isEnabled());

    // Its callback runs while trigger() is still inside the dialog; rejecting there is what lets
    // trigger() return.
    ModalSettings closer([](CSettings& dialog) {
        EXPECT_EQ(dialog.CurrentIndex(), 0);
        dialog.reject();
    });
    settings->trigger();
    EXPECT_EQ(closer.opened, 1);
    EXPECT_TRUE(env.prompts.asked.empty());
    frame.close();
    app.DeleteMainWindow();
    app.ExitInstance();
    // Once the application has exited, no message handler may remain installed, since the prompts
    // it fed belong to this test.
    EXPECT_EQ(BMessageNotifier::Installed(), nullptr);
}

TEST(SettingsCommand, ARestartNeedingApplyShowsTheMessageAndRestarts20MsLater)
{
    shelltest::ShellTestEnv env;
    shelltest::EnglishLanguage language;
    BLocalSettings::UsePaths(env.Paths());
    QMainWindow window;
    auto* bar = new CXTPColoredStatusBar(&window);
    window.setStatusBar(bar);
    testcommon::ScriptedSensorControl sensor;
    sensor.state = testcommon::ScriptedSensorControl::kLive;
    settingstest::RecordingFrame frame;
    SessionStartController controller(window, *bar, sensor, false, {});
    // The dialog is built anew on each call and lives on the stack, so it is gone before the
    // controller goes on to the restart question.
    controller.SetSettingsDialog([&] {
        CSettings dialog(SettingsPageTable::Program(), SettingsContext{sensor, frame, false, {}}, &window);
        dialog.exec();
    });
    ModalSettings user([](CSettings& dialog) {
        // Row 1 is the console page. Button c1154 is a change that needs a restart, and c1 is the
        // page's OK, which applies it and closes the dialog.
        dialog.IconList()->setCurrentRow(1);
        settingstest::Click(dialog.CurrentPage()->findChild<QRadioButton*>(QStringLiteral("c1154")));
        settingstest::Click(dialog.CurrentPage()->findChild<QPushButton*>(QStringLiteral("c1")));
    });
    QElapsedTimer clock;
    clock.start();
    controller.Starter().OnSettings();
    EXPECT_EQ(user.opened, 1);
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{657});
    // The message was shown and the flag cleared before OnSettings returned, but the sensor has
    // not been called yet: the restart waits on a timer, which needs the event loop.
    EXPECT_FALSE(BLocalSettings::GetInstance().GetRestartRequired());
    EXPECT_TRUE(sensor.calls.isEmpty());
    // Each qWait runs the event loop so the timer can fire. The loop ends at the restart, or after
    // 500 rounds of 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !sensor.calls.contains(QStringLiteral("Restart")); ++i) {
        QTest::qWait(10);
    }
    EXPECT_EQ(sensor.calls, QStringList{"Restart"});
    // Only a lower bound is checked, since a busy machine may take longer. The clock has run since
    // before the dialog opened.
    EXPECT_GE(clock.elapsed(), SessionStartController::kRestartMs);
    // The instance was set up on this test's own paths, so it is released for the next test to
    // start afresh.
    BLocalSettings::ReleaseInstance();
}

}  // namespace
