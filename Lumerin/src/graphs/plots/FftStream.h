#pragma once
// The real-time FFT and FFT duty-cycle windows' streams without their widgets: the FFT type a
// trace type opens, the request of a trace's buffer, and what each sweep the buffer delivers
// becomes: a new sweep of the buffer's type holding the points it copied, held at the maximum
// since the trace started (max hold) or over the last five sweeps (type 5). The window keeps one
// FftStreams and each trace's FftTrace in its trace slot; it creates the callbacks and refreshes
// its chart. The trace states are the power-vs-frequency plot's (PvfStream.h).

#include "window/TraceDataSource.h"

#include <Kestor/KestorSweeps.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

class CGraphSettings;
class Kestor;
class NotificationCallback;
class RtFftPlotBuffer;

namespace fft {

// The session's FFT types.
inline constexpr int kPower = 0;
inline constexpr int kDutyCycle = 1;
inline constexpr int kSecondPower = 2;
inline constexpr int kHdPower = 3;
inline constexpr int kHdSecondPower = 4;

// Trace types of the real-time FFT (0-2) and of the duty cycle (3-5).
inline constexpr std::int16_t kCurrent = 0;
inline constexpr std::int16_t kAverage = 1;
inline constexpr std::int16_t kMaximumHold = 2;
inline constexpr std::int16_t kDutyCurrent = 3;
inline constexpr std::int16_t kDutyMaximumHold = 4;
inline constexpr std::int16_t kDutyMaximumOfFive = 5;

// Raw copies behind a type-5 trace: the newest sweep's and the four before.
inline constexpr std::size_t kMaximumCopies = 5;

// The FFT type a trace type opens: 0 and 1-2 the power types (their HD forms 3 and 4 with
// `highDefinition`), 3-5 the duty cycle; any other type 0.
int FftTypeOfTrace(std::int16_t traceType, bool highDefinition);
// The spectrogram's: 0 and 1 the power types (HD 3 and 4), 2 the duty cycle; any other 1.
int SpectrogramFftType(std::int16_t traceType, bool highDefinition);
// Trace types 2 and 4.
bool IsMaximumHold(std::int16_t traceType);

// A new sweep of the type with n points: the high-definition store for types 3 and 4.
std::unique_ptr<FftSweep> NewSweep(int fftType, unsigned n);

// A sweep with the number of its points that hold data: a copy from a buffer may fill fewer
// points than the sweep has, and only those are drawn, held and read.
struct HeldSweep {
    std::unique_ptr<FftSweep> sweep;
    unsigned points = 0;

    // A new sweep of the same type and count with the bytes and header copied.
    HeldSweep Copy() const;
    float Point(unsigned i) const { return sweep->getPoint(i); }
};

// A trace's drawn sweep and, for type 5, the raw copies of the last five sweeps (newest
// first); freed together.
class FftTrace final : public TraceDataSource {
public:
    explicit FftTrace(HeldSweep drawn) : m_drawn(std::move(drawn)) {}

    const HeldSweep& Drawn() const { return m_drawn; }
    const std::deque<HeldSweep>& Copies() const { return m_copies; }
    std::deque<HeldSweep>& Copies() { return m_copies; }

    std::size_t pointCount() const override { return m_drawn.points; }
    double valueAt(std::size_t i) const override { return m_drawn.Point(static_cast<unsigned>(i)); }

private:
    HeldSweep m_drawn;
    std::deque<HeldSweep> m_copies;
};

// The trace type's processing of a fresh sweep against the trace's last one (null for none):
// max hold over the points both hold; type 5 takes the last sweep's copies, adds its own raw
// copy in front, keeps five and draws the point-wise maximum of them. A NaN never replaces.
std::unique_ptr<FftTrace> ProcessSweep(std::int16_t traceType, HeldSweep fresh, FftTrace* last);

// The buffer request of a trace: the band's session id, start - RBW/2 and stop + RBW/2 in Hz,
// and the FFT type.
struct Request {
    std::int32_t bandRuntimeId = 0;
    std::int64_t startHz = 0;
    std::int64_t stopHz = 0;
    int fftType = 0;
};
Request RequestOf(const CGraphSettings& settings, std::int32_t bandRuntimeId, int fftType);
// The settings take the resolution of their band's FFT bins (the session's, when it monitors
// the band); a band the manager does not know leaves it.
void TakeBandResolution(CGraphSettings& settings);

// The trace buffers of one window: opened and closed through the session, read on the GUI
// thread after each data message.
class FftStreams {
public:
    static constexpr int kTraces = 4;

    FftStreams() = default;
    ~FftStreams();
    FftStreams(const FftStreams&) = delete;
    FftStreams& operator=(const FftStreams&) = delete;

    // Opens the trace's stream (closing the one it has): 9 when the session gave a buffer, else
    // 2 in play-back and 3 otherwise.
    int Open(int trace, const Request& request, Kestor* session, NotificationCallback* callback, bool playback);
    bool Close(int trace);
    bool HasBuffer(int trace) const;
    bool AnyBuffer() const;
    // Null for none.
    RtFftPlotBuffer* Buffer(int trace) const;

    struct Data {
        int traceState = 0;
        // The trace's new data; null when the message brought none (the last stays).
        std::unique_ptr<FftTrace> trace{};
    };
    // The trace's data message: 3 without a buffer, 9 while it has no sweep, else 1 with the
    // processed sweep (the last trace's copies move into it).
    Data OnStreamData(int trace, std::int16_t traceType, FftTrace* last);

private:
    std::array<RtFftPlotBuffer*, kTraces> m_buffers{};
};

// The newest sweep of a buffer as the buffer copies it: a new sweep of its FFT type and point
// count with the points copied (none: points 0).
HeldSweep CopyLastSweep(RtFftPlotBuffer& buffer);

}  // namespace fft
