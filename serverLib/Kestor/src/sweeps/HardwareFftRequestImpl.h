#pragma once
// One hardware FFT stream of a monitored band: every message becomes a sweep in a cache of
// the newest 1000, and listeners hear of each on the delivery thread.
//
// One recursive mutex guards cache, state, stream handle and listeners (notify re-enters it
// through closeStream). The delivery thread tries it 25 times with a yield and drops the
// message when it cannot have it, so a copy must hold it only briefly: copies take the shared
// sweeps under the lock and read their points after releasing it. Streams close by the close
// rule of session/StreamHandle.h.

#include "session/StreamHandle.h"
#include "streams/ListenerList.h"
#include "streams/ServerStream.h"
#include "sweeps/BoundedSweepCache.h"

#include <Kestor/KestorSweeps.h>
#include <Kestor/KestorTypes.h>
#include <Sarn/Sarn.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kestor {

class StatusCallback;

class HardwareFftRequestImpl final : public HardwareFftRequest, public ServerStream {
public:
    static constexpr int LOCK_TRIES = 25;
    static constexpr std::uint16_t SAVE_MAJOR = 1;
    static constexpr std::uint16_t SAVE_MINOR = 18;

    // Opens the stream on the band at once; on failure the request stays closed (status 1).
    // band: borrowed, used only here and by band(). forwarder may be null.
    HardwareFftRequestImpl(int bandId, ::MonitoredBand* band, StatusCallback* forwarder, int fftType);
    ~HardwareFftRequestImpl() override;  // closes a stream still held
    HardwareFftRequestImpl(const HardwareFftRequestImpl&) = delete;
    HardwareFftRequestImpl& operator=(const HardwareFftRequestImpl&) = delete;

    // Delivery thread.
    bool writeStreamMsg(StreamMsg* message) override;
    void notify(const SarnNotification* notification) override;

    int requestType() override { return sarn::HW_FFT; }
    // requestType | (-bandId << 8) | (sub-type << 16)
    std::uint32_t streamKey() override;
    void save(std::FILE* file) override;
    void restore(std::FILE* file, std::uint16_t major, std::uint16_t minor) override;
    // restore that tells whether the whole section was read; what was read whole is kept.
    bool restoreState(std::FILE* file, std::uint16_t major, std::uint16_t minor);
    void addListener(NotificationCallback* listener) override;
    void removeListener(NotificationCallback* listener) override;

    StreamStatus status();
    int getNumPoints();
    int getSweepCount();
    int getCacheShape();
    // Points first..last of the newest sweep into dst from its point 0, never past either
    // sweep; the count copied.
    int cpyLastSweep(Sweep* dst, int first, int last);
    // Sweep i from the oldest of the cache into sweep i from the oldest of dst, as
    // cpyLastSweep does; the number of sweeps copied.
    int cpySweeps(FftSweepCache* dst, int first, int last);
    // What a copy holds the lock for: the newest sweep, or the oldest count sweeps.
    std::shared_ptr<const FftSweep> takeNewest();
    std::vector<std::shared_ptr<const FftSweep>> takeOldest(std::size_t count);
    // Any thread but a delivery to this request; returns once no delivery is in flight.
    void closeStream();

    int bandId() const { return bandId_; }
    ::MonitoredBand* band() const { return band_; }
    // The band's edges in kHz, kept from construction: the band may be gone before the request.
    unsigned leftEdgeKHz() const { return leftKHz_; }
    unsigned rightEdgeKHz() const { return rightKHz_; }
    int fftType() const { return fftType_; }
    // Messages dropped because the lock could not be had in time.
    std::uint64_t droppedCount() const { return dropped_.load(); }

    // Copies points first..end-1 of src into dst from 0, end bounded by last + 1, src and dst.
    static int copyWindow(const Sweep& src, Sweep& dst, int first, int last);

private:
    using Lock = std::recursive_mutex;

    // With the lock held: state 1, no listeners, no cache.
    void markClosed();
    std::unique_ptr<FftSweep> sweepOf(StreamMsg* message) const;

    Lock lock_;
    const int bandId_;
    ::MonitoredBand* const band_;
    const unsigned leftKHz_;
    const unsigned rightKHz_;
    const int fftType_;
    StatusCallback* const forwarder_;
    std::unique_ptr<BoundedSweepCache> cache_;
    StreamStatus state_ = STREAM_OPEN_NO_DATA;
    StreamHandle stream_;
    ListenerList listeners_;
    std::atomic<std::uint64_t> dropped_{0};
};

}  // namespace kestor
