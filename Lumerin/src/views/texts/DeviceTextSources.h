#pragma once
// What the device texts read beyond a record: the session's classifier and category tables and
// the band/channel manager's monitored channels. Either may be missing (no session open, tests):
// then no classifier is known and no channel is monitored.

#include "session/SessionRecords.h"

#include <Kestor/Kestor.h>

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

class BBCChannel;
class BBCManager;
struct DeviceTextTables;

struct DeviceTextSources {
    DeviceTextSources() = default;
    DeviceTextSources(Kestor* openSession, const BBCManager* manager) : session(openSession), channels(manager) {}

    Kestor* session = nullptr;
    const BBCManager* channels = nullptr;

    // The program's: the open session and the band/channel manager.
    static DeviceTextSources Current();
    // A copy of what these sources answer now (every classifier, category and registered
    // channel), asking neither the session nor the manager again: another thread may make
    // texts from it while the GUI thread changes them. Made on the sources' own thread.
    DeviceTextSources Frozen() const;
    bool IsFrozen() const { return m_frozen != nullptr; }

    const kestor::Classifier* Classifier(int classifierId) const;
    QString CategoryName(int categoryId) const;
    // The channel the manager registered under the runtime id, monitored or not; the manager
    // keys runtime ids by their low 16 bits, so ids above 0xFFFF name none.
    const BBCChannel* Channel(std::uint32_t runtimeId) const;
    // The same channel when it is monitored.
    const BBCChannel* MonitoredChannel(std::uint32_t runtimeId) const;

private:
    std::shared_ptr<const DeviceTextTables> m_frozen;
};
