#pragma once
// How a snapshot request reports to the capture that made it.

#include <Sarn/SarnRequests.h>

#include <cstdint>

namespace kestor {

// Codes of SnapshotRequestNotification::notify.
enum SnapshotRequestCode : int {
    SNAPSHOT_STREAM_NOTIFICATION = 0,  // the stream reported a problem
    SNAPSHOT_FILE_COMPLETE = 1,
    SNAPSHOT_NOTHING = 2,
    SNAPSHOT_WRITE_FAILED = 4,  // value: the system error
    SNAPSHOT_STREAM_ENDED = 6,  // the sensor ended the stream (0x2nnnnnnn)
};

class SnapshotRequestNotification {
public:
    // On the delivery thread, with the request's own lock held.
    virtual void notify(const SarnNotification* notification, int code, std::uint32_t value) = 0;

protected:
    ~SnapshotRequestNotification() = default;
};

}  // namespace kestor
