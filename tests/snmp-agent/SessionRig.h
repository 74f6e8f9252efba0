#pragma once
// A fake session with a real band and channel manager on the small definitions file of
// snmp-agent/fixtures (the 2.4 GHz band, channels 1 to 6), for the session data source and the
// traps' console context. Header only: both SNMP test areas include it.

#include "bbc/BBCManager.h"
#include "bbc/BBCSessionSource.h"
#include "bbc/BBCSettings.h"
#include "common/FakeKestor.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>

namespace snmp_rig {

class SwitchableSessionSource : public BBCSessionSource {
public:
    Kestor* OpenSession() const override { return session; }
    Kestor* session = nullptr;
};

struct SessionRig {
    SessionRig()
    {
        source.session = &session;
        manager = std::make_unique<BBCManager>(
            settings, source, [] { return false; },
            std::filesystem::path(TEST_SOURCE_DIR) / "snmp-agent" / "fixtures" / "Definitions.bbc.all");
    }

    // Sets up monitoring the way a session start does; the fake hands out runtime ids 1, 2, 3...
    bool Monitor() { return manager->SetupMonitoring(false); }

    // The runtime id the session gave the monitored channel whose least name is given, or -1.
    std::int32_t RuntimeIdOf(const QString& leastName) const
    {
        for (const BBCChannel* channel : manager->GetMonitoredChannels()) {
            std::int32_t id = -1;
            if (channel->GetLeastName() == leastName && channel->GetRuntimeId(id))
                return id;
        }
        return -1;
    }

    ::testing::NiceMock<testcommon::FakeKestor> session;
    SwitchableSessionSource source;
    BBCSettings settings;
    std::unique_ptr<BBCManager> manager;
};

}  // namespace snmp_rig
