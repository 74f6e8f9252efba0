/*
 * Opens one FFT stream and turns its buffer into rows, first the whole history in one go and then
 * the newest sweep for each notice. The primed flag and the time stamp of the last row decide
 * which of the two happens and whether a sweep is new; Open resets both, so a reopened stream
 * delivers its history again.
 */
#include "spectrogram/WaterfallStream.h"

#include <Kestor/Kestor.h>
#include <Kestor/KestorBuffers.h>

#include <algorithm>

namespace spectrogram {

int WaterfallStream::Open(const fft::Request& request, Kestor* session, NotificationCallback* callback,
                            bool playback)
{
    m_primed = false;
    m_lastRowTime.reset();
    return m_streams.Open(0, request, session, callback, playback);
}

bool WaterfallStream::Close()
{
    return m_streams.Close(0);
}

std::vector<SweepRow> WaterfallStream::History(RtFftPlotBuffer& buffer, int fftType, unsigned points)
{
    FftSweepCache cache(fftType, static_cast<int>(points));
    const int sweeps = buffer.getSweepCount();
    // The cache gets one fresh sweep for each sweep the buffer reports, before the copy is made.
    for (int k = 0; k < sweeps; ++k)
        cache.addSweep(fft::NewSweep(fftType, points));
    const int copied = buffer.cpySweeps(&cache);
    std::vector<SweepRow> rows;
    rows.reserve(static_cast<std::size_t>(std::max(copied, 0)));
    for (int k = 0; k < copied; ++k) {
        // A missing sweep is skipped, so there may be fewer rows than sweeps copied.
        if (const FftSweep* sweep = cache.getSweep(k))
            rows.push_back(RowOf(*sweep, points));
    }
    return rows;
}

WaterfallStream::Data WaterfallStream::OnStreamData()
{
    Data data;
    RtFftPlotBuffer* buffer = m_streams.Buffer(0);
    if (buffer == nullptr)
        return data;
    // Returning before the primed flag is set leaves the history to a later notice, when the
    // buffer has points.
    const int n = buffer->getNumPoints();
    if (n <= 0)
        return data;
    const int fftType = buffer->getFftType();
    const auto points = static_cast<unsigned>(n);
    if (!m_primed) {
        data.rows = History(*buffer, fftType, points);
        data.primed = true;
        // An empty history primes the stream too. The last time then stays unset, which compares
        // unequal to any time stamp, so the next sweep copied becomes a row.
        m_primed = true;
        if (!data.rows.empty())
            m_lastRowTime = data.rows.back().time;
        return data;
    }
    FftSweep sweep(fftType, points);
    const int copied = buffer->cpyLastSweep(&sweep);
    // Notices can lag the buffer: the newest sweep may already be a row (the history held it, or
    // the notice before copied it). One sweep is one row however many notices name it.
    if (copied > 0 && sweep.getTimeStamp() != m_lastRowTime) {
        m_lastRowTime = sweep.getTimeStamp();
        data.rows.push_back(RowOf(sweep, static_cast<unsigned>(copied)));
    }
    return data;
}

}  // namespace spectrogram
