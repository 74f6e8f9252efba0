#pragma once
// The spectrogram's one stream without its widgets: the buffer opened as the real-time FFT
// opens it, and the rows each data message brings. The first data after an open (once the
// buffer has points) primes the image from the session's history: a cache of as many sweeps as
// the session holds is filled oldest first and each becomes a row; every later message brings
// the newest sweep as one row, in whole dB (a plain sweep even for the high-definition types).

#include "plots/FftStream.h"
#include "spectrogram/WaterfallRows.h"

#include <cstdint>
#include <optional>
#include <vector>

class Kestor;
class NotificationCallback;
class RtFftPlotBuffer;

namespace spectrogram {

class WaterfallStream {
public:
    WaterfallStream() = default;
    WaterfallStream(const WaterfallStream&) = delete;
    WaterfallStream& operator=(const WaterfallStream&) = delete;

    // Opens the stream (closing the one open) unprimed: 9 with a buffer, else 2 in play-back and
    // 3 otherwise.
    int Open(const fft::Request& request, Kestor* session, NotificationCallback* callback, bool playback);
    bool Close();
    bool HasBuffer() const { return m_streams.HasBuffer(0); }
    bool IsPrimed() const { return m_primed; }

    struct Data {
        // Oldest first.
        std::vector<SweepRow> rows;
        // These rows are the session's history (the first data after the open).
        bool primed = false;
    };
    // Nothing without a buffer, or while it has no points yet.
    Data OnStreamData();

private:
    static std::vector<SweepRow> History(RtFftPlotBuffer& buffer, int fftType, unsigned points);

    // The one stream, as trace 0.
    fft::FftStreams m_streams;
    bool m_primed = false;
    std::optional<std::uint32_t> m_lastRowTime;  // of the newest row handed out
};

}  // namespace spectrogram
