#pragma once
// The session's two device lists over a test's or benchmark's records: each open of the fake
// session hands out a fresh fake buffer over the records and keeps the sink it was given. Header
// only; the user links the console fakes.

#include "common/FakeDeviceBuffers.h"
#include "common/FakeKestor.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <vector>

namespace testcommon {

class FakeDeviceLists {
public:
    FakeDeviceLists() = default;
    explicit FakeDeviceLists(FakeKestor& session) { InstallOn(session); }

    // The session's openInterfererBuffer and openBssBuffer answer from these lists from now on.
    void InstallOn(FakeKestor& session)
    {
        using ::testing::_;
        ON_CALL(session, openInterfererBuffer(_)).WillByDefault([this](NotificationCallback* sink) {
            interfererSink = sink;
            if (refuseInterferers)
                return static_cast<FakeInterfererBuffer*>(nullptr);
            auto* buffer = new FakeInterfererBuffer;
            buffer->records = &interferers;
            ++opens;
            return buffer;
        });
        ON_CALL(session, openBssBuffer(_)).WillByDefault([this](NotificationCallback* sink) {
            bssSink = sink;
            if (refuseNetworks)
                return static_cast<FakeBssBuffer*>(nullptr);
            auto* buffer = new FakeBssBuffer;
            buffer->records = &networks;
            return buffer;
        });
    }

    // A record notice through a sink, as the session's delivery thread gives it.
    static void Notify(NotificationCallback* sink, const void* record)
    {
        sink->word1 = reinterpret_cast<std::uintptr_t>(record);
        sink->notify();
    }

    std::vector<Interferer> interferers;
    std::vector<Bss> networks;
    NotificationCallback* interfererSink = nullptr;
    NotificationCallback* bssSink = nullptr;
    int opens = 0;  // of the interferer list
    bool refuseNetworks = false;     // as a session without a Wi-Fi band does
    bool refuseInterferers = false;  // as a session that monitors nothing does
};

}  // namespace testcommon
