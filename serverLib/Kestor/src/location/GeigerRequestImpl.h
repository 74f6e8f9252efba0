#pragma once
// The sensor Geiger stream for one device: keeps the readings of the latest message and tells
// the device finder's callback when a message arrives and when the stream ends. It never
// deletes itself: its owner closes it (closeStream or the destructor) and deletes it.

#include "session/StreamHandle.h"

#include <Kestor/KestorCallbacks.h>
#include <Kestor/KestorDataSets.h>
#include <Kestor/KestorTypes.h>
#include <Sarn/Sarn.h>
#include <Sarn/SarnRequests.h>
#include <Sarn/StreamMsg.h>

#include <array>
#include <cstdint>
#include <mutex>

namespace kestor {

class StatusCallback;

class GeigerRequestImpl final : public GeigerRequest {
public:
    static constexpr int MAX_READINGS = 10;

    // Opens the stream at once; status 1 when the protocol session gives none. protocol,
    // forwarder and callback may be null.
    GeigerRequestImpl(Sarn* protocol, DeviceType type, std::int64_t instanceId, StatusCallback* forwarder,
                      DeviceFinderCallback* callback);
    ~GeigerRequestImpl() override;
    GeigerRequestImpl(const GeigerRequestImpl&) = delete;
    GeigerRequestImpl& operator=(const GeigerRequestImpl&) = delete;

    // Delivery thread.
    bool writeStreamMsg(StreamMsg* message) override;
    void notify(const SarnNotification* notification) override;

    int copyReadings(DeviceTxValue* out, int max);
    int readingCount();
    int status();
    time32 lastUpdate();
    // Stops the callback, sets status 1 and closes the stream (also one the sensor ended, to
    // free its handle). Returns once no delivery is in flight. Not from this request's delivery.
    void closeStream();

private:
    std::mutex lock_;
    std::array<DeviceTxValue, MAX_READINGS> readings_{};
    int readingCount_ = 0;
    StatusCallback* forwarder_;
    DeviceFinderCallback* callback_;
    StreamHandle stream_;
    int status_ = STREAM_NOT_OPEN;
};

}  // namespace kestor
