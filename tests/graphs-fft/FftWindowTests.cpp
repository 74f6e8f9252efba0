// The three FFT windows offscreen with real widgets and their panels, their streams on fake
// buffers of the fake session: the real-time FFT's max hold, the paused stop that keeps the
// frozen sweep, a refused stream, the reset buttons and the export read back by Python's csv
// module; the duty cycle's fitted axis and its range edits refused with 438; the spectrogram's
// priming with its range fitted once per band, its settings-change table (pause freezes,
// resume rebuilds, trace off clears) and its switch to and from duty cycle; and pictures of
// the three kinds with their panels.
#include "FakeRtFftBuffer.h"

#include "common/EnglishLanguageTree.h"
#include "common/ScriptedPrompts.h"
#include "common/TestPictures.h"
#include "graphs-panels/StandardPanel.h"
#include "graphs-spectrum/SpectrumTestSupport.h"
#include "graphs-window/WindowTestKind.h"

#include "format/ValueText.h"

#include "panels/FrequencyModes.h"
#include "panels/PanelItemIds.h"
#include "plots/FftPanel.h"
#include "plots/FftTexts.h"
#include "plots/PvfStream.h"
#include "plots/ui/CPlotWndFFTDC.h"
#include "plots/ui/CPlotWndRTFFT.h"
#include "plots/ui/PlotWindowKinds.h"
#include "ports/GraphTypeTable.h"
#include "propgrid/PropGridCodes.h"
#include "session/BSensorStateMachine.h"
#include "settings/FftPlotSettings.h"
#include "settings/PlotSettingsKinds.h"
#include "spectrogram/ui/CPlotWndSpec.h"
#include "spectrogram/ui/CPlotWndSpecData.h"
#include "spectrogram/ui/CPlotWndSpecInfo.h"
#include "support/StringTable.h"
#include "ui/ExportFile.h"
#include "ui/propgrid/CPropGridItemEditSpin.h"
#include "ui/propgrid/CPropGridItemOnOffClr.h"
#include "window/SettingChange.h"
#include "window/TraceStates.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace {

using ffttest::FakeRtFftBuffer;
using ::testing::_;
using ::testing::Return;

constexpr std::int64_t kMHz = spectrumtest::kMHz;
constexpr std::uint32_t kSweepStamp = 1'765'814'400;

// n bins over 2427 .. 2447 MHz: the scene's access point on channel 6 stands out of the noise.
std::vector<float> ChannelSixSweep(int n, int number, float peak = -45.0F)
{
    // The offset is the distance from the middle bin as a share of half the width. With 128 bins,
    // those from 36 to 92 lie below 0.45 and slope from the peak at bin 64 to about 8 dB less at
    // the sides; the others sit near -96. The ripple of at most 1.5 depends on the sweep number,
    // so sweeps differ but every run gives the same values.
    std::vector<float> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double offset = std::abs(i - n / 2) / (n / 2.0);
        const double ripple = 1.5 * std::sin((i * 7 + number * 13) * 0.37);
        values[static_cast<std::size_t>(i)] =
            static_cast<float>(offset < 0.45 ? peak - 18.0 * offset + ripple : -96.0 + ripple);
    }
    return values;
}

// Shared by the three window kinds. A test switches traces on, sets the number of streams it
// expects, starts streaming and then feeds sweeps by hand. The expected streams must be set before
// the start, because the start is what opens them.
template <class Window, class Settings>
class FftWindowTest : public spectrumtest::SpectrumTest {
protected:
    // The view is built from the log and the canvas, so both must stay declared above it in the
    // class.
    FftWindowTest() : view(log, canvas)
    {
        // Installed before the window exists, so that a question the panel asks is answered and
        // recorded by the script.
        ShellPrompts::Install(&prompts);
        canvas.resize(900, 560);
        auto settings = std::make_unique<Settings>();
        settings->SetBandId(MonitoredBand("2.4 GHz").GetId());
        settings->SetCenterFreq(2437 * kMHz);
        settings->SetFreqSpan(20 * kMHz);
        settings->SetLoaded(true);
        // The settings move into the window here; from now on tests reach them through Settings().
        window = new Window(std::move(settings));
        window->setObjectName(QStringLiteral("fft"));
        window->SetViewPort(&view);
        EXPECT_TRUE(window->Create(&canvas));
        window->setGeometry(0, 0, 900, 560);
        canvas.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    }

    ~FftWindowTest() override
    {
        // Deleted by hand because the members are destroyed only after this body: the window goes
        // while its canvas, its view and the fake session still exist.
        delete window;
        BSensorStateMachine::ReleaseInstance();
        // The prompts object is a member about to be destroyed, so the installed pointer to it is
        // taken back first.
        ShellPrompts::Install(nullptr);
    }

    // The session hands out one fake buffer per open, of the FFT type asked, with n points.
    void ExpectBuffers(int opens, int n = 128)
    {
        // The number of opens is exact: a window that opens one stream too many or too few fails
        // the test. Several tests rely on this to show that nothing restarted.
        EXPECT_CALL(bbc.session, openRtFftPlotBuffer(_, _, _, _, _))
            .Times(opens)
            .WillRepeatedly([this, n](int, std::int64_t, std::int64_t, int type, NotificationCallback*) {
                // A deque keeps the addresses of its elements when it grows at the end, so the
                // flags of earlier buffers stay valid. The same index in closed, types and buffers
                // belongs to the same open.
                auto* buffer = new FakeRtFftBuffer(type, &closed.emplace_back(false));
                buffer->numPoints = n;
                buffer->time = kSweepStamp;
                // The history is read when the stream opens and not when the expectation is set,
                // so a test can fill it at any time before the start.
                buffer->history = history;
                buffer->historyTime = kSweepStamp;
                types.push_back(type);
                buffers.push_back(buffer);
                return buffer;
            });
    }

    // Changes the settings only. A stream opens when streaming starts or a change is applied to
    // the window.
    void TraceOn(int trace, std::int16_t type)
    {
        CPlotTraceSettings* settings = window->Settings()->GetTrace(trace);
        settings->SetTraceType(type);
        settings->SetOn(true);
    }

    void StartStreaming() { window->ApplySettingChange(settingchange::StartStreaming, 0); }

    // The trace's latest buffer delivers the values through the window's sink.
    void Feed(int trace, const std::vector<float>& values, std::size_t buffer)
    {
        // The buffer index counts opens, not traces. After a pause and resume of two traces, the
        // buffer of trace 0 is number 2.
        buffers[buffer]->newest = values;
        ASSERT_NE(window->Sink(trace), nullptr);
        window->Sink(trace)->notify();
        // What the notification posted to the window is delivered here, so the new trace can be
        // read as soon as this returns.
        QCoreApplication::sendPostedEvents(window);
    }

    CGraphControl& Panel() const { return dynamic_cast<CGraphControl&>(*window->GetControlPanel()); }
    CPropGridItem* Row(unsigned id) const { return paneltest::RowWithId(Panel().Grid(), id); }

    EnglishLanguageTree language;
    testcommon::ScriptedPrompts prompts;
    wintest::Log log;
    QWidget canvas;
    wintest::RecordingView view;
    Window* window = nullptr;
    std::vector<FakeRtFftBuffer*> buffers;
    std::vector<int> types;
    std::deque<bool> closed;
    // What the session holds of the stream when a buffer opens, oldest first.
    std::vector<std::vector<float>> history;
};

// A null trace gives an empty vector, so a missing sweep shows up as a failed comparison and not
// as a crash.
std::vector<float> TracePoints(const fft::FftTrace* trace)
{
    std::vector<float> points;
    for (std::size_t i = 0; trace != nullptr && i < trace->pointCount(); ++i)
        points.push_back(static_cast<float>(trace->valueAt(i)));
    return points;
}

using RealTimeFft = FftWindowTest<CPlotWndRTFFT, CPlotSettingsRTFFT>;

TEST_F(RealTimeFft, TracesHoldTheirMaximumAndAPausedStopKeepsTheFrozenSweep)
{
    TraceOn(0, fft::kMaximumHold);
    TraceOn(1, fft::kCurrent);
    // Two traces are each opened twice, at the start and again at the resume.
    ExpectBuffers(4);
    StartStreaming();
    ASSERT_EQ(buffers.size(), 2u);
    EXPECT_EQ(types, (std::vector<int>{2, 0})) << "no HD without a sensor that sends it";
    EXPECT_EQ(window->GetTraceState(0), pvf::kStateStreamOpen) << "no sweep yet";

    Feed(0, {-60, -50, -40, -30}, 0);
    // The first point keeps -60 against -70 and the second rises from -50 to -45. The two points
    // this sweep lacks drop out of the hold.
    Feed(0, {-70, -45}, 0);
    EXPECT_EQ(TracePoints(window->LastTrace(0)), (std::vector<float>{-60, -45})) << "held over the two points both have";
    EXPECT_EQ(window->Settings()->GetTrace(0)->GetPointCount(), 2) << "the copied points, not the window's 128";
    EXPECT_EQ(window->GetTraceState(0), pvf::kStateShowing);
    Feed(1, {-70, -45}, 1);
    EXPECT_EQ(TracePoints(window->LastTrace(1)), (std::vector<float>{-70, -45}));

    window->MarkPaused();
    window->ApplySettingChange(settingchange::TogglePause, 0);
    // The pause closes both streams but leaves the last sweeps in the window, so the picture no
    // longer depends on the buffers.
    EXPECT_TRUE(closed[0] && closed[1]);
    EXPECT_EQ(TracePoints(window->LastTrace(0)), (std::vector<float>{-60, -45})) << "frozen while paused";
    window->ApplySettingChange(settingchange::TogglePause, 0);
    // The resume opens new streams instead of reviving the closed ones; they are buffers 2 and 3.
    ASSERT_EQ(buffers.size(), 4u);
    // The window is running again by now, so this stop clears the trace that the paused one kept.
    window->ApplySettingChange(settingchange::StopStreaming, 0);
    EXPECT_EQ(window->LastTrace(0), nullptr) << "a stop while running frees the sweep";
}

TEST_F(RealTimeFft, RefusedStreamFailsTheTrace)
{
    TraceOn(0, fft::kAverage);
    // An average trace asks for FFT type 2 here. The single expected call also means that a
    // refused stream is not asked for again.
    EXPECT_CALL(bbc.session, openRtFftPlotBuffer(_, _, _, 2, _)).WillOnce(Return(nullptr));
    StartStreaming();
    EXPECT_EQ(window->GetTraceState(0), tracestate::kFailed);
    EXPECT_EQ(window->LastTrace(0), nullptr);
}

TEST_F(RealTimeFft, ResetButtonOnlyForAnActiveMaximumHoldTrace)
{
    TraceOn(0, fft::kMaximumHold);
    Panel().RefreshAllItems(false);
    // The rows of the traces have consecutive ids, so the trace number is added to the first. The
    // cast gives null for a missing row or one of another kind.
    const auto resetOf = [&](int trace) {
        return dynamic_cast<CPropGridItemOnOffClr*>(Row(panelitem::kFirstTrace + static_cast<unsigned>(trace)));
    };
    ASSERT_NE(resetOf(0), nullptr);
    EXPECT_TRUE(resetOf(0)->IsColorEnabled());
    EXPECT_FALSE(resetOf(1)->IsColorEnabled()) << "off";
    // Trace 1 on as current: still no reset.
    window->Settings()->GetTrace(1)->SetTraceType(fft::kCurrent);
    resetOf(1)->SetOn(1);
    // Setting the row alone does not reach the window; the panel takes over the new state and
    // updates the reset button in this call.
    Panel().ApplyItemChange(propgrid::kEditorChanged, resetOf(1));
    EXPECT_FALSE(resetOf(1)->IsColorEnabled());
    // Trace 0 switched off loses it.
    resetOf(0)->SetOn(0);
    Panel().ApplyItemChange(propgrid::kEditorChanged, resetOf(0));
    EXPECT_FALSE(resetOf(0)->IsColorEnabled());
    // The type row chooses by position: the third option is max hold.
    CPropGridItem* type = Row(panelitem::kFirstTraceType + 1);
    // The row takes its value from its list of choices, so the trace type is not written directly.
    // Trace 1 was switched on above, which is why its reset appears as soon as the type changes.
    type->SetValue(type->GetConstraints().at(2));
    Panel().ApplyItemChange(propgrid::kValueChanged, type);
    EXPECT_EQ(window->Settings()->GetTrace(1)->GetTraceType(), fft::kMaximumHold);
    EXPECT_TRUE(resetOf(1)->IsColorEnabled());
}

// In start and stop mode the rows keep to the band's whole bins, where the window fits its
// range: a step up from the highest stop moves nothing, and the start stays too.
TEST_F(RealTimeFft, StartAndStopRowsKeepToTheBandsWholeBins)
{
    TraceOn(0, fft::kCurrent);
    CGraphSettings& settings = *window->Settings();
    settings.SetFreqMode(frequencymode::kStartAndStop);
    const BBCRFRange band = MonitoredBand("2.4 GHz").GetRFRange();
    // Asks for the whole band, including the part of a bin at its end. The start of streaming then
    // fits the range to whole bins, so the expected limits are read from the settings afterwards.
    settings.SetStartStop(band.GetStartFreq(), band.GetEndFreq());
    ExpectBuffers(1);
    StartStreaming();
    auto* start = dynamic_cast<CPropGridItemEditSpin*>(Row(panelitem::kCentreOrStart));
    auto* stop = dynamic_cast<CPropGridItemEditSpin*>(Row(panelitem::kSpanOrStop));
    ASSERT_TRUE(start != nullptr && stop != nullptr);
    const std::int64_t bin = settings.GetRBW();
    ASSERT_GT(bin, 0);
    EXPECT_LT(settings.GetStopFreq(), band.GetEndFreq()) << "the band does not end on a whole bin";
    // Together with the check above, this puts the fitted stop less than one bin below the end of
    // the band.
    EXPECT_GT(settings.GetStopFreq(), band.GetEndFreq() - bin);
    for (CPropGridItemEditSpin* row : {start, stop}) {
        // Both rows share the same limits, the fitted start and stop, so neither can be spun to a
        // frequency the window would have to move again.
        EXPECT_EQ(row->GetMinimum(), static_cast<double>(settings.GetStartFreq()));
        EXPECT_EQ(row->GetMaximum(), static_cast<double>(settings.GetStopFreq()));
    }

    const std::int64_t shownStart = settings.GetStartFreq();
    stop->SpinBy(1, false);
    // The run is ended before the checks, so a change held back until the end of the spinning
    // would show too.
    stop->EndSpinRun();
    EXPECT_EQ(stop->GetDoubleValue(), static_cast<double>(settings.GetStopFreq()));
    EXPECT_EQ(settings.GetStartFreq(), shownStart);
    // The start opened one buffer; a range that had really changed would have needed another
    // stream.
    EXPECT_EQ(buffers.size(), 1U) << "nothing restarted";
}

TEST_F(RealTimeFft, ExportIsReadBackByPython)
{
    TraceOn(0, fft::kCurrent);
    ExpectBuffers(1, 3);
    StartStreaming();
    Feed(0, {-80.0F, -45.0F, -81.0F}, 0);
    const testcommon::ProgramRun run = spectrumtest::ExportReadByPython(*window);
    ASSERT_EQ(run.status, 0) << run.errors;
    // The bar in front ties the match to the start of a value, so -45 in the middle of a longer
    // one does not count. Decimals after it may still follow.
    EXPECT_NE(run.output.find("|-45"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("|-81"), std::string::npos) << run.output;
}

using FftDutyCycle = FftWindowTest<CPlotWndFFTDC, CPlotSettingsFFTDC>;

TEST_F(FftDutyCycle, AxisFitsTheDataAndRangeEditsKeepTheTopAbove)
{
    // The return value tells whether the axis moved; without data it does not.
    EXPECT_EQ(window->AutoScale(), 0) << "no data: 0..100, as it is";
    TraceOn(0, fft::kDutyCurrent);
    ExpectBuffers(1, 4);
    StartStreaming();
    Feed(0, {3.5F, 47.0F, 20.0F, 10.0F}, 0);
    EXPECT_EQ(window->AutoScale(), 1);
    // The data runs from 3.5 to 47, which fits to 0 and 50. The reference level holds the top and
    // the vertical scale the bottom. Ten divisions over 50 per cent give the 5 per cent of the
    // scale text.
    EXPECT_EQ(window->Settings()->GetRefLevel(), 50);
    EXPECT_EQ(window->Settings()->GetVScale(), 0);
    EXPECT_EQ(window->GetYMaxText(), QStringLiteral("50%"));
    EXPECT_EQ(window->GetScaleText(), QStringLiteral("5%/div"));

    // Top 40 while the bottom is 40: refused with 438, the top spin back at 50.
    window->Settings()->SetVScale(40);
    Panel().FillGrid(fftpanel::kRange, true);
    auto* top = dynamic_cast<CPropGridItemEditSpin*>(Row(fftpanel::kTop));
    ASSERT_NE(top, nullptr);
    top->SetIntValue(40);
    // An equal top is refused as well, since it must lie above the bottom. The edit returns false,
    // asks once, and puts back both the row and the setting.
    EXPECT_FALSE(Panel().ApplyItemChange(propgrid::kValueChanged, top));
    EXPECT_EQ(prompts.AskedIds(), std::vector<int>{fftpanel::kTopNotAboveBottom});
    EXPECT_EQ(top->GetDoubleValue(), 50.0);
    EXPECT_EQ(window->Settings()->GetRefLevel(), 50);
    // 80 lies above the bottom of 40, so the same row is accepted now and the axis text follows.
    top->SetIntValue(80);
    EXPECT_TRUE(Panel().ApplyItemChange(propgrid::kValueChanged, top));
    EXPECT_EQ(window->Settings()->GetRefLevel(), 80);
    EXPECT_EQ(window->GetYMaxText(), QStringLiteral("80%"));
}

using Spectrogram = FftWindowTest<CPlotWndSpec, CPlotSettingsSpec>;

TEST_F(Spectrogram, PrimesFromTheHistoryAndFollowsTheSettingsChangeTable)
{
    TraceOn(0, 1);
    // The session holds four sweeps of a constant -80 dBm.
    history.assign(4, std::vector<float>(3, -80.0F));
    // One stream for the start and one for the resume; the pause and the edit of the range open
    // none.
    ExpectBuffers(2, 3);
    StartStreaming();
    ASSERT_EQ(buffers.size(), 1u);
    CPlotWndSpecData& pane = window->Info().Data();
    // The first data (at the start: the buffer has points): the history, the range fitted to it.
    EXPECT_TRUE(window->IsPrimed());
    EXPECT_EQ(pane.Count(), 4);
    EXPECT_EQ(window->GetTraceState(0), pvf::kStateShowing);
    // A constant -80 would give a range of no height, so the fit moves the top up by one to -79.
    // The bottom is kept in the vertical scale and the top in the reference level.
    EXPECT_EQ(window->Settings()->GetVScale(), -80);
    EXPECT_EQ(window->Settings()->GetRefLevel(), -79);
    Feed(0, {-70, -60, -50}, 0);
    EXPECT_EQ(pane.Count(), 5) << "one row per band update";

    window->Settings()->SetVScale(-100);
    window->Settings()->SetRefLevel(-40);
    // The settings alone do not repaint the scale; this change makes the window take over the
    // edited range, as the label shows.
    window->ApplySettingChange(CPlotWndSpec::kColourRangeEdited, 0);
    EXPECT_EQ(window->Info().BottomLabel(), QStringLiteral("-100 dBm"));
    // Pause freezes the image.
    window->ApplySettingChange(settingchange::TogglePause, 0);
    EXPECT_TRUE(closed[0]);
    EXPECT_EQ(pane.Count(), 5);
    // Resume rebuilds it from the session's history; the range stays: fitted once per band.
    window->ApplySettingChange(settingchange::TogglePause, 0);
    ASSERT_EQ(buffers.size(), 2u);
    // Four rows and not five: the image is rebuilt from what the session holds, and the row fed by
    // hand above was never part of that history.
    EXPECT_EQ(pane.Count(), 4);
    // A second fit would have put the bottom back to -80, so the edited -100 shows that the resume
    // leaves the range alone.
    EXPECT_EQ(window->Settings()->GetVScale(), -100);
    // Trace off clears.
    window->Settings()->GetTrace(0)->SetOn(false);
    // The trace is marked off before the change is applied. Unlike a pause, this closes the stream
    // and also empties the image.
    window->ApplySettingChange(settingchange::StopTrace, 0);
    EXPECT_EQ(pane.Count(), 0);
    EXPECT_TRUE(closed[1]);
    EXPECT_FALSE(window->HasData());
}

TEST_F(Spectrogram, SwitchingToAndFromDutyCycleSetsTheRange)
{
    // The rows exist only once the panel has been filled, so this comes before they are looked up.
    Panel().RefreshAllItems(false);
    CPropGridItem* type = Row(panelitem::kFirstTraceType);
    ASSERT_NE(type, nullptr);
    // The third choice is the duty cycle. Levels in dBm mean nothing on that scale, so the switch
    // replaces the range with 0 to 100 and changes the unit and limits of both rows.
    type->SetValue(type->GetConstraints().at(2));
    Panel().ApplyItemChange(propgrid::kValueChanged, type);
    EXPECT_EQ(window->Settings()->GetTrace(0)->GetTraceType(), fftpanel::kSpectrogramDutyCycle);
    auto* top = dynamic_cast<CPropGridItemEditSpin*>(Row(fftpanel::kTop));
    auto* bottom = dynamic_cast<CPropGridItemEditSpin*>(Row(fftpanel::kBottom));
    EXPECT_EQ(top->GetDoubleValue(), 100.0);
    EXPECT_EQ(bottom->GetDoubleValue(), 0.0);
    EXPECT_EQ(top->GetUnitKind(), unitkind::kLevel238);
    EXPECT_EQ(top->GetMaximum(), 100.0);

    // The second choice goes back to levels. The range becomes -105 to -35 and not the one before
    // the switch. The row pointers taken above are still used below, so the switch has to change
    // the rows in place and not build new ones.
    type->SetValue(type->GetConstraints().at(1));
    Panel().ApplyItemChange(propgrid::kValueChanged, type);
    EXPECT_EQ(window->Settings()->GetRefLevel(), -35);
    EXPECT_EQ(window->Settings()->GetVScale(), -105);
    EXPECT_EQ(top->GetUnitKind(), unitkind::kLevel);
    EXPECT_EQ(top->GetMinimum(), -170.0);
    EXPECT_EQ(top->GetMaximum(), 30.0);
}

// --- Pictures of the three kinds with their panels, streaming the scene's channel 6.

using RealTimeFftPicture = RealTimeFft;
using DutyCyclePicture = FftDutyCycle;
using SpectrogramPicture = Spectrogram;

// The alias gives the pictures a suite name of their own, so they can be run or left out by name,
// while the fixture stays the same.
TEST_F(RealTimeFftPicture, ThreeTracesOnChannelSix)
{
    TraceOn(0, fft::kAverage);
    TraceOn(1, fft::kCurrent);
    TraceOn(2, fft::kMaximumHold);
    Panel().RefreshAllItems(false);
    ExpectBuffers(3, 128);
    StartStreaming();
    // Trace and buffer numbers agree because the streams are opened once, in the order of the
    // traces. The sweep numbers run from 0 to 17 without a repeat, so each ripple differs. The
    // current trace peaks 6 dB above the other two to keep the curves apart.
    for (int k = 0; k < 6; ++k) {
        for (int t = 0; t < 3; ++t)
            Feed(t, ChannelSixSweep(128, k * 3 + t, t == 1 ? -41.0F : -47.0F), static_cast<std::size_t>(t));
    }
    window->RefreshFromData();
    const QImage image = test_pictures::Picture(*window, QStringLiteral("graphs-fft"), QStringLiteral("rtfft-window"));
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(test_pictures::PictureBeside(image, *window->GetControlPanel()->Page(), QStringLiteral("graphs-fft"),
                                              QStringLiteral("rtfft-with-panel"))
                     .isNull());
}

TEST_F(DutyCyclePicture, ThreeTracesOfAnAlwaysOnSender)
{
    TraceOn(0, fft::kDutyMaximumOfFive);
    TraceOn(1, fft::kDutyCurrent);
    TraceOn(2, fft::kDutyMaximumHold);
    Panel().RefreshAllItems(false);
    ExpectBuffers(3, 128);
    StartStreaming();
    for (int k = 0; k < 6; ++k) {
        for (int t = 0; t < 3; ++t) {
            std::vector<float> values = ChannelSixSweep(128, k * 3 + t, 0.0F);
            for (float& value : values)
                value = std::clamp(value + 96.0F - 10.0F * static_cast<float>(t), 0.0F, 100.0F);
            Feed(t, values, static_cast<std::size_t>(t));
        }
    }
    // The axis is fitted after the last sweep, so that it covers all three traces in the picture.
    window->ApplySettingChange(settingchange::AutoScale, 0);
    window->RefreshFromData();
    const QImage image = test_pictures::Picture(*window, QStringLiteral("graphs-fft"), QStringLiteral("fftdc-window"));
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(test_pictures::PictureBeside(image, *window->GetControlPanel()->Page(), QStringLiteral("graphs-fft"),
                                              QStringLiteral("fftdc-with-panel"))
                     .isNull());
}

TEST_F(SpectrogramPicture, RowsOfChannelSix)
{
    TraceOn(0, 1);
    for (int k = 0; k < 200; ++k)
        history.push_back(ChannelSixSweep(128, k, k % 40 < 25 ? -45.0F : -85.0F));
    Panel().RefreshAllItems(false);
    ExpectBuffers(1, 128);
    StartStreaming();
    // No sweep is fed in this test: all 200 rows come from the history, which therefore had to be
    // complete before the start.
    ASSERT_EQ(window->Info().Data().Count(), 200);
    // A fixed range replaces the one fitted to the history, so the colours of the picture do not
    // hang on the ripple's extremes.
    window->Settings()->SetVScale(-100);
    window->Settings()->SetRefLevel(-40);
    window->ApplySettingChange(CPlotWndSpec::kColourRangeEdited, 0);
    // The range was changed in the settings and not through the rows, so they are filled again
    // before the panel is pictured.
    Panel().FillGrid(fftpanel::kRange, false);
    const QImage image = test_pictures::Picture(*window, QStringLiteral("graphs-fft"), QStringLiteral("spectrogram-window"));
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(test_pictures::PictureBeside(image, *window->GetControlPanel()->Page(), QStringLiteral("graphs-fft"),
                                              QStringLiteral("spectrogram-with-panel"))
                     .isNull());
}

TEST(FftWindowKinds, TableRowsMakeTheWindows)
{
    // The kinds are registered before the table is searched, because the test is about the create
    // entry a command needs to make its window.
    RegisterPlotWindowKinds();
    for (const std::uint32_t command : {graphcommand::kRealTimeFft, graphcommand::kFftDutyCycle, graphcommand::kSweptSpectrogram}) {
        const GraphTypeEntry* row = FindGraphType(command);
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->create, nullptr) << command;
    }
}

}  // namespace
