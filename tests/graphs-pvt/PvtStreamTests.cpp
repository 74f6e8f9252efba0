// The power-vs-time stream without a window: the point count from the plot width, the request
// and the time window of each trigger type, the first sweep's description, the sweep on the time
// axis (hidden and clamped points), the trigger's outcome, the annotation's point and the export
// table, against fake buffers of the fake session.
#include "PvtTestSupport.h"

#include "common/FakeSwPlotBuffer.h"
#include "plots/PvtStream.h"
#include "settings/PlotTrigger.h"

#include <cstdint>
#include <vector>

namespace {

using pvttest::PointsOf;
using pvttest::SweepOf;
using spectrumtest::kMHz;
using testcommon::FakeSwPvtPlotBuffer;
using ::testing::_;
using ::testing::Return;

// Keeps one stream for the whole test. Tests that loop over cases must close it at the end of each
// pass, because the next pass opens it on a new fake buffer.
class PvtStreamTest : public pvttest::PvtTest {
protected:
    // Opens the stream on a fake buffer described as the sensor answers: centre 2450.1 MHz,
    // RBW 48 kHz, the requested sweep time and points.
    FakeSwPvtPlotBuffer& OpenOnFake(const CPlotSettingsPvT& settings, std::uint32_t points = 1000)
    {
        auto* buffer = new FakeSwPvtPlotBuffer(&closed);
        // The request is taken from the settings at this moment, so a test must set type, delay
        // and sweep time before it calls this helper. The description starts as a copy of it;
        // centre and RBW are then moved off the settings' 2450 MHz and 50 kHz, so a test can tell
        // the sensor's answer from the request.
        const SwPvtStreamParams request = pvt::StreamParams(settings, 0, points);
        buffer->description = request;
        buffer->description.centerKHz = 2450100;
        buffer->description.resolutionHz = 48'000;
        // Allows exactly one open. Later calls in a loop add a newer expectation, which gmock
        // tries first.
        EXPECT_CALL(bbc.session, openSwPvtPlotBuffer(_, _)).WillOnce(Return(buffer));
        EXPECT_EQ(stream.Open(request, &bbc.session, nullptr, false), pvf::kStateStreamOpen);
        return *buffer;
    }

    // Set by the fake buffer through the pointer it was given. It is declared before the stream
    // and so outlives it, since members are destroyed in reverse order.
    bool closed = false;
    pvt::PvtStream stream;
};

// The width is halved with the fraction cut off and then held to the limits: 20 gives 10 and is
// raised to 16, 301 gives 150, and 3000 gives 1500 and is lowered to 1024.
TEST_F(PvtStreamTest, OnePointPerTwoPixelsWithinSixteenTo1024)
{
    EXPECT_EQ(pvt::PointCountForWidth(0), 16u) << "a chart not laid out yet";
    EXPECT_EQ(pvt::PointCountForWidth(20), 16u);
    EXPECT_EQ(pvt::PointCountForWidth(301), 150u);
    EXPECT_EQ(pvt::PointCountForWidth(3000), 1024u);
}

TEST_F(PvtStreamTest, RequestAndTimeWindowFollowTheTriggerType)
{
    struct Case {
        const char* text;
        std::uint32_t type;
        std::int64_t sweepTime;
        std::int64_t delay;
        std::int64_t requestDelay;
        std::uint8_t triggerOn;
        std::uint8_t singleShot;
        std::int64_t windowStart;
        std::int64_t windowEnd;
    };
    // The requested delay is the set delay minus half the sweep time: 1000 - 2500 = -1500. A
    // triggered window runs from there to the delay plus the same half, 1000 + 2500 = 3500. Half
    // of 5001 is cut to 2500, so that window ends at 2500 and is one microsecond shorter than the
    // sweep. A free run requests -2500 as well but shows 0 to 5000. The unlisted type 7 requests
    // no trigger, yet its window is centred like a triggered one.
    const Case cases[] = {
        {"free run", PlotTrigger::kFreeRun, 5000, 0, -2500, 0, 0, 0, 5000},
        {"single shot, delayed", PlotTrigger::kSingleShot, 5000, 1000, -1500, 1, 1, -1500, 3500},
        {"continuous, odd sweep time truncates", PlotTrigger::kContinuous, 5001, 0, -2500, 1, 0, -2500, 2500},
        {"a type outside the list", 7, 5000, 0, -2500, 0, 0, -2500, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto settings = OvenSettings();
        settings->SetTriggerType(c.type);
        settings->SetSweepTime(c.sweepTime);
        settings->SetTriggerDelay(c.delay);
        settings->SetTriggerValue(-60.0F);
        const SwPvtStreamParams params = pvt::StreamParams(*settings, 7, 512);
        EXPECT_EQ(params.bandId, 7);
        // The settings hold the centre in Hz and the request carries kHz, so 2450 MHz arrives as
        // 2,450,000.
        EXPECT_EQ(params.centerKHz, 2'450'000);
        EXPECT_EQ(params.sweepUsecs, c.sweepTime);
        EXPECT_EQ(params.numPoints, 512);
        EXPECT_EQ(params.resolutionHz, 50'000) << "the RBW field, not the time per point";
        EXPECT_EQ(params.referenceAmplitude, -20);
        EXPECT_EQ(params.trigger.triggerOn, c.triggerOn);
        EXPECT_EQ(params.trigger.triggerKind, c.singleShot);
        EXPECT_EQ(params.trigger.triggerValue, -60.0F);
        EXPECT_EQ(params.trigger.triggerParam, c.requestDelay);
        EXPECT_EQ(settings->GetWindowStart(), c.windowStart);
        EXPECT_EQ(settings->GetWindowEnd(), c.windowEnd);
    }
}

// The first data after an open copies the sensor's description into the settings. That step also
// checks the delay against half the sweep time: with 5000 µs the limit is 2500, so 3000 is reset
// to 0 and 1000 stays. A free run loses its delay whatever the size.
TEST_F(PvtStreamTest, FirstDescriptionReachesTheSettingsOnce)
{
    struct Case {
        const char* text;
        std::uint32_t type;
        std::int64_t delay;
        std::int64_t delayAfter;
    };
    const Case cases[] = {
        {"a delay beyond half the sweep", PlotTrigger::kContinuous, 3000, 0},
        {"a delay within it", PlotTrigger::kContinuous, 1000, 1000},
        {"a free run never delays", PlotTrigger::kFreeRun, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto settings = OvenSettings();
        settings->SetTriggerType(c.type);
        settings->SetTriggerDelay(c.delay);
        // Remembered to show that the description moves the centre but leaves the frequency span
        // as it was.
        const std::int64_t span = settings->GetFreqSpan();
        FakeSwPvtPlotBuffer& buffer = OpenOnFake(*settings);
        buffer.points.assign(1000, -90.0F);
        const pvt::StreamData data = stream.OnStreamData(*settings);
        EXPECT_TRUE(data.descriptionApplied);
        EXPECT_EQ(settings->GetTriggerDelay(), c.delayAfter);
        EXPECT_EQ(settings->GetCenterFreq(), 2'450'100'000) << "the sensor's centre";
        EXPECT_EQ(settings->GetFreqSpan(), span);
        EXPECT_EQ(settings->GetRBW(), 48'000) << "the sensor's resolution";
        EXPECT_EQ(settings->GetSweepTime(), 5000);
        EXPECT_EQ(settings->GetTrace(0)->GetPointCount(), 1000);
        EXPECT_EQ(settings->GetMarkerValue(), 0);
        EXPECT_EQ(settings->GetMarkerRValue(), 0);
        // Puts the original delay back so that a second application would show: 3000 would be
        // reset to 0 again. It has to survive the next data from the same stream.
        settings->SetTriggerDelay(c.delay);
        EXPECT_FALSE(stream.OnStreamData(*settings).descriptionApplied) << "once per stream";
        EXPECT_EQ(settings->GetTriggerDelay(), c.delay);
        // Closing ends this stream's one-time application, so the next case gets its description
        // applied again.
        stream.Close();
    }
}

TEST_F(PvtStreamTest, TriggerTypesGiveTheirStatesAndReopeningArmsAgain)
{
    struct Case {
        std::uint32_t type;
        int traceState;
        std::uint32_t triggerState;
        bool triggered;
    };
    // One sweep leads to three outcomes. The free run shows it, the single shot holds it and stays
    // held until it is resumed, and the continuous trigger reports the open state and remains
    // armed for the next one.
    const Case cases[] = {
        {PlotTrigger::kFreeRun, pvf::kStateShowing, PlotTrigger::kArmed, false},
        {PlotTrigger::kSingleShot, pvf::kStateSweepHeld, PlotTrigger::kHeld, true},
        {PlotTrigger::kContinuous, pvf::kStateStreamOpen, PlotTrigger::kArmed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto settings = OvenSettings();
        settings->SetTriggerType(c.type);
        FakeSwPvtPlotBuffer& buffer = OpenOnFake(*settings);
        // Two points are enough although the description speaks of 1000, because the sweep is
        // built from what the buffer really copies.
        buffer.points = {-50.0F, -40.0F};
        buffer.timeStamp = 1'765'814'400;
        const pvt::StreamData data = stream.OnStreamData(*settings);
        EXPECT_EQ(data.traceState, c.traceState);
        EXPECT_EQ(settings->GetTriggerState(), c.triggerState);
        EXPECT_EQ(data.triggerHeld, c.type == PlotTrigger::kSingleShot);
        EXPECT_EQ(data.triggered, c.triggered);
        ASSERT_TRUE(data.sweep);
        EXPECT_EQ(data.sweep->getTimeStamp(), 1'765'814'400u);
        // Resume has to reach the buffer itself. The count belongs to this case's fake, so it is 1
        // in each pass.
        stream.Resume();
        EXPECT_EQ(buffer.resumes, 1);
        stream.Close();
        EXPECT_TRUE(closed);
        // The flag is shared by all passes; without the reset the next check could pass on the
        // former case's close.
        closed = false;
    }
}

// Walks the ways in which no new sweep arrives. The result then carries no sweep, which leaves the
// caller free to keep the one it shows, and the trace state tells the reason.
TEST_F(PvtStreamTest, EmptyOrShortCopiesAndRefusalsKeepTheShownSweep)
{
    auto settings = OvenSettings();
    // Refused: play-back or not.
    EXPECT_CALL(bbc.session, openSwPvtPlotBuffer(_, _)).Times(2).WillRepeatedly(Return(nullptr));
    EXPECT_EQ(stream.Open(pvt::StreamParams(*settings, 0, 16), &bbc.session, nullptr, true), pvf::kStateRefusedInPlayback);
    EXPECT_EQ(stream.Open(pvt::StreamParams(*settings, 0, 16), &bbc.session, nullptr, false), pvf::kStateNoData);
    // Without a session there is nothing to ask, so this open must not reach the mock: the
    // expectation above allows two calls, and the two opens before have used them.
    EXPECT_EQ(stream.Open(pvt::StreamParams(*settings, 0, 16), nullptr, nullptr, false), pvf::kStateNoData);
    EXPECT_EQ(stream.OnStreamData(*settings).traceState, pvf::kStateShowing) << "no buffer";

    FakeSwPvtPlotBuffer& buffer = OpenOnFake(*settings);
    // The fake has no points yet, so the buffer is open and described but its copy is empty.
    pvt::StreamData data = stream.OnStreamData(*settings);
    EXPECT_EQ(data.traceState, pvf::kStateNoData) << "an empty sweep";
    EXPECT_FALSE(data.sweep);

    // The sweep shrank between size() and the copy: the copy's count holds.
    buffer.sizeAnswer = 100;
    buffer.points.assign(40, -70.0F);
    data = stream.OnStreamData(*settings);
    ASSERT_TRUE(data.sweep);
    EXPECT_EQ(data.sweep->getCount(), 40u);
    EXPECT_EQ(settings->GetTrace(0)->GetPointCount(), 40);

    stream.Close();
    auto* undescribed = new FakeSwPvtPlotBuffer;
    // This buffer does hold a point. The missing description alone must be enough to give no data.
    undescribed->hasDescription = false;
    undescribed->points = {-70.0F};
    EXPECT_CALL(bbc.session, openSwPvtPlotBuffer(_, _)).WillOnce(Return(undescribed));
    stream.Open(pvt::StreamParams(*settings, 0, 16), &bbc.session, nullptr, false);
    EXPECT_EQ(stream.OnStreamData(*settings).traceState, pvf::kStateNoData) << "a disabled buffer";
}

// The window starts at the delay minus half the sweep time, 1000 - 2000 = -1000. Four points share
// 4000 µs, so they lie 1000 apart.
TEST_F(PvtStreamTest, SweepLiesOnTheTimeAxisHiddenAndClamped)
{
    auto settings = OvenSettings();
    settings->SetTriggerType(PlotTrigger::kContinuous);
    settings->SetSweepTime(4000);
    settings->SetTriggerDelay(1000);
    chart::ChartModel model;
    model.setSeriesCount(1);
    model.setAxisScale(chart::AxisId::Amplitude, {-120.0, -20.0, 10.0, 10.0});
    // Covers both ends of the axis and the border of the no-value mark: -130 is raised to the
    // bottom, 254.9 is still a level and is lowered to the top, and 255 is hidden.
    pvt::WriteSweep(model, *settings, *SweepOf({-130.0F, -60.0F, 254.9F, 255.0F}));
    ASSERT_EQ(model.pointCount(), 4);
    EXPECT_EQ(model.value(0, 0), -120.0) << "below the bottom";
    EXPECT_EQ(model.value(0, 1), -60.0);
    EXPECT_EQ(model.value(0, 2), -20.0) << "254.9 is a value: clamped to the top";
    EXPECT_FALSE(chart::IsShownValue(model.value(0, 3))) << "255 marks no value";
    // The last point lies at 2000, one step before the window's end at 3000, because the step is
    // the sweep time divided by the number of points and not by the gaps between them.
    const double times[] = {-1000.0, 0.0, 1000.0, 2000.0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(model.xValue(0, i), times[i]) << "point " << i;

    // The start is now 1000 - 0 and the step is 0, so the second point shares the first one's
    // time.
    settings->SetSweepTime(0);
    pvt::WriteSweep(model, *settings, *SweepOf({-60.0F, -61.0F}));
    EXPECT_EQ(model.xValue(0, 1), 1000.0) << "a sweep time of 0 puts every point at the start";
}

// The trigger lies at time 0, so its point is the distance from the window's start to 0 as a share
// of the sweep, plus one. Without a delay that is 2500 / 5000 * 100 + 1 = 51. A delay of 2500
// starts the window at 0 and gives 1; a delay of -2500 would give 101 and is held to 99.
TEST_F(PvtStreamTest, AnnotationSitsAtTheTriggerPointAndInsideTheChart)
{
    auto settings = OvenSettings();
    settings->SetTriggerType(PlotTrigger::kSingleShot);
    EXPECT_EQ(pvt::TriggerPoint(*settings, 100), 51) << "the middle, one point on";
    settings->SetTriggerDelay(2500);
    EXPECT_EQ(pvt::TriggerPoint(*settings, 100), 1);
    settings->SetTriggerDelay(-2500);
    EXPECT_EQ(pvt::TriggerPoint(*settings, 100), 99) << "held within the sweep";
    // Without points there is no trigger point, and the answer is empty instead of an index.
    EXPECT_FALSE(pvt::TriggerPoint(*settings, 0));
    settings->SetSweepTime(0);
    EXPECT_FALSE(pvt::TriggerPoint(*settings, 100)) << "no division by a sweep time of 0";

    // The text starts 18 pixels left of the point, 200 - 18 = 182. In the second case 10 - 18
    // would leave the chart, so x is held at 8, and y is held at 300 - 8 = 292.
    EXPECT_EQ(pvt::AnnotationTopLeft(QPointF(200.0, 50.0), 300), QPoint(182, 50));
    EXPECT_EQ(pvt::AnnotationTopLeft(QPointF(10.0, 299.0), 300), QPoint(8, 292));
}

// Four points over 4000 µs from -2000 lie at -2, -1, 0 and 1 ms. The values 255 and 300 are left
// out, and the last row still keeps its own time of 1.000, so the remaining rows must not be
// renumbered.
TEST_F(PvtStreamTest, ExportTableIsInMillisecondsWithoutNoValuePoints)
{
    auto settings = OvenSettings();
    settings->SetTriggerType(PlotTrigger::kContinuous);
    settings->SetSweepTime(4000);
    const QString table =
        pvt::ExportDataText(*settings, *SweepOf({-50.04F, 255.0F, 300.0F, -71.26F}), QStringLiteral("Time"),
                            QStringLiteral("Level, dBm"));
    // Levels are rounded to one decimal, -71.26 to -71.3. The second heading is quoted because it
    // contains the separator.
    EXPECT_EQ(table, QStringLiteral("Time,\"Level, dBm\"\n-2.000,-50.0\n1.000,-71.3\n"));
}

}  // namespace
