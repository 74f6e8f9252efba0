/*
 * Maps a window in kHz to point indexes and passes reads on to the FFT request with them. The
 * indexes are computed at construction and again by getNumPoints while the window is empty. A
 * buffer opened before the first sweep therefore copies nothing until getNumPoints has been called
 * with data present. After disable the request is gone and reads give 0.
 */
#include "sweeps/RtFftPlotBufferImpl.h"

#include "support/KestorLog.h"
#include "sweeps/HardwareFftRequestImpl.h"

namespace kestor {

RtFftPlotBufferImpl::RtFftPlotBufferImpl(HardwareFftRequestImpl* request, std::int64_t startKHz, std::int64_t stopKHz,
                                         NotificationCallback* callback)
    : request_(request),
      callback_(callback),
      fftType_(request != nullptr ? request->fftType() : 0),
      startKHz_(startKHz),
      stopKHz_(stopKHz) {
    std::lock_guard guard(mutex_);
    if (request_ == nullptr)
        return;
    if (callback_ != nullptr)
        request_->addListener(callback_);
    computeWindow();
}

RtFftPlotBufferImpl::~RtFftPlotBufferImpl() = default;

// For a band of 1000 to 2000 kHz with 500 points, the window 1200 to 1600 gives first = 200 * 500
// / 1000 = 100 and last = 500 - 200 - 1 = 299.
RtFftPlotBufferImpl::Window RtFftPlotBufferImpl::windowFor(std::int64_t startKHz, std::int64_t stopKHz,
                                                           std::int64_t leftKHz, std::int64_t rightKHz, int points) {
    const std::int64_t width = rightKHz - leftKHz;
    // Beyond the band the scale stops at the band's edge, which also keeps x * points in range.
    const auto scale = [&](std::int64_t x) -> std::int64_t {
        if (x <= 0 || width <= 0)
            return 0;
        return x >= width ? points : x * points / width;
    };
    const auto first = static_cast<int>(scale(startKHz - leftKHz));
    // A window without width holds no point, even where both edges fall into one.
    if (stopKHz <= startKHz)
        return Window{first, first - 1};
    // Measuring from the right edge rounds outward, so a partly covered point counts: with 10
    // points over 1000 kHz, 150 to 250 kHz above the left edge gives points 1 to 2. A window
    // wholly beyond either edge comes out empty.
    return Window{first, static_cast<int>(points - scale(rightKHz - stopKHz) - 1)};
}

void RtFftPlotBufferImpl::computeWindow() {
    const Window window = windowFor(startKHz_, stopKHz_, request_->leftEdgeKHz(), request_->rightEdgeKHz(),
                                    request_->getNumPoints());
    first_ = window.first;
    last_ = window.last;
}

int RtFftPlotBufferImpl::cpyLastSweep(Sweep* destination) {
    std::lock_guard guard(mutex_);
    return request_ != nullptr ? request_->cpyLastSweep(destination, first_, last_) : 0;
}

int RtFftPlotBufferImpl::cpySweeps(FftSweepCache* destination) {
    std::lock_guard guard(mutex_);
    return request_ != nullptr ? request_->cpySweeps(destination, first_, last_) : 0;
}

int RtFftPlotBufferImpl::getNumPoints() {
    std::lock_guard guard(mutex_);
    int count = last_ - first_ + 1;
    // A window that has points is kept as it is; only an empty one is computed again.
    if (count <= 0 && request_ != nullptr) {
        computeWindow();
        count = last_ - first_ + 1;
    }
    return count > 0 ? count : 0;
}

int RtFftPlotBufferImpl::getSweepCount() {
    std::lock_guard guard(mutex_);
    return request_ != nullptr ? request_->getSweepCount() : 0;
}

int RtFftPlotBufferImpl::getCacheShape() {
    std::lock_guard guard(mutex_);
    return request_ != nullptr ? request_->getCacheShape() : 0;
}

int RtFftPlotBufferImpl::firstPoint() {
    std::lock_guard guard(mutex_);
    return first_;
}

int RtFftPlotBufferImpl::lastPoint() {
    std::lock_guard guard(mutex_);
    return last_;
}

void RtFftPlotBufferImpl::close() {
    kestorLog(LOG_LEVEL_INFO, "RtFftPlotBufferImpl::close");
    // Unsubscribes before the object deletes itself; the caller must not use the pointer
    // afterwards.
    disable();
    delete this;
}

StreamStatus RtFftPlotBufferImpl::status() {
    std::lock_guard guard(mutex_);
    return request_ != nullptr ? request_->status() : STREAM_NOT_OPEN;
}

int RtFftPlotBufferImpl::size() {
    std::lock_guard guard(mutex_);
    return request_ != nullptr ? request_->getSweepCount() : 0;
}

void RtFftPlotBufferImpl::disable() {
    std::lock_guard guard(mutex_);
    if (request_ != nullptr && callback_ != nullptr)
        request_->removeListener(callback_);
    // Taking the mutex waits for a copy in progress, and the null pointer keeps later calls away
    // from a request the session is about to free.
    request_ = nullptr;
}

}  // namespace kestor
