#pragma once
// The console as a user runs it, in-process and offscreen, on the real session library and a
// sensor stand-in at 127.0.0.2, with an installation folder of its own: a fixture whose GoLive
// starts the stand-in and the console with "-d 127.0.0.2" and waits until it is live with its
// first spectrum view loaded; the end closes it (answering No to saving the view) and stops
// the stand-in. Header only: the area links the shell on the library's static build.
#include "shell-start/ShellTestEnv.h"

#include "common/StandInRunner.h"
#include "common/TempInstall.h"

#include "app/CLumerinApp.h"
#include "frame/CMainFrame.h"
#include "session/BSensorStateMachine.h"
#include "session/ModulePaths.h"
#include "spectrum/ui/CSpectrumView.h"
#include "ui/frames/CBaseFrame.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace shelltest {

class LiveSpectrumConsole : public ::testing::Test {
protected:
    static constexpr int kLiveTimeoutMs = 60000;

    void SetUp() override
    {
        testcommon::installClassifierSet(install);
        kestor::setProgramFolder(install.path().string());
        kestor::setLibraryModulePath(std::string(TEST_BINARY_DIR) + "/bin/libKestor.so");
    }
    void TearDown() override
    {
        if (app) {
            // Added windows modified the view: its question on closing is answered No.
            env.prompts.answers.assign(4, ShellPrompts::Answer::No);
            frame->close();
            app->DeleteMainWindow();
            EXPECT_EQ(app->ExitInstance(), 0);
            app.reset();
        }
        standIns.stopAll();
        kestor::setProgramFolder({});
        kestor::setLibraryModulePath({});
    }

    // The console connected to a stand-in by address, live, its first view loaded.
    void GoLive()
    {
        brevind::StandIn& standIn = standIns.start();
        install.writeSettings(testcommon::settingsFor(standIn));
        CLumerinApp::Options options;
        options.paths = env.Paths();
        options.screenSize = QSize(1280, 800);
        app = std::make_unique<CLumerinApp>(options);
        ASSERT_TRUE(app->InitInstance({"-d", "127.0.0.2"}));
        frame = app->GetMainWindow();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return BSensorStateMachine::GetInstance().GetState() == BSensorStateMachine::kLive; },
            kLiveTimeoutMs))
            << env.Trace();
        CBaseFrame* first = frame->GetView(BSensorStateMachine::kFirstSpectrumView);
        ASSERT_NE(first, nullptr);
        view = dynamic_cast<CSpectrumView*>(first->GetMainView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetWindowCount() == 1; }, kLiveTimeoutMs)) << env.Trace();
    }

    ShellTestEnv env;
    testcommon::TempInstall install;
    testcommon::StandInRunner standIns;
    std::unique_ptr<CLumerinApp> app;
    QPointer<CMainFrame> frame;
    CSpectrumView* view = nullptr;
};

}  // namespace shelltest
