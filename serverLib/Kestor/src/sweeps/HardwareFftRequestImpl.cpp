/*
 * Turns the FFT messages of one band into cached sweeps and copies them out to readers.
 * writeStreamMsg builds a sweep, links it into the cache under the lock and tells the listeners,
 * while the copy methods take shared pointers under the same lock and read the points after it. A
 * failed open, an ending notification and closeStream all lead to markClosed, after which messages
 * are dropped and the counts read 0. Saving writes the newest sweep alone; restoring replaces the
 * whole cache.
 */
#include "sweeps/HardwareFftRequestImpl.h"
#include "streams/StreamEnd.h"

#include "events/StateReader.h"
#include "support/KestorLog.h"
#include "support/StatusCallback.h"
#include "sweeps/FftTypes.h"

#include <Sarn/DiskIOTransfer.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace kestor {

namespace {

constexpr const char* STREAM_NAME = "HardwareFftRequestImpl";
// Time stamp and byte count: the least a saved sweep takes.
constexpr std::uint64_t MIN_SAVED_SWEEP_BYTES = 8;

}  // namespace

HardwareFftRequestImpl::HardwareFftRequestImpl(int bandId, ::MonitoredBand* band, StatusCallback* forwarder,
                                               int fftType)
    : bandId_(bandId),
      band_(band),
      leftKHz_(band != nullptr ? band->getLeftBandEdgeKHz() : 0),
      rightKHz_(band != nullptr ? band->getRightBandEdgeKHz() : 0),
      fftType_(fftType),
      forwarder_(forwarder),
      cache_(std::make_unique<BoundedSweepCache>(fftType)) {
    // Set before createStream, which is handed this request and may use its fields at once.
    subType = kestorToSarnStatType(fftType);
    // Called without the lock, because deliveries that arrive while the stream opens need it.
    SarnStream* stream = band != nullptr ? band->createStream(this) : nullptr;
    std::lock_guard guard(lock_);
    // A stream the sensor ended while it opened is still ours to close.
    stream_.open(stream);
    if (stream == nullptr)
        markClosed();
}

HardwareFftRequestImpl::~HardwareFftRequestImpl() = default;

// The parts stay apart only while the request type and -bandId fit in 8 bits each. Band -3 adds
// 0x300, and a sub-type value of 2 adds 0x20000.
std::uint32_t HardwareFftRequestImpl::streamKey() {
    return static_cast<std::uint32_t>(requestType()) | (static_cast<std::uint32_t>(-bandId_) << 8) |
           (static_cast<std::uint32_t>(subType) << 16);
}

// Gives null for a message that must be dropped. It reads no member but the constant fftType_, so
// it can run without the lock.
std::unique_ptr<FftSweep> HardwareFftRequestImpl::sweepOf(StreamMsg* message) const {
    std::unique_ptr<FftSweep> sweep;
    std::size_t bytes = 0;
    const std::vector<std::uint8_t>* data = nullptr;
    if (isHighDefinitionFftType(fftType_)) {
        auto* hd = dynamic_cast<HwFftHDData*>(message);
        if (hd == nullptr) {
            kestorLog(LOG_LEVEL_ERROR, "HardwareFftRequestImpl::writeStreamMsg: not a high-definition FFT message.");
            return nullptr;
        }
        sweep = std::make_unique<FftHDSweep>(fftType_, hd->count);
        bytes = hd->getSize();
        data = &hd->data;
    } else {
        auto* fft = dynamic_cast<HwFftData*>(message);
        // A high-definition message is refused here even if it also casts to HwFftData, since its
        // points are packed differently.
        if (fft == nullptr || dynamic_cast<HwFftHDData*>(message) != nullptr) {
            kestorLog(LOG_LEVEL_ERROR, "HardwareFftRequestImpl::writeStreamMsg: not an FFT message of its type.");
            return nullptr;
        }
        sweep = std::make_unique<FftSweep>(fftType_, fft->pointCount());
        bytes = fft->pointCount();
        data = &fft->data;
    }
    // The announced size is checked against the data received, because the memcpy below reads that
    // many bytes.
    if (data->size() < bytes) {
        kestorLog(LOG_LEVEL_ERROR, "HardwareFftRequestImpl::writeStreamMsg: %zu bytes hold no %u points; dropped.",
                  data->size(), sweep->getCount());
        return nullptr;
    }
    // A sweep that did not get its full buffer reports another size; copying into it would write
    // past its end.
    if (sweep->byteCount() != bytes) {
        kestorLog(LOG_LEVEL_ERROR, "HardwareFftRequestImpl::writeStreamMsg: no memory for %zu bytes; dropped.", bytes);
        return nullptr;
    }
    if (bytes > 0)
        std::memcpy(sweep->bytes(), data->data(), bytes);
    sweep->setTimeStamp(static_cast<std::uint32_t>(message->timestamp));
    return sweep;
}

// Returns true on every path, so a dropped message looks no different to the caller; only lock
// failures add to dropped_.
bool HardwareFftRequestImpl::writeStreamMsg(StreamMsg* message) {
    if (message == nullptr)
        return true;
    // Built before the lock: the delivery thread holds it only to link the sweep in.
    std::unique_ptr<FftSweep> sweep = sweepOf(message);
    // This first try and up to 24 more in the loop make the 25 of LOCK_TRIES.
    std::unique_lock guard(lock_, std::try_to_lock);
    for (int tries = 1; !guard.owns_lock() && tries < LOCK_TRIES; ++tries) {
        std::this_thread::yield();
        guard.try_lock();
    }
    if (!guard.owns_lock()) {
        dropped_.fetch_add(1);
        kestorLog(LOG_LEVEL_ERROR, "HardwareFftRequestImpl::writeStreamMsg: Deadlock detected.");
        return true;
    }
    // Messages may arrive while createStream still runs: the request is open from the start.
    if (sweep == nullptr || state_ == STREAM_NOT_OPEN || cache_ == nullptr)
        return true;
    // The pointer is kept before the move because the listeners get it as a number. They run with
    // the lock held, so no other thread can push the sweep out of the cache meanwhile; the
    // recursive mutex lets them read from this request.
    const FftSweep* added = sweep.get();
    cache_->add(std::move(sweep));
    notifyListeners(listeners_, reinterpret_cast<std::uintptr_t>(added), reinterpret_cast<std::uintptr_t>(message));
    return true;
}

void HardwareFftRequestImpl::notify(const SarnNotification* notification) {
    if (notification == nullptr)
        return;
    SarnStream* ended = nullptr;
    {
        std::lock_guard guard(lock_);
        // Forwarding comes before markClosed: afterwards the state would hold back the very
        // notification that ended the stream.
        if (forwarder_ != nullptr && state_ != STREAM_NOT_OPEN)
            forwarder_->forward(*notification);
        if (endsStream(notification->code)) {
            ended = stream_.take();
            markClosed();
        }
    }
    // Inside our own delivery the close does not wait for it.
    StreamHandle::close(ended);
}

// Sweeps already handed out outlive the cache, since readers share their ownership.
void HardwareFftRequestImpl::markClosed() {
    state_ = STREAM_NOT_OPEN;
    listeners_.clear();
    cache_.reset();
}

void HardwareFftRequestImpl::closeStream() {
    SarnStream* stream = nullptr;
    {
        std::lock_guard guard(lock_);
        stream = stream_.take();
        markClosed();
    }
    // Closed after the lock is released: the close waits for a delivery in flight, and a notify
    // running there may itself be waiting for this lock.
    StreamHandle::close(stream);
}

void HardwareFftRequestImpl::addListener(NotificationCallback* listener) {
    std::lock_guard guard(lock_);
    listeners_.addBack(listener);
}

void HardwareFftRequestImpl::removeListener(NotificationCallback* listener) {
    std::lock_guard guard(lock_);
    listeners_.remove(listener);
}

// The open states are worked out anew from the cache on each call, while STREAM_NOT_OPEN is final:
// nothing sets the state back from it.
StreamStatus HardwareFftRequestImpl::status() {
    std::lock_guard guard(lock_);
    if (cache_ == nullptr)
        state_ = STREAM_NOT_OPEN;
    else if (state_ != STREAM_NOT_OPEN)
        state_ = cache_->getCount() == 0 ? STREAM_OPEN_NO_DATA : STREAM_DATA_AVAILABLE;
    return state_;
}

int HardwareFftRequestImpl::getNumPoints() {
    std::lock_guard guard(lock_);
    // The lock is needed even for this query, as the cache may store the point count it learns
    // here.
    return cache_ != nullptr ? cache_->getPointCount() : 0;
}

int HardwareFftRequestImpl::getSweepCount() {
    std::lock_guard guard(lock_);
    return cache_ != nullptr ? cache_->getCount() : 0;
}

int HardwareFftRequestImpl::getCacheShape() {
    std::lock_guard guard(lock_);
    return cache_ != nullptr ? cache_->getCacheShape() : 0;
}

std::shared_ptr<const FftSweep> HardwareFftRequestImpl::takeNewest() {
    std::lock_guard guard(lock_);
    return cache_ != nullptr ? cache_->newest() : nullptr;
}

std::vector<std::shared_ptr<const FftSweep>> HardwareFftRequestImpl::takeOldest(std::size_t count) {
    std::vector<std::shared_ptr<const FftSweep>> sweeps;
    // Memory is reserved before locking, to keep the lock short for the delivery thread, and
    // capped at 1000 so that a huge count does not ask for a huge block.
    sweeps.reserve(std::min<std::size_t>(count, BoundedSweepCache::SWEEP_LIMIT));
    std::lock_guard guard(lock_);
    if (cache_ != nullptr)
        cache_->oldest(count, sweeps);
    return sweeps;
}

// With first 2, last 9, 8 points in src and 4 in dst, end is min(10, 8, 6) = 6: points 2 to 5 land
// in dst at 0 to 3 and the result is 4.
int HardwareFftRequestImpl::copyWindow(const Sweep& src, Sweep& dst, int first, int last) {
    if (first < 0)
        first = 0;
    // Computed in 64 bits, because last + 1 would overflow an int when last is the largest int.
    const std::int64_t end = std::min({static_cast<std::int64_t>(last) + 1, static_cast<std::int64_t>(src.getCount()),
                                       static_cast<std::int64_t>(first) + dst.getCount()});
    int k = 0;
    for (std::int64_t j = first; j < end; ++j)
        dst.setPoint(static_cast<unsigned>(k++), src.getPoint(static_cast<unsigned>(j)));
    // The time stamp is set even when the window holds no point and the result is 0.
    dst.setTimeStamp(src.getTimeStamp());
    return k;
}

int HardwareFftRequestImpl::cpyLastSweep(Sweep* dst, int first, int last) {
    if (dst == nullptr)
        return 0;
    // The shared pointer keeps the sweep alive during the copy, even if the cache drops it.
    // Without a sweep, dst stays untouched.
    const std::shared_ptr<const FftSweep> newest = takeNewest();
    return newest != nullptr ? copyWindow(*newest, *dst, first, last) : 0;
}

int HardwareFftRequestImpl::cpySweeps(FftSweepCache* dst, int first, int last) {
    // A count of zero or less ends here; a negative one would turn into a huge size_t below.
    if (dst == nullptr || dst->getCount() <= 0)
        return 0;
    const std::vector<std::shared_ptr<const FftSweep>> sweeps = takeOldest(static_cast<std::size_t>(dst->getCount()));
    int i = 0;
    // takeOldest gives no more sweeps than dst holds, so i stays a valid index. If the cache has 2
    // and dst 5, the last 3 of dst keep their content.
    for (const std::shared_ptr<const FftSweep>& sweep : sweeps)
        copyWindow(*sweep, *dst->getSweep(i++), first, last);
    return i;
}

void HardwareFftRequestImpl::save(std::FILE* file) {
    const std::shared_ptr<const FftSweep> newest = takeNewest();
    sarn::DiskIOTransfer t(sarn::fileWrite, file, STREAM_NAME);
    // This flag stands where restoreState reads its sweep count, so a saved sweep comes back as a
    // list of one and 0 as an empty list.
    std::uint32_t present = newest != nullptr ? 1 : 0;
    t.u32(present);
    if (newest == nullptr)
        return;
    std::uint32_t time = newest->getTimeStamp();
    auto bytes = static_cast<std::uint32_t>(newest->byteCount());
    t.u32(time);
    t.u32(bytes);
    // The sweep is shared and never changes; the transfer only reads it when writing.
    t.bytes(const_cast<std::uint8_t*>(newest->bytes()), bytes);
}

void HardwareFftRequestImpl::restore(std::FILE* file, std::uint16_t major, std::uint16_t minor) {
    restoreState(file, major, minor);
}

bool HardwareFftRequestImpl::restoreState(std::FILE* file, std::uint16_t major, std::uint16_t minor) {
    // Sweeps are gathered in a cache of their own, without the lock, so slow file reads do not
    // make the delivery thread drop messages.
    auto restored = std::make_unique<BoundedSweepCache>(fftType_);
    StateReader reader(file, major, minor, STREAM_NAME);
    std::uint32_t count = 0;
    reader.count(count, MIN_SAVED_SWEEP_BYTES, "sweeps");
    std::vector<std::uint8_t> data;
    for (std::uint32_t i = 0; i < count && !reader.failed(); ++i) {
        std::uint32_t time = 0;
        std::uint32_t bytes = 0;
        if (!reader.u32(time, "sweep time") || !reader.count(bytes, 1, "point bytes"))
            break;
        data.resize(bytes);
        sarn::DiskIOTransfer t(sarn::fileRead, file, STREAM_NAME);
        if (bytes > 0)
            t.bytes(data.data(), bytes);
        if (!t.ok()) {
            reader.fail("points");
            break;
        }
        // High-definition data packs two points into three bytes, so 300 bytes make 200 points;
        // otherwise each byte is one point.
        std::unique_ptr<FftSweep> sweep = isHighDefinitionFftType(fftType_)
                                              ? std::make_unique<FftHDSweep>(fftType_, 2 * bytes / 3)
                                              : std::make_unique<FftSweep>(fftType_, bytes);
        // Bounded by both buffers, since the rounded point count can give a sweep whose size
        // differs from the bytes read.
        const std::size_t kept = std::min<std::size_t>(sweep->byteCount(), bytes);
        if (kept > 0)
            std::memcpy(sweep->bytes(), data.data(), kept);
        sweep->setTimeStamp(time);
        restored->add(std::move(sweep));
    }
    std::lock_guard guard(lock_);
    // A closed request keeps no cache: what was read is dropped.
    if (state_ != STREAM_NOT_OPEN)
        cache_ = std::move(restored);
    return !reader.failed();
}

}  // namespace kestor
