// The power-vs-frequency streams without a window: the request a trace makes, the stream states,
// the first sweep's description, each trace kind's processing and the trigger's outcome, against
// fake buffers of the fake session.
#include "SpectrumTestSupport.h"

#include "common/FakeSwPlotBuffer.h"
#include "plots/PvfStream.h"
#include "settings/PlotTrigger.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using spectrumtest::kMHz;
using testcommon::FakeSwPlotBuffer;
using ::testing::_;
using ::testing::Return;

// Copies a sweep into a vector, so that one comparison covers both its length and its values.
std::vector<float> PointsOf(const Sweep& sweep)
{
    std::vector<float> points;
    for (unsigned i = 0; i < sweep.getCount(); ++i)
        points.push_back(sweep.getPoint(i));
    return points;
}

// The sweep's length is fixed by its constructor; the loop then fills every point, and an empty
// vector gives a sweep of 0 points.
std::unique_ptr<SoftSweep> SweepOf(const std::vector<float>& points)
{
    auto sweep = std::make_unique<SoftSweep>(static_cast<unsigned>(points.size()));
    for (unsigned i = 0; i < points.size(); ++i)
        sweep->setPoint(i, points[i]);
    return sweep;
}

// Holds the streams under test and the flag its fake buffers report their closing to. The flag is
// declared before the streams and so outlives them, which lets a buffer closed during their
// destruction still write to it. It is not reset between buffers, so it tells only that one of
// them was closed.
class PvfStreamTest : public spectrumtest::SpectrumTest {
protected:
    // Opens trace 0 on a fake buffer that the test then feeds.
    FakeSwPlotBuffer& OpenOnFake(CPlotSettingsPvF& settings, int trace = 0)
    {
        // The buffer goes to the streams through the mocked session and is not deleted here. Tests
        // use the returned reference only until the trace is closed or opened again.
        auto* buffer = new FakeSwPlotBuffer(&closed);
        // Centre and point count differ from the settings' 2410 MHz and 151 points, so a test can
        // see whether the description was applied. Frequencies are in kHz here but in Hz in the
        // settings.
        buffer->description.centerKHz = 2437000;
        buffer->description.spanKHz = 20000;
        buffer->description.numPoints = 200;
        // Exactly one open is expected per call, so a stream that opened twice would fail the
        // test.
        EXPECT_CALL(bbc.session, openSwPlotBuffer(_, _)).WillOnce(Return(buffer));
        EXPECT_EQ(streams.Open(trace, pvf::StreamParams(settings, 0), &bbc.session, nullptr, false),
                  pvf::kStateStreamOpen);
        return *buffer;
    }

    bool closed = false;
    pvf::PvfStreams streams;
};

// The count is span / RBW held to 16..1024. 1.5 MHz at 10 kHz gives 150, while 100 kHz at 10 kHz
// gives 10 and is raised to 16. An RBW of 0 or less must answer 16 without a division by zero.
TEST_F(PvfStreamTest, PointCountIsClampedBeforeItIsNarrowed)
{
    struct Case {
        const char* text;
        bool autoCouple;
        std::int64_t span;
        std::int64_t rbw;
        std::uint32_t points;
    };
    const Case cases[] = {
        {"auto-coupled whatever the span", true, 20 * kMHz, 10'000, 151},
        {"20 MHz at 10 kHz: 2000 held to 1024", false, 20 * kMHz, 10'000, 1024},
        {"1.5 MHz at 10 kHz", false, 1'500'000, 10'000, 150},
        {"a span below 16 RBW", false, 100'000, 10'000, 16},
        {"RBW 0", false, 20 * kMHz, 0, 16},
        {"a negative RBW", false, 20 * kMHz, -10'000, 16},
        // 2^32 + 100 points would narrow to 100 before the clamp.
        {"beyond 32 bits", false, (std::int64_t{1} << 32) + 100, 1, 1024},
        {"a negative span", false, -20 * kMHz, 10'000, 16},
    };
    auto settings = WifiSettings();
    // One settings object serves all cases, so each case sets all three inputs and none leaks into
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        settings->SetAutoCouple(c.autoCouple);
        settings->SetFreqSpan(c.span);
        settings->SetRBW(c.rbw);
        EXPECT_EQ(pvf::StreamPointCount(*settings), c.points);
    }
}

TEST_F(PvfStreamTest, RequestCarriesTheSettingsAndTheTrigger)
{
    auto settings = WifiSettings();
    settings->SetRefLevel(-30);
    settings->SetTriggerValue(-60.0F);

    // A band the manager does not know must answer the no-id value, as a request made with another
    // band's id would show the wrong spectrum.
    std::int32_t runtimeId = 0;
    ASSERT_TRUE(MonitoredBand("2.4 GHz").GetRuntimeId(runtimeId));
    EXPECT_EQ(pvf::BandRuntimeId(*settings, bbc.Manager()), runtimeId);
    CPlotSettingsPvF unknown;
    unknown.SetBandId(BBCChannelizationID(QStringLiteral("12345678-1234-5678-9012-000000000000")));
    EXPECT_EQ(pvf::BandRuntimeId(unknown, bbc.Manager()), BBCManager::kNoRuntimeId)
        << "never another band's id";

    struct Case {
        std::uint32_t type;
        std::uint8_t on;
        std::uint8_t singleShot;
        float line;
    };
    // Type 7 is unknown: the request leaves the trigger off as in free run, yet the line stays at
    // the set level, because only free run hides it.
    for (const Case& c : {Case{PlotTrigger::kFreeRun, 0, 0, pvf::kHiddenTriggerLevel},
                          Case{PlotTrigger::kSingleShot, 1, 1, -60.0F}, Case{PlotTrigger::kContinuous, 1, 0, -60.0F},
                          Case{7, 0, 0, -60.0F}}) {
        SCOPED_TRACE(c.type);
        settings->SetTriggerType(c.type);
        const SwPvfStreamParams params = pvf::StreamParams(*settings, runtimeId);
        EXPECT_EQ(params.bandId, runtimeId);
        // The request is in kHz, the settings in Hz: 2,410,000,000 / 1000 = 2,410,000.
        EXPECT_EQ(params.centerKHz, 2'410'000);
        EXPECT_EQ(params.spanKHz, 20'000);
        EXPECT_EQ(params.numPoints, 151u);
        EXPECT_EQ(params.referenceAmplitude, -30);
        EXPECT_EQ(params.levelSelector, 0);
        EXPECT_EQ(params.optionFlag, 1);
        EXPECT_EQ(params.trigger.triggerOn, c.on);
        EXPECT_EQ(params.trigger.triggerKind, c.singleShot);
        // The level is sent for every type, even where the trigger is off.
        EXPECT_EQ(params.trigger.triggerValue, -60.0F);
        EXPECT_EQ(pvf::TriggerLineLevel(*settings), c.line);
    }
}

TEST_F(PvfStreamTest, OpenAnswersTheStateOfTheRequest)
{
    auto settings = WifiSettings();
    const SwPvfStreamParams params = pvf::StreamParams(*settings, 0);
    // The session refuses every open by default. The same refusal gives different states depending
    // on the last argument, which tells playback from live.
    ON_CALL(bbc.session, openSwPlotBuffer(_, _)).WillByDefault(Return(nullptr));
    EXPECT_EQ(streams.Open(1, params, &bbc.session, nullptr, false), pvf::kStateNoData);
    EXPECT_EQ(streams.Open(1, params, &bbc.session, nullptr, true), pvf::kStateRefusedInPlayback);
    EXPECT_EQ(streams.Open(1, params, nullptr, nullptr, false), pvf::kStateNoData) << "no session";
    EXPECT_FALSE(streams.AnyBuffer());
    EXPECT_EQ(streams.OnStreamData(1, *settings, nullptr).traceState, pvf::kStateShowing) << "no buffer";

    FakeSwPlotBuffer& buffer = OpenOnFake(*settings, 2);
    EXPECT_TRUE(streams.HasBuffer(2));
    buffer.points = {-80.0F};
    streams.ResumeAll();
    EXPECT_EQ(buffer.resumes, 1);
    // Opening again closes the trace's buffer first.
    EXPECT_CALL(bbc.session, openSwPlotBuffer(_, _)).WillOnce(Return(nullptr));
    // The expectation just set is the newest and is matched first. The one from OpenOnFake is used
    // up, and a second call reaching it would fail the test.
    EXPECT_EQ(streams.Open(2, params, &bbc.session, nullptr, false), pvf::kStateNoData);
    EXPECT_TRUE(closed);
    // The failed open left the trace without a buffer, so there is nothing to close.
    EXPECT_FALSE(streams.Close(2));
}

TEST_F(PvfStreamTest, FirstSweepTakesTheStreamsDescription)
{
    auto settings = WifiSettings();
    // Starts from stopped, so that the armed state checked below can only come from the first
    // sweep.
    settings->SetTriggerState(PlotTrigger::kStopped);
    FakeSwPlotBuffer& buffer = OpenOnFake(*settings);
    buffer.points = std::vector<float>(200, -90.0F);

    // The null last sweep marks the beginning. The description's 2,437,000 kHz becomes 2437 MHz in
    // the settings, and its 20 MHz over 200 points gives an RBW of 100 kHz.
    const pvf::StreamData first = streams.OnStreamData(0, *settings, nullptr);
    EXPECT_TRUE(first.descriptionApplied);
    EXPECT_EQ(first.traceState, pvf::kStateShowing);
    EXPECT_EQ(settings->GetCenterFreq(), 2437 * kMHz);
    EXPECT_EQ(settings->GetFreqSpan(), 20 * kMHz);
    EXPECT_EQ(settings->GetRBW(), 100'000) << "span / points";
    EXPECT_EQ(settings->GetTrace(0)->GetPointCount(), 200);
    EXPECT_EQ(settings->GetTriggerState(), PlotTrigger::kArmed);
    ASSERT_TRUE(first.sweep);
    EXPECT_EQ(first.sweep->getCount(), 200u);

    // Stands for a later change of the settings, which the second sweep must not overwrite with
    // the stream's 2437 MHz.
    settings->SetCenterFreq(2412 * kMHz);
    EXPECT_FALSE(streams.OnStreamData(0, *settings, first.sweep.get()).descriptionApplied);
    EXPECT_EQ(settings->GetCenterFreq(), 2412 * kMHz) << "only the first sweep's description";
}

TEST_F(PvfStreamTest, StreamsWithoutDataAnswerState3)
{
    auto settings = WifiSettings();
    settings->SetRBW(12'345);
    FakeSwPlotBuffer& buffer = OpenOnFake(*settings);

    // A missing description changes no settings and does not use up the first-sweep step: the next
    // call, which has one, still applies it.
    buffer.hasDescription = false;
    pvf::StreamData data = streams.OnStreamData(0, *settings, nullptr);
    EXPECT_EQ(data.traceState, pvf::kStateNoData) << "a buffer refused at the limit has no description";
    EXPECT_FALSE(data.sweep);
    EXPECT_EQ(settings->GetCenterFreq(), 2410 * kMHz);

    buffer.hasDescription = true;
    // With 0 points there is no span / points to work out, so the old RBW has to stay. The buffer
    // holds no points yet either, hence the empty sweep.
    buffer.description.numPoints = 0;
    data = streams.OnStreamData(0, *settings, nullptr);
    EXPECT_TRUE(data.descriptionApplied);
    EXPECT_EQ(settings->GetRBW(), 12'345) << "a description of 0 points keeps RBW";
    EXPECT_EQ(data.traceState, pvf::kStateNoData) << "an empty sweep";
    EXPECT_FALSE(data.sweep);

    // A newer sweep came between size() and the copy: the copy's count holds.
    buffer.sizeAnswer = 2;
    // size() answers 2 while four points are copied. Trusting the earlier answer would cut the
    // sweep in half.
    buffer.points = {-70.0F, -71.0F, -72.0F, -73.0F};
    data = streams.OnStreamData(0, *settings, nullptr);
    ASSERT_TRUE(data.sweep);
    EXPECT_EQ(PointsOf(*data.sweep), buffer.points);
}

TEST(PvfProcessing, EachKindAgainstTheLastSweep)
{
    struct Case {
        const char* text;
        std::int16_t kind;
        std::vector<float> last;
        std::vector<float> fresh;
        std::vector<float> shown;
    };
    // The weights add up to 2048/2048: the last sweep keeps about 77.9 % and the new one adds
    // about 22.1 %, so -50 followed by -100 gives about -61.06. Products and sum are exact in
    // float, which is why the results can be compared for equality.
    const float average = 1595.0F / 2048.0F * -50.0F + 453.0F / 2048.0F * -100.0F;
    // Each row gives the last sweep, the new one and the result. Points of 255, 260 and 300 count
    // as having no value: a new one leaves the last value in place, except in a live trace, and a
    // last one is ignored. The result always has the new sweep's length.
    const Case cases[] = {
        {"live", pvf::kLive, {-50, -60}, {-70, -40}, {-70, -40}},
        {"maximum hold keeps the higher", pvf::kMaximumHold, {-50, -60}, {-70, -40}, {-50, -40}},
        {"a longer sweep's tail unprocessed", pvf::kMaximumHold, {-50}, {-70, -90, -95}, {-50, -90, -95}},
        {"average", pvf::kAverage, {-50, -60}, {-100, -60}, {average, -60}},
        {"average tail", pvf::kAverage, {-50}, {-100, -30}, {average, -30}},
        {"a shorter sweep", pvf::kAverage, {-50, -60, -70}, {-100}, {average}},
        {"no value leaves the maximum", pvf::kMaximumHold, {-50, -60}, {255, 300}, {-50, -60}},
        {"no value leaves the average", pvf::kAverage, {-50}, {255}, {-50}},
        {"a live point without a value stays marked", pvf::kLive, {-50}, {255}, {255}},
        {"a last point without a value is not averaged", pvf::kAverage, {255}, {-80}, {-80}},
        {"nor held", pvf::kMaximumHold, {260}, {-80}, {-80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto last = SweepOf(c.last);
        const auto fresh = SweepOf(c.fresh);
        // The new sweep is changed in place and the last one is only read.
        pvf::ProcessSweep(c.kind, last.get(), *fresh);
        EXPECT_EQ(PointsOf(*fresh), c.shown);
    }
    const auto first = SweepOf({-70, -40});
    pvf::ProcessSweep(pvf::kMaximumHold, nullptr, *first);
    EXPECT_EQ(PointsOf(*first), (std::vector<float>{-70, -40})) << "the first sweep as received";
}

TEST_F(PvfStreamTest, MaximumHoldNeverFallsAndTheAverageConverges)
{
    auto settings = WifiSettings();
    settings->GetTrace(0)->SetTraceType(pvf::kMaximumHold);
    settings->GetTrace(1)->SetTraceType(pvf::kAverage);
    FakeSwPlotBuffer& hold = OpenOnFake(*settings, 0);
    FakeSwPlotBuffer& average = OpenOnFake(*settings, 1);

    std::unique_ptr<SoftSweep> held;
    std::unique_ptr<SoftSweep> averaged;
    // Without a last sweep the first one is taken as it is, which sets the average's start at
    // -100.
    average.points = {-100.0F};
    averaged = streams.OnStreamData(1, *settings, nullptr).sweep;
    // A fixed seed gives the same levels on every run, so a failure can be repeated.
    std::uint32_t seed = 7;
    for (int sweep = 0; sweep < 50; ++sweep) {
        hold.points.clear();
        for (int i = 0; i < 64; ++i) {
            // The unsigned product wraps, which is well defined. The shift binds before the mask,
            // so bits 16 to 21 give 0..63 and levels from -100 to -37.
            seed = seed * 1103515245u + 12345u;
            hold.points.push_back(-100.0F + static_cast<float>(seed >> 16 & 63));
        }
        // The previous result is passed back in as the last sweep, as the streams get it from the
        // caller. It must stay alive until the comparison is done, so it is replaced only
        // afterwards.
        pvf::StreamData data = streams.OnStreamData(0, *settings, held.get());
        ASSERT_TRUE(data.sweep);
        if (held) {
            for (unsigned i = 0; i < 64; ++i)
                ASSERT_GE(data.sweep->getPoint(i), held->getPoint(i)) << "sweep " << sweep << " point " << i;
        }
        held = std::move(data.sweep);

        // A step from -100 to -50: each sweep removes 453/2048 (22.1 %) of what remains.
        average.points = {-50.0F};
        // Read before the call, because its result replaces the sweep this value comes from.
        const float before = averaged->getPoint(0);
        averaged = streams.OnStreamData(1, *settings, averaged.get()).sweep;
        const float after = averaged->getPoint(0);
        // While the remaining difference is large enough for float steps to show the fraction.
        if (sweep < 10) {
            // In the first round -100 moves to about -88.94, and 11.06 of 50 is 0.2212.
            EXPECT_NEAR((after - before) / (-50.0F - before), 0.2212, 0.0001) << "sweep " << sweep;
        }
    }
    // After 50 sweeps the remaining difference is 50 * (1595/2048)^50, about 0.0002, well within
    // the tolerance.
    EXPECT_NEAR(averaged->getPoint(0), -50.0F, 0.01F);
}

TEST_F(PvfStreamTest, TriggerTypesGiveTheirStates)
{
    struct Case {
        std::uint32_t type;
        int state;
        bool held;
        bool time;
        std::uint32_t triggerState;
    };
    // Free run shows the sweep without a time. A single shot holds it and stays held, while
    // continuous takes the time but returns to the open, armed state to wait for the next sweep.
    const Case cases[] = {
        {PlotTrigger::kFreeRun, pvf::kStateShowing, false, false, PlotTrigger::kArmed},
        {PlotTrigger::kSingleShot, pvf::kStateSweepHeld, true, true, PlotTrigger::kHeld},
        {PlotTrigger::kContinuous, pvf::kStateStreamOpen, false, true, PlotTrigger::kArmed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto settings = WifiSettings();
        settings->SetTriggerType(c.type);
        FakeSwPlotBuffer& buffer = OpenOnFake(*settings);
        buffer.points = {-45.0F};
        buffer.timeStamp = 1'700'000'000;
        const pvf::StreamData data = streams.OnStreamData(0, *settings, nullptr);
        EXPECT_EQ(data.traceState, c.state);
        EXPECT_EQ(data.triggerHeld, c.held);
        EXPECT_EQ(data.sweepTime.has_value(), c.time);
        // Free run has no sweep time, so the optional may be read only for the other types.
        if (c.time) {
            EXPECT_EQ(*data.sweepTime, 1'700'000'000u);
        }
        EXPECT_EQ(settings->GetTriggerState(), c.triggerState);
        // Re-arming resumes the open stream.
        streams.ResumeAll();
        // Exactly one resume, so taking the sweep did not resume the stream by itself.
        EXPECT_EQ(buffer.resumes, 1);
        // Each round opens trace 0 again, so its buffer is closed here first; the answer is true
        // because there was one.
        EXPECT_TRUE(streams.Close(0));
    }
}

}  // namespace
