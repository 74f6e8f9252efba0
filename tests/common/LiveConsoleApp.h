#pragma once
// The console as a user runs it, in-process and offscreen, on the real session library against
// an in-process sensor stand-in: an installation and folders of its own, the console started
// with the stand-in's address, live, with its first spectrum view loaded. For the graph areas'
// live tests and the live benchmark; header only (the user links the shell on the session
// library's static build and defines LANGUAGE_FOLDER and TEST_BINARY_DIR).

#include "common/FirstSpectrumView.h"
#include "common/StandInRunner.h"
#include "common/TempInstall.h"
#include "shell-start/ShellTestEnv.h"

#include "app/CLumerinApp.h"
#include "frame/CMainFrame.h"
#include "session/BSensorStateMachine.h"
#include "session/ModulePaths.h"
#include "spectrum/ui/CSpectrumView.h"
#include "ui/frames/CBaseFrame.h"

#include <QPointer>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace testcommon {

class LiveConsoleApp {
public:
    static constexpr int kLiveTimeoutMs = 60000;

    LiveConsoleApp()
    {
        installClassifierSet(install);
        kestor::setProgramFolder(install.path().string());
        kestor::setLibraryModulePath(std::string(TEST_BINARY_DIR) + "/bin/libKestor.so");
    }
    ~LiveConsoleApp()
    {
        Close();
        standIns.stopAll();
        kestor::setProgramFolder({});
        kestor::setLibraryModulePath({});
    }
    LiveConsoleApp(const LiveConsoleApp&) = delete;
    LiveConsoleApp& operator=(const LiveConsoleApp&) = delete;

    // What the console's LocalSettings.xml holds inside its root element, written before the
    // start; none when empty.
    std::string localSettings;
    // The stand-in's options (its port is always a free one), e.g. the radio bands it offers.
    brevind::Options standInOptions;

    // Starts the console connected to a new stand-in by address; true once it is live and its
    // first view holds its default window.
    bool GoLive()
    {
        if (!localSettings.empty()) {
            const std::filesystem::path folder = env.Paths().DataFolder() / "LocalSettings";
            std::filesystem::create_directories(folder);
            std::ofstream(folder / "LocalSettings.xml")
                << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<LocalSettings>" << localSettings
                << "</LocalSettings>\n";
        }
        standIn = &standIns.start(standInOptions);
        install.writeSettings(settingsFor(*standIn));
        CLumerinApp::Options options;
        options.paths = env.Paths();
        options.screenSize = QSize(1280, 800);
        app = std::make_unique<CLumerinApp>(options);
        if (!app->InitInstance({"-d", "127.0.0.2"}))
            return false;
        frame = app->GetMainWindow();
        if (frame == nullptr)
            return false;
        if (!QTest::qWaitFor(
                [] { return BSensorStateMachine::GetInstance().GetState() == BSensorStateMachine::kLive; },
                kLiveTimeoutMs))
            return false;
        view = View(BSensorStateMachine::kFirstSpectrumView);
        return view != nullptr &&
               QTest::qWaitFor([&] { return view->GetWindowCount() == kFirstViewWindows; }, kLiveTimeoutMs);
    }

    CSpectrumView* View(std::uint32_t command) const
    {
        CBaseFrame* viewFrame = frame != nullptr ? frame->GetView(command) : nullptr;
        return viewFrame != nullptr ? dynamic_cast<CSpectrumView*>(viewFrame->GetMainView()) : nullptr;
    }

    // Closes the console as a user does, answering No to saving the changed views; its exit code.
    int Close()
    {
        if (!app)
            return 0;
        env.prompts.answers.assign(12, ShellPrompts::Answer::No);
        if (frame)
            frame->close();
        app->DeleteMainWindow();
        const int exitCode = app->ExitInstance();
        app.reset();
        view = nullptr;
        return exitCode;
    }

    shelltest::ShellTestEnv env;
    TempInstall install;
    StandInRunner standIns;
    brevind::StandIn* standIn = nullptr;
    std::unique_ptr<CLumerinApp> app;
    QPointer<CMainFrame> frame;
    CSpectrumView* view = nullptr;
};

}  // namespace testcommon
