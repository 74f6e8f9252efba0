#pragma once
// What the PvF and PvT implementations share: the stream handle, the sweep state and the
// session links under one recursive lock (notify and disable re-enter it through the state),
// and the close rule of session/StreamHandle.h. Lock order: this lock, then the state's.

#include "session/StreamHandle.h"
#include "sweeps/SweepSessionLinks.h"
#include "sweeps/SweepStreamState.h"

#include <Kestor/KestorSweeps.h>
#include <Sarn/Sarn.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace kestor {

class SweepStreamCore {
public:
    using Lock = std::recursive_mutex;

    SweepStreamCore(StatusCallback* forwarder, SweepSessionLinks* links);
    ~SweepStreamCore();  // closes a stream still held
    SweepStreamCore(const SweepStreamCore&) = delete;
    SweepStreamCore& operator=(const SweepStreamCore&) = delete;

    Lock& lock() { return lock_; }

    // Opens the request's stream on the band; false (and no state) when that fails. initial:
    // subscribed before the stream opens (null for none); unsubscribed again on failure.
    bool open(::MonitoredBand* band, SarnStreamRequest* request, NotificationCallback* initial);
    // Logs resumed or failedText at level 3 or 1.
    void resume(const char* resumedText, const char* failedText);
    // The session's clock, read before any lock; the wall clock without a session.
    time32 currentTime();
    // With lock() held: a sweep for the state, if there is one.
    void update(time32 now, const std::vector<float>& points, unsigned count);
    void notify(const SarnNotification* notification);
    // Drops the state and closes the stream; returns once no delivery is in flight.
    void disable();
    SweepSessionLinks* forgetLinks() { return links_.exchange(nullptr); }

    int cpySweep(SoftSweep* dst);
    StreamStatus status();
    int size();
    void subscribe(NotificationCallback* subscriber);
    void unsubscribe(NotificationCallback* subscriber);
    int subscriberCount();

private:
    Lock lock_;
    StreamHandle stream_;
    std::unique_ptr<SweepStreamState> state_;
    std::atomic<SweepSessionLinks*> links_;
};

// A PvF or PvT message whose points vector is shorter than its count: logged, true.
bool sweepMessageTooShort(const char* stream, std::uint32_t count, std::size_t points);

}  // namespace kestor
