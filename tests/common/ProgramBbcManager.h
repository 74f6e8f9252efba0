#pragma once
// The program's band/channel manager (BBCManager::GetInstance, as graph settings and views
// reach it) over the shipped definitions, with a fake session opened through the session
// holder and monitoring set up on it: the Wi-Fi default plans on the fake's 2.4 and 5 GHz
// sensor bands. One at a time; it releases the manager, the settings store and the session
// when it ends. Header only, for areas that link the console foundation and the fakes.

#include "bbc/BBCManager.h"
#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"
#include "session/BKestorPtr.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <filesystem>

namespace testcommon {

class ProgramBbcManager {
public:
    ProgramBbcManager()
    {
        // The program folder is the source tree's Lumerin/, whose rfDefinitions/ is shipped.
        const AppPaths paths = AppPaths::ForFolders(std::filesystem::path(PROJECT_SOURCE_DIR) / "Lumerin",
                                                    data.path().toStdString());
        BLocalSettings::UsePaths(paths);
        BBCManager::UsePaths(paths);
        library.live = &session;
        BKestorPtr().OpenSession();
        monitoring = BBCManager::GetInstance()->SetupMonitoring(false);
    }

    ~ProgramBbcManager()
    {
        BBCManager::ReleaseInstance();
        BLocalSettings::ReleaseInstance();
    }

    ProgramBbcManager(const ProgramBbcManager&) = delete;
    ProgramBbcManager& operator=(const ProgramBbcManager&) = delete;

    BBCManager& Manager() const { return *BBCManager::GetInstance(); }

    QTemporaryDir data;
    ::testing::NiceMock<FakeKestor> session;
    ::testing::NiceMock<FakeSessionLibrary> library;
    // What SetupMonitoring answered.
    bool monitoring = false;
};

}  // namespace testcommon
