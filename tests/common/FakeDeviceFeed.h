#pragma once
// The fake session's device buffers over a test's records: each open hands out a new fake
// buffer over `interferers` or `networks` and keeps the sink it was given, so a test can notify
// records as the session's delivery thread does; the BSS buffer can be refused. Header only.

#include "common/FakeDeviceBuffers.h"
#include "common/FakeKestor.h"

#include <gmock/gmock.h>

#include <vector>

namespace testcommon {

class FakeDeviceFeed {
public:
    // The session's openInterfererBuffer and openBssBuffer answer from this feed from now on.
    void InstallOn(FakeKestor& session)
    {
        using ::testing::_;
        ON_CALL(session, openInterfererBuffer(_)).WillByDefault([this](NotificationCallback* sink) {
            interfererSink = sink;
            auto* buffer = new FakeInterfererBuffer;
            buffer->records = &interferers;
            ++opens;
            return buffer;
        });
        ON_CALL(session, openBssBuffer(_)).WillByDefault([this](NotificationCallback* sink) {
            bssSink = sink;
            ++opens;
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
    int opens = 0;
    bool refuseNetworks = false;
};

}  // namespace testcommon
