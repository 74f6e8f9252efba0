// Session start attached to the console's real main window (started without a session
// library): the start-up set-up dialog, the set-up command, the window's own session-error
// handler and the idle status panes. Modal
// dialogs are closed by a timer as they open, as a user pressing Cancel would.
#include "shell-start/ShellTestEnv.h"

#include "app/CLumerinApp.h"
#include "frame/CMainFrame.h"
#include "session/MainFrameSessionStart.h"
#include "support/StringTable.h"
#include "ui/mainwindow/CXTPColoredStatusBar.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(MainFrameSessionStart, StartupDialogCommandAndIdlePanes)
{
    shelltest::ShellTestEnv env;
    CLumerinApp::Options options = env.AppOptions();
    CLumerinApp app(options);
    ASSERT_TRUE(app.InitInstance({}));
    QPointer<CMainFrame> frame = app.GetMainWindow();
    ASSERT_NE(frame, nullptr);

    QStringList seen;
    QElapsedTimer clock;
    qint64 firstDialogMs = -1;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (firstDialogMs < 0) {
                firstDialogMs = clock.elapsed();
            }
            seen << QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        }
    });
    closer.start();
    clock.start();
    MainFrameSessionStart* attached =
        MainFrameSessionStart::Attach(*frame, BSensorStateMachine::GetInstance(), false, false, {});
    for (int i = 0; i < 200 && seen.isEmpty(); ++i) {
        QTest::qWait(10);
    }
    EXPECT_EQ(seen, QStringList{"CSensorSetupDlg"});
    EXPECT_GE(firstDialogMs, SessionStartController::kStartupConnectMs);

    QAction* setup = frame->Action(32867);
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->isEnabled());
    setup->trigger();
    EXPECT_EQ(seen, (QStringList{"CSensorSetupDlg", "CSensorSetupDlg"}));

    // The window's own session-error handler shows the error and, as it was not retried, the
    // set-up dialog of the connect loop.
    seen.clear();
    frame->OnSessionError(0x80000002u);
    EXPECT_EQ(seen, (QStringList{"CSensorErrorDlg", "CSensorSetupDlg"}));

    SessionStatusPanes& panes = attached->Controller().Panes();
    auto* bar = qobject_cast<CXTPColoredStatusBar*>(frame->statusBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->PaneText(panes.PaneOf(kIndicatorState)), StringTable::Instance().Text(581));
    EXPECT_EQ(panes.PaneOf(kIndicatorWifi), -1);

    frame->close();
    app.DeleteMainWindow();
    app.ExitInstance();
}

}  // namespace
