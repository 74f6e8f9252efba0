#pragma once
// The program's band/channel manager on the shipped definitions (the Wi-Fi default plans
// monitored) and the fake session, with the runtime ids of the monitored channels by least name.

#include "bbc/BBCChannel.h"
#include "common/DeviceRecordBuilders.h"
#include "common/ProgramBbcManager.h"
#include "common/XercesTestEnvironment.h"
#include "texts/DeviceTextSources.h"

#include <QString>

#include <cstdint>

namespace textstest {

class MonitoredWifi {
public:
    MonitoredWifi() = default;

    DeviceTextSources Sources() { return DeviceTextSources{&program.session, &program.Manager()}; }
    kestor::Classifier& AddClassifier(const kestor::Classifier& classifier)
    {
        program.session.canned.classifiers.push_back(classifier);
        return program.session.canned.classifiers.back();
    }

    // The runtime id of the monitored 2.4 GHz channel of that least name; 0 when none.
    std::uint32_t RuntimeId(const QString& leastName, std::int64_t belowHz = 3'000'000'000) const
    {
        for (const BBCChannel* channel : program.Manager().GetMonitoredChannels()) {
            std::int32_t id = 0;
            if (channel->GetLeastName() == leastName && channel->GetRFRange().GetStartFreq() < belowHz &&
                channel->GetRuntimeId(id))
                return static_cast<std::uint32_t>(id);
        }
        return 0;
    }
    const BBCChannel* Channel(const QString& leastName) const
    {
        return DeviceTextSources{nullptr, &program.Manager()}.MonitoredChannel(RuntimeId(leastName));
    }

    testcommon::ProgramBbcManager program;
};

}  // namespace textstest
