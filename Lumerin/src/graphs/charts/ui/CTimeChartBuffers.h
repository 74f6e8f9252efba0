#pragma once
// A time chart's four session buffers of one kind (duty cycle or device statistics), one per
// trace, owned by the session and ended with close.

#include "charts/BufferClose.h"
#include "charts/ui/CTimeChartWnd.h"

#include <array>

template <class Stream>
class CTimeChartBuffers : public CTimeChartWnd {
public:
    // Null when trace n has no stream.
    Stream* Buffer(int n) const { return m_buffers[static_cast<std::size_t>(n)]; }

protected:
    using CTimeChartWnd::CTimeChartWnd;

    void CloseTraceBuffer(int n) override { channelcharts::CloseQuietly(m_buffers[static_cast<std::size_t>(n)]); }
    bool HasTraceBuffer(int n) const override { return Buffer(n) != nullptr; }
    // Keeps what the session handed out (null when it refused); true for a buffer.
    bool Keep(int n, Stream* buffer)
    {
        m_buffers[static_cast<std::size_t>(n)] = buffer;
        return buffer != nullptr;
    }

private:
    std::array<Stream*, timecharts::kTraces> m_buffers{};
};
