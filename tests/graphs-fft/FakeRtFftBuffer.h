#pragma once
// A real-time FFT buffer for the FFT plots' tests: the test sets its FFT type, the number of
// points the session's window holds, the newest sweep's values (a copy may hold fewer) and the
// history; it notes its closing. close() deletes it, as the session's buffers do. GUI thread
// only.
#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorSweeps.h>

#include <cstdint>
#include <vector>

namespace ffttest {

class FakeRtFftBuffer final : public RtFftPlotBuffer {
public:
    explicit FakeRtFftBuffer(int type, bool* closed = nullptr) : fftType(type), m_closed(closed) {}

    void close() override
    {
        if (m_closed != nullptr)
            *m_closed = true;
        delete this;
    }
    kestor::StreamStatus status() override { return kestor::STREAM_DATA_AVAILABLE; }
    int size() override { return static_cast<int>(history.size()); }
    void disable() override {}

    int cpyLastSweep(Sweep* destination) override
    {
        if (newest.empty())
            return 0;
        return Copy(newest, time, *destination);
    }
    int cpySweeps(FftSweepCache* destination) override
    {
        int k = 0;
        for (; k < destination->getCount() && static_cast<std::size_t>(k) < history.size(); ++k)
            Copy(history[static_cast<std::size_t>(k)], historyTime + static_cast<std::uint32_t>(k), *destination->getSweep(k));
        return k;
    }
    int getNumPoints() override { return numPoints; }
    int getSweepCount() override { return static_cast<int>(history.size()); }
    int getCacheShape() override { return (numPoints << 16) | getSweepCount(); }
    int getFftType() override { return fftType; }

    int fftType;
    int numPoints = 0;
    // The newest sweep (empty: none yet) and its time stamp.
    std::vector<float> newest;
    std::uint32_t time = 0;
    // Oldest first; sweep k has the time historyTime + k.
    std::vector<std::vector<float>> history;
    std::uint32_t historyTime = 0;

private:
    static int Copy(const std::vector<float>& values, std::uint32_t stamp, Sweep& destination)
    {
        unsigned k = 0;
        for (; k < values.size() && k < destination.getCount(); ++k)
            destination.setPoint(k, values[k]);
        destination.setTimeStamp(stamp);
        return static_cast<int>(k);
    }

    bool* m_closed;
};

}  // namespace ffttest
