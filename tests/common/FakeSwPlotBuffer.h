#pragma once
// A power-vs-frequency buffer for console tests: the sweep and the description it hands out are
// set by the test; it counts resumes and its closing, and asks the owner's flag to note its
// deletion (close deletes it, as the session's buffers do). GUI-thread use only.
#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorSweeps.h>

#include <cstdint>
#include <vector>

namespace testcommon {

class FakeSwPlotBuffer : public SwPlotBuffer {
public:
    // closed: set when close() ends the buffer; may be null.
    explicit FakeSwPlotBuffer(bool* closed = nullptr) : m_closed(closed) {}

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
    const SwPvfStreamParams* getStreamParams() override { return hasDescription ? &description : nullptr; }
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
    SwPvfStreamParams description;
    int resumes = 0;

private:
    bool* m_closed;
};

}  // namespace testcommon
