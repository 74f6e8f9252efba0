#pragma once
// A frequency window on one hardware FFT request, handed to the console. It holds the
// request without owning it; the session disables every buffer before it frees the request.

#include <Kestor/KestorBuffers.h>

#include <cstdint>
#include <mutex>

namespace kestor {

class HardwareFftRequestImpl;

class RtFftPlotBufferImpl final : public RtFftPlotBuffer {
public:
    // Subscribes the callback to the request. startKHz and stopKHz: the window's edges as the
    // factory converted them.
    RtFftPlotBufferImpl(HardwareFftRequestImpl* request, std::int64_t startKHz, std::int64_t stopKHz,
                        NotificationCallback* callback);
    ~RtFftPlotBufferImpl() override;
    RtFftPlotBufferImpl(const RtFftPlotBufferImpl&) = delete;
    RtFftPlotBufferImpl& operator=(const RtFftPlotBufferImpl&) = delete;

    int cpyLastSweep(Sweep* destination) override;
    int cpySweeps(FftSweepCache* destination) override;
    // Never negative; while no sweep has come the window is recomputed on every call.
    int getNumPoints() override;
    int getSweepCount() override;
    int getCacheShape() override;
    int getFftType() override { return fftType_; }

    void close() override;
    StreamStatus status() override;
    int size() override;
    void disable() override;

    int firstPoint();
    int lastPoint();

    // Point indexes of the window for n points per sweep between the band's edges.
    struct Window {
        int first;
        int last;
    };
    static Window windowFor(std::int64_t startKHz, std::int64_t stopKHz, std::int64_t leftKHz, std::int64_t rightKHz,
                            int points);

private:
    void computeWindow();  // with mutex_ held and a request

    std::mutex mutex_;  // request pointer and window; never taken by the delivery thread
    HardwareFftRequestImpl* request_;
    NotificationCallback* callback_;
    const int fftType_;
    int first_ = 0;
    int last_ = -1;
    const std::int64_t startKHz_;
    const std::int64_t stopKHz_;
};

}  // namespace kestor
