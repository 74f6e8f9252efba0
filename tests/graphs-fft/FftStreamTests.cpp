// The FFT plots' streams on fake buffers: the FFT type each trace type opens, a refused stream,
// a copy of fewer points than the window's, max hold against a shorter sweep, the five raw
// copies of a type-5 trace, and the ranges the duty-cycle axis and the spectrogram fit.
#include "FakeRtFftBuffer.h"

#include "common/FakeKestor.h"
#include "graphs-spectrum/SpectrumTestSupport.h"

#include "plots/FftScale.h"
#include "plots/FftStream.h"
#include "plots/PvfStream.h"
#include "settings/FftPlotSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using ::testing::_;
using ::testing::Return;

// Reads up to pointCount, which counts the delivered points and can be lower than the sweep's own
// getCount. The values are narrowed to float so that a whole trace can be compared exactly with a
// vector of float literals.
std::vector<float> PointsOf(const fft::FftTrace& trace)
{
    std::vector<float> points;
    for (std::size_t i = 0; i < trace.pointCount(); ++i)
        points.push_back(static_cast<float>(trace.valueAt(i)));
    return points;
}

// A capacity of 0 makes the sweep as long as the values. A larger one leaves points at the end
// that the held count leaves out. It must not be smaller than the number of values, because each
// of them is written with setPoint.
fft::HeldSweep Held(int type, const std::vector<float>& values, unsigned capacity = 0)
{
    fft::HeldSweep held{fft::NewSweep(type, capacity != 0 ? capacity : static_cast<unsigned>(values.size())),
                        static_cast<unsigned>(values.size())};
    for (unsigned i = 0; i < values.size(); ++i)
        held.sweep->setPoint(i, values[i]);
    return held;
}

TEST(FftTypes, TraceTypesOpenTheirFftTypes)
{
    struct Case {
        std::int16_t traceType;
        int plain;
        int highDefinition;
    };
    // Types 3 to 5 open FFT type 1 whether or not high definition is on. A trace type outside the
    // known ones, here 9, falls back to type 0 even with high definition on.
    const Case cases[] = {{0, 0, 3}, {1, 2, 4}, {2, 2, 4}, {3, 1, 1}, {4, 1, 1}, {5, 1, 1}, {9, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(fft::FftTypeOfTrace(c.traceType, false), c.plain) << c.traceType;
        EXPECT_EQ(fft::FftTypeOfTrace(c.traceType, true), c.highDefinition) << c.traceType;
    }
    EXPECT_EQ(fft::SpectrogramFftType(0, true), 3);
    // The spectrogram numbers its types on its own: its 1 opens FFT type 2, while 2 and the
    // unknown 7 both open type 1.
    EXPECT_EQ(fft::SpectrogramFftType(1, false), 2);
    EXPECT_EQ(fft::SpectrogramFftType(2, true), 1);
    EXPECT_EQ(fft::SpectrogramFftType(7, false), 1);
    EXPECT_NE(dynamic_cast<FftHDSweep*>(fft::NewSweep(4, 3).get()), nullptr);
    EXPECT_EQ(dynamic_cast<FftHDSweep*>(fft::NewSweep(2, 3).get()), nullptr);
}

TEST(FftProcessing, MaximumHoldComparesOnlyThePointsBothSweepsHold)
{
    auto last = fft::ProcessSweep(fft::kMaximumHold, Held(2, {-50, -60, -70, -80}), nullptr);
    // The result is as long as the new sweep: max(-50, -55) = -50 and max(-60, -40) = -40, and the
    // last two held points are dropped.
    auto held = fft::ProcessSweep(fft::kMaximumHold, Held(2, {-55, -40}), last.get());
    EXPECT_EQ(PointsOf(*held), (std::vector<float>{-50, -40}));
    // The hold is down to two points by now, so the third comes from the new sweep alone. The -70
    // held there earlier does not come back.
    held = fft::ProcessSweep(fft::kMaximumHold, Held(2, {-90, -90, -90}), held.get());
    EXPECT_EQ(PointsOf(*held), (std::vector<float>{-50, -40, -90})) << "the third point had nothing to hold";
    // The current trace takes every sweep as delivered.
    const auto current = fft::ProcessSweep(fft::kCurrent, Held(0, {-90, -90}), held.get());
    EXPECT_EQ(PointsOf(*current), (std::vector<float>{-90, -90}));
}

TEST(FftProcessing, TypeFiveKeepsFiveRawCopiesAndDrawsTheirMaximum)
{
    std::unique_ptr<fft::FftTrace> trace;
    // Sweep k peaks at bin k % 3 with 10 k per cent.
    for (int k = 1; k <= 7; ++k) {
        // The peaks of sweeps 1 to 7 land in bins 1, 2, 0, 1, 2, 0, 1. Each bin's newest peak is
        // also its highest, so the maximum alone would not show whether old sweeps are dropped;
        // the copy count and the oldest copy show that.
        std::vector<float> values{1.0F, 1.0F, 1.0F};
        values[static_cast<std::size_t>(k % 3)] = 10.0F * static_cast<float>(k);
        // The previous trace is passed as a bare pointer and stays alive during the call, since
        // the assignment frees it only after the new trace has been returned.
        trace = fft::ProcessSweep(fft::kDutyMaximumOfFive, Held(1, values), trace.get());
        EXPECT_EQ(trace->Copies().size(), std::min<std::size_t>(static_cast<std::size_t>(k), 5)) << k;
        if (k == 1)
            EXPECT_EQ(PointsOf(*trace), values) << "the first sweep as delivered";
    }
    // Sweeps 3..7: bin 0 held 60 (sweep 6), bin 1 70 (sweep 7), bin 2 50 (sweep 5).
    EXPECT_EQ(PointsOf(*trace), (std::vector<float>{60, 70, 50}));
    // The copies are raw: the newest copy holds sweep 7 alone.
    EXPECT_FLOAT_EQ(trace->Copies().front().Point(0), 1.0F);
    // The newest copy is at the front and the oldest at the back. Sweep 3 peaks in bin 0 (3 % 3)
    // with 30, so finding it there means that sweeps 1 and 2 have gone.
    EXPECT_FLOAT_EQ(trace->Copies().back().Point(0), 30.0F) << "sweep 3 is the oldest kept";
}

TEST(FftStreams, RefusedStreamsAndCopiesOfFewerPoints)
{
    ::testing::NiceMock<testcommon::FakeKestor> session;
    fft::FftStreams streams;
    // This catch-all must be set before the narrower expectation further down: gmock tries the
    // newest matching one first, so the exact request gets the buffer and other requests are
    // refused.
    EXPECT_CALL(session, openRtFftPlotBuffer(_, _, _, _, _)).WillRepeatedly(Return(nullptr));
    EXPECT_EQ(streams.Open(0, {}, &session, nullptr, false), pvf::kStateNoData);
    // The last argument tells a refusal in playback from one in live use; the same null buffer
    // gives a different state.
    EXPECT_EQ(streams.Open(0, {}, &session, nullptr, true), pvf::kStateRefusedInPlayback);
    EXPECT_EQ(streams.Open(0, {}, nullptr, nullptr, false), pvf::kStateNoData);
    // Slot 0 never got a buffer, so asking it for data reports no data instead of touching a
    // stream.
    EXPECT_EQ(streams.OnStreamData(0, fft::kCurrent, nullptr).traceState, pvf::kStateNoData);

    bool closed = false;
    // The flag lives outside the buffer, so the close can be checked without reading the buffer
    // after the streams have closed it.
    auto* buffer = new ffttest::FakeRtFftBuffer(3, &closed);
    buffer->numPoints = 6;
    const fft::Request request{7, 2'400'000'000, 2'420'000'000, 3};
    EXPECT_CALL(session, openRtFftPlotBuffer(7, 2'400'000'000, 2'420'000'000, 3, _)).WillOnce(Return(buffer));
    EXPECT_EQ(streams.Open(1, request, &session, nullptr, false), pvf::kStateStreamOpen);
    EXPECT_EQ(streams.OnStreamData(1, fft::kCurrent, nullptr).traceState, pvf::kStateStreamOpen) << "no sweep yet";
    // The copy fills 4 of the window's 6 points: only those are the trace's.
    buffer->newest = {-70.5F, -60.25F, -150.0F, 20.0625F};
    fft::FftStreams::Data data = streams.OnStreamData(1, fft::kCurrent, nullptr);
    EXPECT_EQ(data.traceState, pvf::kStateShowing);
    ASSERT_TRUE(data.trace);
    // The sweep is sized for the window's 6 points, so loops over a trace must stop at pointCount
    // and not at getCount.
    EXPECT_EQ(data.trace->Drawn().sweep->getCount(), 6u);
    EXPECT_EQ(PointsOf(*data.trace), (std::vector<float>{-70.5F, -60.25F, -150.0F, 20.0625F})) << "HD keeps 1/16 dB";
    fft::ValueRange range;
    // The range covers the four delivered points alone. It runs from -150 to 20.0625, and the two
    // unfilled points add nothing.
    range.Take(*data.trace);
    EXPECT_FLOAT_EQ(range.lo, -150.0F);
    EXPECT_FLOAT_EQ(range.hi, 20.0625F);
    EXPECT_TRUE(streams.Close(1));
    EXPECT_TRUE(closed);
    // Slot 0 never held a buffer and slot 1 has just closed its own, so none is left.
    EXPECT_FALSE(streams.AnyBuffer());
}

class FftRequest : public spectrumtest::SpectrumTest {};

TEST_F(FftRequest, WidensTheRangeByHalfABin)
{
    CPlotSettingsRTFFT settings;
    settings.SetCenterFreq(2'437'000'000);
    settings.SetFreqSpan(20'000'000);
    settings.SetRBW(156'250);
    const fft::Request request = fft::RequestOf(settings, 5, 4);
    EXPECT_EQ(request.bandRuntimeId, 5);
    // Centre 2437 MHz less half the 20 MHz span is 2427 MHz. Half of the 156,250 Hz bin, 78,125
    // Hz, is then taken off here and added at the stop.
    EXPECT_EQ(request.startHz, 2'427'000'000 - 78'125);
    EXPECT_EQ(request.stopHz, 2'447'000'000 + 78'125);
    EXPECT_EQ(request.fftType, 4);
}

fft::ValueRange RangeOf(float lo, float hi)
{
    fft::ValueRange range;
    range.Take(lo);
    range.Take(hi);
    return range;
}

TEST(FftScale, DutyCycleAxisFitsWholeTens)
{
    struct Case {
        std::optional<std::pair<float, float>> data;
        fft::WholeRange axis;
    };
    // The bottom goes down and the top goes up to a multiple of ten: 3.5 gives 0 and 47 gives 50.
    // At 100 the top cannot move up, so the bottom drops to 90. Without data the axis is 0 to 100.
    const Case cases[] = {
        {std::pair{3.5F, 47.0F}, {0, 50}},
        {std::pair{100.0F, 100.0F}, {90, 100}},
        {std::nullopt, {0, 100}},
        {std::pair{40.0F, 40.5F}, {40, 50}},  // less than 1 apart: the top moves up
        {std::pair{0.0F, 0.0F}, {0, 10}},
    };
    for (const Case& c : cases) {
        const fft::ValueRange range = c.data ? RangeOf(c.data->first, c.data->second) : fft::ValueRange{};
        EXPECT_EQ(fft::DutyCycleAxis(range), c.axis) << (c.data ? c.data->first : -1.0F);
    }
}

TEST(FftScale, ColourRangeRoundsHalfUpAndPartsEqualLimits)
{
    struct Case {
        float lo, hi;
        bool dutyCycle;
        fft::WholeRange fitted;
    };
    // Rounding is the floor of the value plus a half, so -100.5 becomes -100 while -100.6 becomes
    // -101. When both ends round to the same number the top moves up by one, or the bottom down by
    // one if the top is already at its limit.
    const Case cases[] = {
        {-80.0F, -80.0F, false, {-80, -79}},   // a constant history
        {100.0F, 100.0F, true, {99, 100}},     // the duty-cycle top stays at 100
        {6.0F, 6.0F, false, {5, 6}},           // the dBm top stays at 6
        {-100.6F, -40.4F, false, {-101, -40}},
        {-100.5F, -40.5F, false, {-100, -40}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fft::FitColourRange(RangeOf(c.lo, c.hi), c.dutyCycle), c.fitted) << c.lo << " " << c.hi;
    // An empty range yields no fit at all, so a caller has to check the result before using it.
    EXPECT_FALSE(fft::FitColourRange(fft::ValueRange{}, false));
    fft::ValueRange nan;
    nan.Take(std::numeric_limits<float>::quiet_NaN());
    // A NaN is skipped and leaves the range as empty as a new one, so it cannot spread into the
    // limits.
    EXPECT_TRUE(nan.IsEmpty());
    EXPECT_EQ(fft::WholeValue(-40.4), -40);
    EXPECT_EQ(fft::WholeValue(-100.6), -101);
    // Half up takes -0.5 to 0; rounding away from zero would give -1.
    EXPECT_EQ(fft::WholeValue(-0.5), 0);
}

}  // namespace
