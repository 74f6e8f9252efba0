#pragma once
// The program's band/channel manager (BBCManager::GetInstance, as graph settings and views
// reach it) over the shipped definitions, with a fake session opened through the session
// holder and monitoring set up on it: the Wi-Fi default plans on the fake's 2.4 and 5 GHz
// sensor bands, or what a test's preparation chooses over definitions of its own. One at a
// time; it releases the manager, the settings store and the session when it ends. Header only,
// for areas that link the console foundation and the fakes.

#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"
#include "session/BKestorPtr.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace testcommon {

class ProgramBbcManager {
public:
    // Run on the manager and the fake session before monitoring is set up.
    using Preparation = std::function<void(BBCManager&, FakeKestor&)>;

    // The program folder is the source tree's Lumerin/, whose rfDefinitions/ is shipped.
    static std::filesystem::path ShippedProgramFolder() { return std::filesystem::path(PROJECT_SOURCE_DIR) / "Lumerin"; }

    // With another program folder, the definitions are those of its rfDefinitions/.
    explicit ProgramBbcManager(const std::filesystem::path& programFolder = ShippedProgramFolder(),
                               const Preparation& prepare = {})
    {
        const AppPaths paths = AppPaths::ForFolders(programFolder, data.path().toStdString());
        BLocalSettings::UsePaths(paths);
        BBCManager::UsePaths(paths);
        library.live = &session;
        BKestorPtr().OpenSession();
        if (prepare)
            prepare(*BBCManager::GetInstance(), session);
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

    // The runtime ids of the monitored channels below 3 GHz, in the manager's order.
    std::vector<std::uint32_t> Wifi24RuntimeIds() const
    {
        std::vector<std::uint32_t> ids;
        for (const BBCChannel* channel : Manager().GetMonitoredChannels()) {
            std::int32_t id = 0;
            if (channel->GetRFRange().GetStartFreq() < 3'000'000'000 && channel->GetRuntimeId(id))
                ids.push_back(static_cast<std::uint32_t>(id));
        }
        return ids;
    }

    QTemporaryDir data;
    ::testing::NiceMock<FakeKestor> session;
    ::testing::NiceMock<FakeSessionLibrary> library;
    // What SetupMonitoring answered.
    bool monitoring = false;
};

}  // namespace testcommon
