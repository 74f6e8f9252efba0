// The power-vs-time window offscreen with real widgets, its stream on fake buffers of the fake
// session: the point count from the laid-out plot, the first description reaching settings,
// axis and panel, the sweep on the time axis with hidden no-value points, single shot and
// re-arm without reopening, the free run's default cursor and hidden line, the marker keys, the
// one-stream limit, the export read back by Python's csv module, and pictures of a free-run and
// a triggered plot, the latter with its panel beside it.
#include "PvtTestSupport.h"

#include "common/EnglishLanguageTree.h"
#include "common/FakeSwPlotBuffer.h"
#include "common/TestPictures.h"
#include "graphs-panels/StandardPanel.h"
#include "graphs-window/WindowTestKind.h"

#include "ui/chart/ChartWidget.h"
#include "format/ValueText.h"
#include "panels/PanelItemIds.h"
#include "plots/PvfTexts.h"
#include "plots/PvtPanel.h"
#include "plots/ui/CPlotControlPvT.h"
#include "plots/ui/CPlotWndPvT.h"
#include "plots/ui/PlotWindowKinds.h"
#include "ports/GraphTypeTable.h"
#include "propgrid/PropGridCodes.h"
#include "session/BSensorStateMachine.h"
#include "settings/PlotSettingsKinds.h"
#include "settings/PlotTrigger.h"
#include "support/StringTable.h"
#include "ui/ExportFile.h"
#include "ui/controls/CLabel.h"
#include "ui/propgrid/CPropGridItemButton.h"
#include "ui/propgrid/CPropGridItemEditSpin.h"
#include "viewfile/GraphInstanceLimits.h"
#include "window/SettingChange.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

using testcommon::FakeSwPvtPlotBuffer;
using ::testing::_;
using ::testing::Return;

// 2025-12-15 16:00 UTC: the sweeps' time stamp.
constexpr std::uint32_t kSweepStamp = 1'765'814'400;

// The using declarations let the tests build the window with its own constructors and ask for the
// cursor directly, without moving a real mouse.
class ProbedPvtWindow : public CPlotWndPvT {
public:
    using CPlotWndPvT::CPlotWndPvT;
    using CPlotWndPvT::GetCursorForPosition;
};

// n points of the scene's oven at 2450 MHz: on for the first half of each 20 ms, noise off it.
std::vector<float> OvenSweep(std::size_t n, double startUs, double sweepUs, int number)
{
    std::vector<float> points(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Point i lies at i / n of the sweep, the same spacing the window uses on its time axis,
        // so the last point stays one step short of the end.
        const double t = startUs + sweepUs * static_cast<double>(i) / static_cast<double>(n);
        // std::fmod keeps the sign of its first argument. Adding two whole periods leaves the
        // phase unchanged and keeps it positive for start times down to -40,000: -1500 becomes
        // 38,500 and gives a phase of 18,500, which is in the off half.
        const double phase = std::fmod(t + 40'000.0, 20'000.0);
        // A repeatable ripple of at most 2 dB. The number shifts it, so successive sweeps differ
        // while on and off stay far apart, on either side of the -60 used as trigger level.
        const double ripple = 2.0 * std::sin(static_cast<double>(i * 5 + static_cast<std::size_t>(number) * 11) * 0.41);
        points[i] = static_cast<float>((phase < 10'000.0 ? -38.0 : -97.0) + ripple);
    }
    return points;
}

// Puts a real window on a visible canvas. The usual order in a test is ExpectBuffers,
// StartStreaming and then Feed; settings are written directly, and the window is told about them
// by ApplySettingChange.
class PvtWindowTest : public pvttest::PvtTest {
protected:
    PvtWindowTest() : view(log, canvas)
    {
        // The size is fixed because the plot's width decides how many points the stream requests.
        canvas.resize(900, 560);
        window = new ProbedPvtWindow(OvenSettings());
        window->setObjectName(QStringLiteral("pvt"));
        window->SetViewPort(&view);
        EXPECT_TRUE(window->Create(&canvas));
        window->setGeometry(0, 0, 900, 560);
        canvas.show();
        // Waiting for the exposure makes sure that the window is shown before a test measures the
        // plot or sends keys.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    }

    ~PvtWindowTest() override
    {
        // The window goes first, while the canvas, the view and the session it works with still
        // exist. Qt takes a deleted child off its parent's list, so the canvas won't delete it
        // again. The shared state machine is released after its user, which gives the next test a
        // new start.
        delete window;
        BSensorStateMachine::ReleaseInstance();
    }

    // The session hands out one fake buffer per open, described with the requested values and
    // the sensor's centre and resolution.
    void ExpectBuffers(int opens)
    {
        // The count is exact, so an open too many fails the test just as a missing one does. A
        // further call of this helper adds a newer expectation that gmock tries first, which is
        // how a test allows a restart.
        EXPECT_CALL(bbc.session, openSwPvtPlotBuffer(_, _)).Times(opens).WillRepeatedly([this](auto* params, auto*) {
            auto* buffer = new FakeSwPvtPlotBuffer;
            // Keeps a copy of the request, so it can be checked after the stream that made it has
            // been replaced.
            requests.push_back(*params);
            buffer->description = *params;
            buffer->description.centerKHz = 2450000;
            buffer->description.resolutionHz = 50'000;
            buffer->timeStamp = kSweepStamp;
            buffers.push_back(buffer);
            return buffer;
        });
    }

    // An expected open must be set up before this call, since the stream asks the session for its
    // buffer here.
    void StartStreaming() { window->ApplySettingChange(settingchange::StartStreaming, 0); }

    // The latest buffer delivers the points through the window's sink.
    void Feed(const std::vector<float>& points)
    {
        // There must have been an open before, otherwise the list is empty and has no last
        // element.
        buffers.back()->points = points;
        // An assertion in a helper leaves the helper and not the calling test, which goes on with
        // its own checks.
        ASSERT_NE(window->Sink(0), nullptr);
        window->Sink(0)->notify();
        // Delivers the events waiting for the window at once, so the tests can check the result
        // right after Feed without running an event loop.
        QCoreApplication::sendPostedEvents(window);
    }

    CPropGridItem* Row(unsigned id) const
    {
        // The cast to a reference throws if the panel is of another kind, so a wrong panel cannot
        // pass for a missing row.
        return paneltest::RowWithId(dynamic_cast<CGraphControl&>(*window->GetControlPanel()).Grid(), id);
    }

    // This is the window's own settings object. Writing to it changes no widget by itself, which
    // is why the tests follow up with ApplySettingChange or a refresh.
    CPlotSettingsPvT& Settings() const { return window->PvtSettings(); }
    chart::ChartModel& Model() const { return window->Chart()->model(); }

    // The order of these members matters: the language comes first, before the widgets exist, and
    // the view is built from the log and the canvas, which therefore have to be declared before
    // it.
    EnglishLanguageTree language;
    wintest::Log log;
    QWidget canvas;
    wintest::RecordingView view;
    ProbedPvtWindow* window = nullptr;
    std::vector<FakeSwPvtPlotBuffer*> buffers;
    std::vector<SwPvtStreamParams> requests;
};

TEST_F(PvtWindowTest, FreeRunStreamsOntoTheTimeAxisAndStopsCleanly)
{
    ExpectBuffers(1);
    StartStreaming();
    EXPECT_EQ(GraphInstanceLimits::GetInstanceCount(graphcommand::kPowerVsTime), 1);
    EXPECT_EQ(window->GetTraceState(0), pvf::kStateStreamOpen);
    ASSERT_EQ(requests.size(), 1u);
    const int plotWidth = Model().plotRect().width();
    EXPECT_EQ(requests[0].numPoints, std::clamp(plotWidth / 2, 16, 1024)) << "one point per two pixels";
    // A free run also sends minus half the sweep time, although its axis starts at 0.
    EXPECT_EQ(requests[0].trigger.triggerParam, -2500);

    std::vector<float> sweep = OvenSweep(static_cast<std::size_t>(requests[0].numPoints), 0, 5000, 0);
    // Marks one point in the middle of real levels as having no value, to be found hidden below.
    sweep[3] = 255.0F;
    Feed(sweep);
    EXPECT_EQ(window->GetTraceState(0), pvf::kStateShowing);
    EXPECT_TRUE(window->HasData());
    EXPECT_EQ(Model().pointCount(), static_cast<int>(sweep.size()));
    EXPECT_EQ(Model().xValue(0, 0), 0.0);
    EXPECT_NEAR(Model().xValue(0, 10), 10 * 5000.0 / static_cast<double>(sweep.size()), 1e-9);
    EXPECT_FALSE(chart::IsShownValue(Model().value(0, 3))) << "the no-value point is hidden";
    EXPECT_EQ(Model().axisScale(chart::AxisId::X).minimum, 0.0);
    EXPECT_EQ(Model().axisScale(chart::AxisId::X).maximum, 5000.0);
    EXPECT_FALSE(window->IsAnnotationShown()) << "a free run has no trigger point";
    // The info label is empty for a free run; the single shot test finds the held sweep's time
    // there.
    EXPECT_TRUE(window->Label(CGraphWnd::kInfoLabel)->Text().isEmpty());
    EXPECT_EQ(window->Label(CGraphWnd::kSpanValue)->Text(), FormatValueKind3Int(5000, -1));
    EXPECT_EQ(window->Label(CGraphWnd::kResolutionValue)->Text(), FormatValueKind2Int(50'000))
        << "the RBW, not the time per point";

    // Stopping gives back the instance count, which is shared by all windows of this type, and
    // drops the last sweep.
    window->ApplySettingChange(settingchange::StopStreaming, 0);
    EXPECT_EQ(GraphInstanceLimits::GetInstanceCount(graphcommand::kPowerVsTime), 0);
    EXPECT_EQ(Settings().GetTriggerState(), PlotTrigger::kStopped);
    EXPECT_EQ(window->LastSweep(), nullptr);
}

TEST_F(PvtWindowTest, SingleShotHoldsUntilRearmedWithoutReopening)
{
    EXPECT_EQ(Model().constantLine(0).value, pvf::kHiddenTriggerLevel) << "a free run's line is out of sight";
    EXPECT_FALSE(window->GetCursorForPosition(2500.0, -40.0)) << "a free run keeps the default cursor";

    Settings().SetTriggerType(PlotTrigger::kSingleShot);
    Settings().SetTriggerValue(-60.0F);
    Settings().SetTriggerDelay(1000);
    // One open is allowed for the type change and the start together, so changing the type of a
    // window that isn't streaming must not cost an extra one.
    ExpectBuffers(1);
    window->ApplySettingChange(pvf::kTriggerTypeChanged, 0);
    StartStreaming();
    EXPECT_EQ(Model().constantLine(0).value, -60.0);
    // The cursor changes close to the level line: half a dB away is near enough to drag it, 2 dB
    // away is not.
    EXPECT_EQ(window->GetCursorForPosition(0.0, -60.5), Qt::SizeVerCursor);
    EXPECT_FALSE(window->GetCursorForPosition(0.0, -62.0)) << "beyond a tenth of a division";
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().trigger.triggerOn, 1);
    EXPECT_EQ(requests.back().trigger.triggerKind, 1);
    // The set delay less half the sweep time, 1000 - 2500.
    EXPECT_EQ(requests.back().trigger.triggerParam, -1500);
    // Open and waiting for its level before any sweep: the button reads armed, not off.
    EXPECT_EQ(Settings().GetTriggerState(), PlotTrigger::kArmed);
    const std::optional<pvfpanel::RearmButton> waiting = pvtpanel::Trigger(Settings()).button;
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->textId, pvf::text::kArmed);
    EXPECT_FALSE(waiting->enabled);

    // The sweep begins at the window's start, -1500, in the oven's off half. With 25 µs per point
    // the level rises through -60 at point 60, which is time 0, the trigger instant.
    Feed(OvenSweep(200, -1500, 5000, 1));
    EXPECT_EQ(window->GetTraceState(0), pvf::kStateSweepHeld);
    EXPECT_EQ(Settings().GetTriggerState(), PlotTrigger::kHeld);
    EXPECT_EQ(Model().axisScale(chart::AxisId::X).minimum, -1500.0);
    EXPECT_EQ(Model().axisScale(chart::AxisId::X).maximum, 3500.0);
    EXPECT_EQ(window->Label(CGraphWnd::kStatusLeft)->Text(),
              StringTable::Instance().Format(262, FormatValueKind3(-1500.0, 3)));
    EXPECT_TRUE(window->IsAnnotationShown());
    EXPECT_EQ(Model().annotation(window->AnnotationItem()).text, StringTable::Instance().Text(457));
    EXPECT_EQ(window->Label(CGraphWnd::kInfoLabel)->Text(), FormatDateTimeValue(kSweepStamp));
    const auto* button = dynamic_cast<CPropGridItemButton*>(Row(pvfpanel::kTrigger));
    ASSERT_NE(button, nullptr);

    // Re-arming resumes the buffer that is already open. The trace goes back to waiting, and the
    // checks on the resume count and on the number of buffers tell this from a restart.
    window->ApplySettingChange(pvf::kRearm, 0);
    EXPECT_EQ(Settings().GetTriggerState(), PlotTrigger::kArmed);
    EXPECT_EQ(window->GetTraceState(0), pvf::kStateStreamOpen);
    EXPECT_EQ(buffers.back()->resumes, 1);
    EXPECT_EQ(buffers.size(), 1u) << "no reopening";
}

TEST_F(PvtWindowTest, UpAndDownMoveNothingLeftAndRightStepOnePoint)
{
    ExpectBuffers(1);
    StartStreaming();
    // 100 points over 5000 µs make one step 50 µs, the distance the Right key is expected to move.
    Feed(OvenSweep(100, 0, 5000, 0));
    view.Select(window, true);
    window->ApplySettingChange(settingchange::MarkerOn, 0);
    Settings().SetMarkerValue(2500);
    window->ApplySettingChange(settingchange::MarkerValue, 0);
    // Read back after the window has taken the change, so the comparisons hold even if it adjusts
    // the position.
    const std::int64_t before = Settings().GetMarkerValue();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(window, key);
        EXPECT_EQ(Settings().GetMarkerValue(), before) << key;
    }
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(Settings().GetMarkerValue(), before + 50) << "one point of 50 µs";
    // The label may follow later than the key press, so the check is retried while events are
    // processed.
    QTRY_COMPARE(window->Label(CGraphWnd::kMarkerValue)->Text(), QStringLiteral("At 2.550 ms"));
}

// Both markers read as positions in time. The delta marker shows its own place and not the
// distance to the main one: with 2500 and 4000 it reads 4.000 ms and not 1.500.
TEST_F(PvtWindowTest, MarkersReadAsTimesNeverAsFrequencies)
{
    ExpectBuffers(1);
    StartStreaming();
    Feed(OvenSweep(100, 0, 5000, 0));
    window->ApplySettingChange(settingchange::MarkerOn, 0);
    Settings().SetMarkerType(1);
    window->ApplySettingChange(settingchange::MarkerType, 0);
    struct Case {
        std::int64_t main;
        std::int64_t delta;
        const char* mainText;
        const char* deltaText;
    };
    // The second case stays below a millisecond, where the text changes to whole microseconds, and
    // includes the 0 at the window's start.
    const Case cases[] = {
        {2500, 4000, "At 2.500 ms", "At 4.000 ms"},
        {0, 900, "At 0 \u00B5s", "At 900 \u00B5s"},
    };
    for (const Case& c : cases) {
        Settings().SetMarkerValue(c.main);
        Settings().SetMarkerRValue(c.delta);
        window->ApplySettingChange(settingchange::MarkerValue, 0);
        QTRY_COMPARE(window->Label(CGraphWnd::kMarkerValue)->Text(), QString::fromUtf8(c.mainText));
        QTRY_COMPARE(window->Label(CGraphWnd::kDeltaValue)->Text(), QString::fromUtf8(c.deltaText));
    }
}

TEST_F(PvtWindowTest, PanelFillsFromTheSettingsAndTheSession)
{
    // The rate must be in place before the refresh, because the sweep time row takes its bounds of
    // 196 and 9830 from it.
    ON_CALL(bbc.session, getRadioRate()).WillByDefault(Return(40'000));
    Settings().SetTriggerType(PlotTrigger::kContinuous);
    Settings().SetTriggerDelay(1500);
    // Set too high on purpose. Filling the panel corrects the setting itself and not just the
    // displayed row.
    Settings().SetRefLevel(50);
    auto& panel = dynamic_cast<CGraphControl&>(*window->GetControlPanel());
    panel.RefreshAllItems(false);
    const auto* sweep = dynamic_cast<CPropGridItemEditSpin*>(Row(pvtpanel::kSweepTime));
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->GetMinimum(), 196.0);
    EXPECT_EQ(sweep->GetMaximum(), 9'830.0);
    EXPECT_EQ(sweep->GetDoubleValue(), 5000.0);
    const auto* rbw = dynamic_cast<CPropGridItemEditSpin*>(Row(panelitem::kResolutionBandwidth));
    ASSERT_NE(rbw, nullptr);
    EXPECT_EQ(rbw->GetMinimum(), 50'000.0);
    EXPECT_LT(Settings().GetRefLevel(), 50) << "held to the band's highest amplitude";

    // 5000 -> 2000 µs through the row: the delay narrows to +/-1000 and resets, the stream restarts.
    ExpectBuffers(1);
    StartStreaming();
    // Allows the second open that the restart after the edit needs. Without it the session would
    // be asked once more than expected.
    ExpectBuffers(1);
    // Stands in for a user's edit: the row is given the value 2000 first, and the panel then reads
    // it from the row as a value change. The row is looked up inside the lambda, at the time of
    // the edit.
    ASSERT_TRUE(panel.ApplyItemChange(propgrid::kValueChanged, [&] {
        auto* row = dynamic_cast<CPropGridItemEditSpin*>(Row(pvtpanel::kSweepTime));
        row->SetIntRange(0, 10'000, 2000);
        return row;
    }()));
    EXPECT_EQ(Settings().GetSweepTime(), 2000);
    // Looked up after the edit, because the change of the sweep time fills this row again.
    const auto* delay = dynamic_cast<CPropGridItemEditSpin*>(Row(pvtpanel::kTriggerDelay));
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->GetMinimum(), -1000.0);
    EXPECT_EQ(delay->GetMaximum(), 1000.0);
    EXPECT_EQ(Settings().GetTriggerDelay(), 0);
    // Shows that the restart built a new request from the changed settings.
    EXPECT_EQ(requests.back().sweepUsecs, 2000);
    // The type is still continuous, so the delay can be edited.
    EXPECT_FALSE(delay->GetReadOnly());
}

TEST_F(PvtWindowTest, ExportOfAFreeRunIsReadBackByPython)
{
    ExpectBuffers(1);
    StartStreaming();
    std::vector<float> sweep(1000, -62.5F);
    sweep[1] = 255.0F;
    // The request was sized by the plot's width. The description is changed before the first data
    // arrives, so that it agrees with the 1000 points fed, each 5 µs long.
    buffers.back()->description.numPoints = 1000;
    Feed(sweep);
    Settings().SetTriggerType(PlotTrigger::kContinuous);
    Settings().SetTriggerValue(-65.0F);

    // Goes back to the free run before the export, whose times have to start at 0; with the
    // continuous type they would start at -2.500.
    Settings().SetTriggerType(PlotTrigger::kFreeRun);
    const testcommon::ProgramRun run = spectrumtest::ExportReadByPython(*window);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("Time|"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\n0.000|-62.5\n0.010|-62.5\n"), std::string::npos)
        << "milliseconds; the no-value point at 0.005 left out\n"
        << run.output;
    // The last of the 1000 points lies at 999 * 5 = 4995 µs, one step before the end of the sweep.
    EXPECT_NE(run.output.find("\n4.995|-62.5\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("0.005|"), std::string::npos);
}

// Goes through the graph type table, the way a window is made without naming its class, and checks
// that the row for power vs time yields this kind of window.
TEST_F(PvtWindowTest, FactoryRowMakesTheWindow)
{
    RegisterPlotSettingsKinds();
    RegisterPlotWindowKinds();
    const GraphTypeEntry* row = FindGraphType(graphcommand::kPowerVsTime);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->create, nullptr);
    QWidget* made = row->create(&canvas, OvenSettings());
    EXPECT_NE(qobject_cast<CPlotWndPvT*>(made), nullptr);
    delete made;
    // The table outlives the test. Clearing the entries keeps these factories from showing up in
    // tests that run later in the same process.
    FindGraphType(graphcommand::kPowerVsTime)->create = nullptr;
    FindGraphType(graphcommand::kPowerVsFrequency)->create = nullptr;
}

// A suite name of its own lets a test filter select or leave out the pictures.
class PvtWindowPictures : public PvtWindowTest {};

TEST_F(PvtWindowPictures, FreeRunAndTriggeredPlotsWithThePanel)
{
    ExpectBuffers(1);
    StartStreaming();
    const auto points = static_cast<std::size_t>(requests.back().numPoints);
    // Each sweep starts at phase 7500, so the oven is on for the first 2500 µs and off for the
    // rest. Whole periods between the sweeps keep that edge in place, while the number varies the
    // ripple.
    for (int number = 0; number < 3; ++number)
        Feed(OvenSweep(points, 7500.0 + 20'000.0 * number, 5000, number));
    const QImage freeRun = test_pictures::Picture(*window, QStringLiteral("graphs-pvt"), QStringLiteral("pvt-free-run"));
    // The plot's rectangle is in the chart's coordinates and the picture is of the whole window,
    // so it is shifted by the chart's position before the search for the trace's colour.
    const QRect plot = Model().plotRect().translated(window->Chart()->mapTo(window, QPoint(0, 0)));
    EXPECT_TRUE(test_pictures::HasColor(freeRun, window->GetTraceColor(0), plot)) << "the trace is drawn";

    Settings().SetTriggerType(PlotTrigger::kSingleShot);
    Settings().SetTriggerValue(-60.0F);
    // The stream is running this time, so the change of type has to reopen it with the trigger in
    // the request.
    ExpectBuffers(1);
    window->ApplySettingChange(pvf::kTriggerTypeChanged, 0);
    // The oven switches on at the trigger instant, time 0.
    Feed(OvenSweep(points, 17'500.0, 5000, 4));
    const QImage triggered = test_pictures::Picture(*window, QStringLiteral("graphs-pvt"), QStringLiteral("pvt-single-shot"));
    EXPECT_TRUE(window->IsAnnotationShown());

    // The window deletes its panel; the picture's host gives the page back first.
    EXPECT_FALSE(test_pictures::PictureBeside(triggered, *window->GetControlPanel()->Page(), QStringLiteral("graphs-pvt"),
                                              QStringLiteral("pvt-with-panel"))
                     .isNull());
}

}  // namespace
