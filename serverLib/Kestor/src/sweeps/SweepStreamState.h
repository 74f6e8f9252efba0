#pragma once
// The newest software sweep of one PvF or PvT stream, shared by the stream's implementation
// and its subscribers. Its own lock guards sweep, state and subscribers; subscribers are told
// on the delivery thread with that lock held, the latest subscriber first.

#include "streams/ListenerList.h"

#include <Kestor/KestorSweeps.h>
#include <Kestor/KestorTypes.h>
#include <Sarn/SarnRequests.h>

#include <memory>
#include <mutex>

namespace kestor {

class StatusCallback;

inline constexpr char16_t OUT_OF_RESOURCES_TEXT[] = u"Out of resources";
inline constexpr char16_t SARN_FATAL_ERROR_TEXT[] = u"Sarn Fatal Error";
constexpr std::uint32_t OUT_OF_RESOURCES_CODE = 0x40000000;

class SweepStreamState {
public:
    explicit SweepStreamState(StatusCallback* forwarder) : forwarder_(forwarder) {}
    ~SweepStreamState();
    SweepStreamState(const SweepStreamState&) = delete;
    SweepStreamState& operator=(const SweepStreamState&) = delete;

    void setOpen(bool open);
    // A new sweep of n points taken at time now; every subscriber hears "data available".
    void update(time32 now, unsigned n, const float* points);
    // The sweep's header and points, dst resized to fit; 0 (and a reset header) without one.
    int cpySweep(SoftSweep* dst);
    StreamStatus status();
    int pointCount();
    void subscribe(NotificationCallback* subscriber);
    void unsubscribe(NotificationCallback* subscriber);
    int subscriberCount();
    // Forwards the protocol notification; errors and "Out of resources" reach every subscriber
    // as type 1. openStreams: the session's open software-stream count, read by the caller
    // before any buffer's lock.
    void notification(const SarnNotification& notification, int openStreams);

private:
    std::mutex lock_;
    StatusCallback* const forwarder_;
    ListenerList subscribers_;
    std::unique_ptr<SoftSweep> sweep_;
    StreamStatus state_ = STREAM_OPEN_NO_DATA;
    bool open_ = false;
};

}  // namespace kestor
