#pragma once
// Software sweep buffers for console tests (power vs frequency, power vs time): the sweep and
// the description they hand out are set by the test; they count resumes and their closing, and
// ask the owner's flag to note their deletion (close deletes them, as the session's buffers
// do). GUI-thread use only.
#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorSweeps.h>

#include <cstdint>
#include <vector>

namespace testcommon {

template <class Buffer, class Params>
class FakeSweepBuffer : public Buffer {
public:
    // closed: set when close() ends the buffer; may be null.
    explicit FakeSweepBuffer(bool* closed = nullptr) : m_closed(closed) {}

    void close() override
    {
        if (m_closed != nullptr)
            *m_closed = true;
        delete this;
    }
    kestor::StreamStatus status() override { return points.empty() ? kestor::STREAM_OPEN_NO_DATA : kestor::STREAM_DATA_AVAILABLE; }
    int size() override { return sizeAnswer >= 0 ? sizeAnswer : static_cast<int>(points.size()); }
    void disable() override {}
    void resumeStream() override { ++resumes; }
    const Params* getStreamParams() override { return hasDescription ? &description : nullptr; }
    int cpySweep(SoftSweep* destination) override
    {
        if (!destination->setSize(static_cast<unsigned>(points.size())))
            return 0;
        for (unsigned i = 0; i < points.size(); ++i)
            destination->setPoint(i, points[i]);
        destination->setTimeStamp(timeStamp);
        return static_cast<int>(points.size());
    }

    std::vector<float> points;
    // What size() answers; -1 for the points' count (a newer sweep may differ from it).
    int sizeAnswer = -1;
    std::uint32_t timeStamp = 0;
    bool hasDescription = true;
    Params description;
    int resumes = 0;

private:
    bool* m_closed;
};

using FakeSwPlotBuffer = FakeSweepBuffer<SwPlotBuffer, SwPvfStreamParams>;
using FakeSwPvtPlotBuffer = FakeSweepBuffer<SwPvtPlotBuffer, SwPvtStreamParams>;

}  // namespace testcommon
