// The power-vs-frequency window offscreen with real widgets, its streams on fake buffers of the
// fake session: three traces (live, average, maximum hold) through the window's data messages,
// the first description reaching settings and panel, the hidden no-value points, the trigger
// (single shot and re-arm, the free run's line out of sight, a drag of the line), the panel's
// rows, the white-plot colours, the export read back by Python's csv module, and pictures.
#include "SpectrumTestSupport.h"

#include "common/EnglishLanguageTree.h"
#include "common/FakeSwPlotBuffer.h"
#include "common/TestPictures.h"
#include "graphs-panels/StandardPanel.h"
#include "graphs-window/WindowTestKind.h"

#include "ui/chart/ChartWidget.h"
#include "panels/PanelItemIds.h"
#include "plots/PlotColours.h"
#include "plots/PvfPanel.h"
#include "plots/PvfTexts.h"
#include "plots/ui/CPlotControlPvF.h"
#include "plots/ui/CPlotWndPvF.h"
#include "plots/ui/PlotWindowKinds.h"
#include "ports/GraphTypeTable.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "settings/PlotSettingsKinds.h"
#include "settings/PlotTrigger.h"
#include "support/StringTable.h"
#include "ui/ExportFile.h"
#include "ui/controls/CLabel.h"
#include "ui/propgrid/CPropGridItemButton.h"
#include "ui/propgrid/CPropGridItemEditSpin.h"
#include "viewfile/GraphInstanceLimits.h"
#include "window/SettingChange.h"
#include "window/TracePalette.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

using spectrumtest::kMHz;
using testcommon::FakeSwPlotBuffer;
using ::testing::_;
using ::testing::Return;

// Drives a real power-vs-frequency window over fake buffers. A streaming test states how many
// buffers may open, starts the streams and then feeds sweeps: the points go into a trace's buffer,
// the window's sink is notified and the posted events are delivered. The outcome can then be read
// from the kept sweeps, the settings, the panel rows or, after a refresh, the chart model. The
// order expect, start, feed matters, since feeding picks from the buffers that the opens recorded.
// The picture tests at the end reuse the fixture with a generated scene and look for trace colours
// in the rendered window.
constexpr int kTraces = 3;
// 2025-12-15 16:00 UTC: the sweeps' time stamp.
constexpr std::uint32_t kSweepTime = 1'765'814'400;

// The window with its protected hooks in reach.
class ProbedPvfWindow : public CPlotWndPvF {
public:
    using CPlotWndPvF::CPlotWndPvF;
    using CPlotWndPvF::GetCursorForPosition;
};

class PvfWindowTest : public spectrumtest::SpectrumTest {
protected:
    PvfWindowTest() : view(log, canvas)
    {
        canvas.resize(900, 560);
        auto settings = WifiSettings();
        const std::int16_t kinds[kTraces] = {pvf::kLive, pvf::kAverage, pvf::kMaximumHold};
        // The traces are set up before the settings move into the window; after the move this
        // pointer is empty and tests go through Settings() instead.
        for (int t = 0; t < kTraces; ++t) {
            settings->GetTrace(t)->SetOn(true);
            settings->GetTrace(t)->SetTraceType(kinds[t]);
        }
        window = new ProbedPvfWindow(std::move(settings));
        window->SetViewPort(&view);
        EXPECT_TRUE(window->Create(&canvas));
        window->setGeometry(0, 0, 900, 560);
        canvas.show();
        // Mouse events and pictures need a window that is really shown, so the fixture waits until
        // the canvas is exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    }

    ~PvfWindowTest() override
    {
        // The window goes first, while the canvas, the view and the fake session still exist,
        // because members are destroyed only after this body. The white-plot switch and the state
        // machine are shared by the whole process, so they are put back for the next test.
        delete window;
        BLocalSettings::GetInstance().SetShowWhitePlot(0);
        BSensorStateMachine::ReleaseInstance();
    }

    // The session hands out one fake buffer per open, described as centre 2437 MHz, span 20 MHz
    // and the given point count.
    void ExpectBuffers(int opens, std::uint32_t points = 200)
    {
        // The count is exact, so one open too many or too few fails the test. That is how the
        // tests show whether an action reopened the streams.
        EXPECT_CALL(bbc.session, openSwPlotBuffer(_, _)).Times(opens).WillRepeatedly([this, points](auto*, auto*) {
            auto* buffer = new FakeSwPlotBuffer;
            buffer->description.centerKHz = 2437000;
            buffer->description.spanKHz = 20000;
            buffer->description.numPoints = points;
            buffer->timeStamp = kSweepTime;
            buffers.push_back(buffer);
            return buffer;
        });
    }

    void StartStreaming() { window->ApplySettingChange(settingchange::StartStreaming, 0); }

    // The buffer of the latest open of trace t delivers the points through the window's sink.
    void Feed(int t, const std::vector<float>& points)
    {
        // The index assumes that opens come three at a time in trace order, so the last three
        // entries belong to the running streams. With 6 buffers recorded, trace 1 is at 6 - 3 + 1
        // = 4. Before the first start the list is empty and the index would be out of range.
        FakeSwPlotBuffer& buffer = *buffers[buffers.size() - kTraces + static_cast<std::size_t>(t)];
        buffer.points = points;
        ASSERT_NE(window->Sink(t), nullptr);
        window->Sink(t)->notify();
        // Delivers the window's pending messages at once, so a caller can check the result without
        // running an event loop.
        QCoreApplication::sendPostedEvents(window);
    }
    void FeedAll(const std::vector<float>& points)
    {
        for (int t = 0; t < kTraces; ++t)
            Feed(t, points);
    }

    // Copies the levels the window keeps for a trace. A trace without a sweep gives an empty list,
    // which the reset test relies on.
    std::vector<float> Last(int t) const
    {
        std::vector<float> points;
        if (const SoftSweep* sweep = window->LastSweep(t)) {
            for (unsigned i = 0; i < sweep->getCount(); ++i)
                points.push_back(sweep->getPoint(i));
        }
        return points;
    }

    CPropGridItem* Row(unsigned id) const
    {
        return paneltest::RowWithId(dynamic_cast<CGraphControl&>(*window->GetControlPanel()).Grid(), id);
    }

    CPlotSettingsPvF& Settings() const { return window->PvfSettings(); }
    chart::ChartModel& Model() const { return window->Chart()->model(); }

    // Declaration order matters: the view's constructor takes the log and the canvas, so both must
    // be declared before it.
    EnglishLanguageTree language;
    wintest::Log log;
    QWidget canvas;
    wintest::RecordingView view;
    ProbedPvfWindow* window = nullptr;
    std::vector<FakeSwPlotBuffer*> buffers;
};

TEST_F(PvfWindowTest, ThreeTracesStreamThroughTheWindowAndStopCleanly)
{
    ExpectBuffers(kTraces);
    StartStreaming();
    // Each open trace counts as an instance, so this one window accounts for three.
    EXPECT_EQ(GraphInstanceLimits::GetInstanceCount(graphcommand::kPowerVsFrequency), kTraces);
    for (int t = 0; t < kTraces; ++t)
        EXPECT_EQ(window->GetTraceState(t), pvf::kStateStreamOpen);

    // The first description: settings, then the panel's rows.
    FeedAll({-60.0F, -70.0F, -80.0F});
    EXPECT_EQ(Settings().GetCenterFreq(), 2437 * kMHz);
    EXPECT_EQ(Settings().GetFreqSpan(), 20 * kMHz);
    // The 20 MHz span over the 200 described points gives 100 kHz. The sweeps fed here have only 3
    // points, so the value follows the description and not the sweep's length.
    EXPECT_EQ(Settings().GetRBW(), 100'000);
    const auto* rbw = dynamic_cast<CPropGridItemEditSpin*>(Row(panelitem::kResolutionBandwidth));
    ASSERT_NE(rbw, nullptr);
    EXPECT_EQ(rbw->GetDoubleValue(), 100'000.0);
    // The axis ends follow the description as the header does.
    EXPECT_EQ(window->Label(CGraphWnd::kStatusLeft)->Text(), window->GetXMinText());
    // 2437 MHz less half of the 20 MHz span is 2427 MHz. The fixture's settings began at 2400 MHz,
    // so this text can only come from the description.
    EXPECT_TRUE(window->GetXMinText().contains(QStringLiteral("2.427"))) << window->GetXMinText().toStdString();
    EXPECT_EQ(window->Label(CGraphWnd::kStatusRight)->Text(), window->GetXMaxText());
    for (int t = 0; t < kTraces; ++t)
        EXPECT_EQ(window->GetTraceState(t), pvf::kStateShowing);

    // Falling, rising and a no-value point: the maximum hold never falls, the no-value point
    // keeps the last level and the chart hides it.
    const std::vector<std::vector<float>> sweeps = {
        {-65.0F, -50.0F, -90.0F}, {-61.0F, 255.0F, -85.0F}, {-75.0F, -72.0F, -60.0F}};
    // The hold begins at -60, -70, -80. The first sweep lifts the middle point to -50, the second
    // lifts nothing and its 255 is ignored, and the third lifts the last point to -60, which
    // leaves -60, -50, -60.
    std::vector<float> held = Last(2);
    for (const auto& sweep : sweeps) {
        FeedAll(sweep);
        const std::vector<float> now = Last(2);
        ASSERT_EQ(now.size(), held.size());
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_GE(now[i], held[i]) << "point " << i;
        held = now;
        EXPECT_EQ(Last(0), sweep) << "the live trace shows the sweep as delivered";
    }
    EXPECT_EQ(held, (std::vector<float>{-60.0F, -50.0F, -60.0F}));
    // Fed once more because the loop's last sweep has a real level in the middle, while the chart
    // check needs a live sweep with no value there.
    FeedAll({-61.0F, 255.0F, -85.0F});
    window->RefreshFromData();
    EXPECT_FALSE(chart::IsShownValue(Model().value(0, 1))) << "the live trace's no-value point";
    EXPECT_TRUE(chart::IsShownValue(Model().value(0, 0)));
    EXPECT_EQ(Model().value(2, 1), -50.0) << "the maximum hold kept its level";

    window->ApplySettingChange(settingchange::StopStreaming, 0);
    EXPECT_EQ(GraphInstanceLimits::GetInstanceCount(graphcommand::kPowerVsFrequency), 0);
    EXPECT_EQ(Settings().GetTriggerState(), PlotTrigger::kStopped);
}

TEST_F(PvfWindowTest, ResettingAMaximumHoldStartsItAgainFromTheNextSweep)
{
    ExpectBuffers(kTraces);
    StartStreaming();
    FeedAll({-60.0F, -50.0F, -70.0F});
    // Lower than the first sweep at every point, so the hold must not move.
    FeedAll({-80.0F, -80.0F, -80.0F});
    ASSERT_EQ(Last(2), (std::vector<float>{-60.0F, -50.0F, -70.0F}));

    window->ApplySettingChange(settingchange::DropTraceData, 2);
    EXPECT_TRUE(Last(2).empty());
    // Every level lies below the old hold, so any remnant of it would win the comparison and show
    // up here.
    FeedAll({-75.0F, -78.0F, -79.0F});
    EXPECT_EQ(Last(2), (std::vector<float>{-75.0F, -78.0F, -79.0F})) << "the hold starts from the next sweep";
    window->RefreshFromData();
    EXPECT_EQ(Settings().GetTrace(2)->GetPointCount(), 3);
    EXPECT_EQ(Model().value(2, 1), -78.0) << "the chart draws the trace again";
}

TEST_F(PvfWindowTest, SingleShotHoldsUntilRearmedAndFreeRunHidesTheLine)
{
    EXPECT_EQ(Model().constantLine(0).value, pvf::kHiddenTriggerLevel) << "a free run's line is out of sight";
    EXPECT_FALSE(window->GetCursorForPosition(2410.0 * kMHz, -60.0)) << "a free run never changes the cursor";

    Settings().SetTriggerType(PlotTrigger::kSingleShot);
    Settings().SetTriggerValue(-60.0F);
    ExpectBuffers(kTraces);
    // This message and the start share one expectation, so together they may open three buffers
    // and no more.
    window->ApplySettingChange(pvf::kTriggerTypeChanged, 0);
    StartStreaming();
    EXPECT_EQ(Model().constantLine(0).value, -60.0);
    EXPECT_EQ(Model().constantLine(0).label, CPlotWndPvF::FormatTriggerLabel(-60.0F));
    // Half a dB from the line is close enough to grab it; the 2 dB of the next check are not.
    EXPECT_EQ(window->GetCursorForPosition(2410.0 * kMHz, -60.5), Qt::SizeVerCursor);
    EXPECT_FALSE(window->GetCursorForPosition(2410.0 * kMHz, -62.0)) << "beyond a tenth of a division";

    // Both points exceed the -60 dBm level, so this sweep fires the trigger and is held.
    FeedAll({-55.0F, -58.0F});
    EXPECT_EQ(window->GetTraceState(0), pvf::kStateSweepHeld);
    EXPECT_EQ(Settings().GetTriggerState(), PlotTrigger::kHeld);
    EXPECT_FALSE(window->Label(CGraphWnd::kInfoLabel)->Text().isEmpty()) << "the held sweep's time";

    // Re-arming resumes the buffers that are already open: each of the first three sees one
    // resume, and a fresh open would exceed the count set above.
    window->ApplySettingChange(pvf::kRearm, 0);
    EXPECT_EQ(Settings().GetTriggerState(), PlotTrigger::kArmed);
    for (int t = 0; t < kTraces; ++t) {
        EXPECT_EQ(window->GetTraceState(t), pvf::kStateStreamOpen);
        EXPECT_EQ(buffers[static_cast<std::size_t>(t)]->resumes, 1);
    }

    Settings().SetTriggerType(PlotTrigger::kFreeRun);
    // Changing the type while the streams run reopens all three, which needs an expectation of its
    // own.
    ExpectBuffers(kTraces);
    window->ApplySettingChange(pvf::kTriggerTypeChanged, 0);
    EXPECT_EQ(Model().constantLine(0).value, pvf::kHiddenTriggerLevel);
}

TEST_F(PvfWindowTest, DraggingTheTriggerLineMovesTheLevelAndRestartsOnce)
{
    Settings().SetTriggerType(PlotTrigger::kContinuous);
    Settings().SetTriggerValue(-60.0F);
    window->ApplySettingChange(pvf::kTriggerTypeChanged, 0);
    ExpectBuffers(kTraces);
    // The three opens of this start are verified and cleared right after it, so the count set
    // before the drag covers the restart alone.
    StartStreaming();
    ::testing::Mock::VerifyAndClearExpectations(&bbc.session);

    chart::ChartWidget& chart = *window->Chart();
    const chart::ChartModel& model = Model();
    // Finds the pixel row of a level by scanning the chart's middle column from the top. Levels
    // fall as y grows, so the first row at or below the level is the nearest match from that side;
    // -1 means the level is not on the chart.
    const auto pixelY = [&](double level) {
        for (int y = 0; y < chart.height(); ++y) {
            if (model.pixelToValue(QPointF(chart.width() / 2.0, y)).value <= level)
                return y;
        }
        return -1;
    };
    const QPoint onLine(chart.width() / 2, pixelY(-60.0));
    const chart::ChartValue lineValue = model.pixelToValue(onLine);
    // An assertion rather than an expectation: if the press point could not grab the line, the
    // drag below would prove nothing.
    ASSERT_TRUE(window->GetCursorForPosition(lineValue.x, lineValue.value)) << lineValue.x << " " << lineValue.value;

    // Every active trace restarts once, on the release.
    ExpectBuffers(kTraces);
    QTest::mouseMove(&chart, onLine);
    QTest::mousePress(&chart, Qt::LeftButton, {}, onLine);
    const QPoint target(onLine.x(), pixelY(-40.0));
    // Eleven moves in steps of a tenth, the first on the press point itself. A restart on each
    // move would open far more than the three buffers expected.
    for (int step = 0; step <= 10; ++step)
        QTest::mouseMove(&chart, onLine + (target - onLine) * step / 10);
    // Checked while the button is still down, so settings, line and panel row must follow the
    // pointer before the release. The tolerance of 1 dB leaves room for rounding the level to a
    // whole pixel row.
    EXPECT_NEAR(Settings().GetTriggerValue(), -40.0, 1.0);
    EXPECT_NEAR(model.constantLine(0).value, Settings().GetTriggerValue(), 1e-3);
    const auto* level = dynamic_cast<CPropGridItemEditSpin*>(Row(pvfpanel::kTriggerLevel));
    ASSERT_NE(level, nullptr);
    EXPECT_NEAR(level->GetDoubleValue(), Settings().GetTriggerValue(), 0.1);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, target);
}

TEST_F(PvfWindowTest, PanelRowsFollowTheSessionAndTheTrigger)
{
    ON_CALL(bbc.session, getRadioRate()).WillByDefault(Return(40'000));
    // The window was built before the rate was set, so the row is filled again before its limits
    // are read.
    window->GetControlPanel()->FillGrid(panelitem::kResolution, false);
    const auto* rbw = dynamic_cast<CPropGridItemEditSpin*>(Row(panelitem::kResolutionBandwidth));
    ASSERT_NE(rbw, nullptr);
    EXPECT_EQ(rbw->GetMinimum(), 9'765.0);
    EXPECT_EQ(rbw->GetMaximum(), 1'250'000.0);

    ASSERT_NE(dynamic_cast<CPropGridItemButton*>(Row(pvfpanel::kTrigger)), nullptr);
    const auto* level = dynamic_cast<CPropGridItemEditSpin*>(Row(pvfpanel::kTriggerLevel));
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->GetReadOnly()) << "free run";
    Settings().SetTriggerType(PlotTrigger::kSingleShot);
    Settings().SetTriggerState(PlotTrigger::kHeld);
    // The level pointer is used again after each refill, so refilling must update the row in
    // place; an item made anew would leave the pointer dangling.
    window->GetControlPanel()->FillGrid(pvfpanel::kTrigger, true);
    EXPECT_FALSE(level->GetReadOnly());
    Settings().SetTriggerType(PlotTrigger::kFreeRun);
    window->GetControlPanel()->FillGrid(pvfpanel::kTrigger, true);
    EXPECT_TRUE(level->GetReadOnly());

    EXPECT_EQ(Row(panelitem::kFirstTraceType + 2)->GetValue(), StringTable::Instance().Text(pvf::text::kMaximumHold));
}

TEST_F(PvfWindowTest, WhitePlotRecoloursInOnePassWithoutReopening)
{
    ExpectBuffers(kTraces);
    StartStreaming();
    FeedAll({-60.0F, -70.0F, -80.0F});
    BLocalSettings::GetInstance().SetShowWhitePlot(1);
    window->ApplyColorScheme();
    for (int t = 0; t < kTraces; ++t) {
        // The exclusive-or flips red, green and blue and keeps the alpha byte: 0xFF102030 would
        // become 0xFFEFDFCF.
        const std::uint32_t inverted = tracepalette::TraceColour(t, false) ^ 0x00FFFFFFu;
        EXPECT_EQ(window->GetTraceColor(t).rgba(), inverted) << "trace " << t << " follows the white plot";
        EXPECT_EQ(Model().seriesColour(t), inverted);
    }
    EXPECT_EQ(Model().plotBackground(), 0xFFFFFFFFu);
    EXPECT_EQ(Model().axisTextColour(chart::AxisId::X), 0xFF000000u);
    EXPECT_EQ(Model().constantLine(0).colour, 0xFF000000u) << "the trigger line follows the foreground";
    for (int t = 0; t < kTraces; ++t)
        EXPECT_EQ(window->GetTraceState(t), pvf::kStateShowing) << "no stream reopened";
}

TEST_F(PvfWindowTest, ExportThroughTheWindowIsReadBackByPython)
{
    ExpectBuffers(kTraces, 3);
    StartStreaming();
    // Changed after the opens but before the first sweep, because the window takes centre and span
    // from the description when data arrives. Three points over 3 MHz then have their centres at
    // 2400.5, 2401.5 and 2402.5 MHz, and the middle one is left out for its 255.
    for (FakeSwPlotBuffer* buffer : buffers) {
        buffer->description.centerKHz = 2'401'500;
        buffer->description.spanKHz = 3'000;
    }
    Feed(0, {-50.04F, 255.0F, -71.26F});
    // Written straight into the settings without a change message, so the streams keep their sweep
    // and the export still gains its trigger row.
    Settings().SetTriggerType(PlotTrigger::kContinuous);
    Settings().SetTriggerValue(-65.0F);

    const testcommon::ProgramRun run = spectrumtest::ExportReadByPython(*window);
    ASSERT_EQ(run.status, 0) << run.errors;
    // The leading bar shows that the level is a field of its own, after the row's name.
    EXPECT_NE(run.output.find("|-65 dBm\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Trace 1\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("2400.50|-50.0\n2402.50|-71.3\n"), std::string::npos)
        << "bin centres; the no-value point left out\n"
        << run.output;
}

TEST_F(PvfWindowTest, FactoryRowMakesTheWindow)
{
    RegisterPlotSettingsKinds();
    RegisterPlotWindowKinds();
    const GraphTypeEntry* row = FindGraphType(graphcommand::kPowerVsFrequency);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->create, nullptr);
    QWidget* made = row->create(&canvas, WifiSettings());
    EXPECT_NE(qobject_cast<CPlotWndPvF*>(made), nullptr);
    delete made;
    // The entry belongs to a table that outlives the test, so the factory is taken out again.
    FindGraphType(graphcommand::kPowerVsFrequency)->create = nullptr;
}

}  // namespace

namespace {

// A sweep of 200 points over the description's 20 MHz: a noise floor near -95 dBm with an
// access point's hump in the middle, varied by the sweep number.
std::vector<float> SceneSweep(int number)
{
    std::vector<float> points(200);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Point 100 is the hump's centre, and 30 points, or 3 MHz at 0.1 MHz a point, change the
        // offset by 1. Before noise, point 100 is at -95 + 50 = -45 dBm, point 130 at -95 + 50/e,
        // about -77 dBm, and the ends are at the floor.
        const double offset = (static_cast<double>(i) - 100.0) / 30.0;
        // A sine serves as noise of at most 4 dB either way, so a sweep number gives the same
        // points in every run.
        const double noise = 4.0 * std::sin(static_cast<double>(i * 7 + static_cast<std::size_t>(number) * 13) * 0.37);
        // The last term lowers the sweep by 0, 3 or 6 dB in turn, which helps to keep the live,
        // average and held curves apart.
        points[i] = static_cast<float>(-95.0 + 50.0 * std::exp(-offset * offset) + noise - (number % 3) * 3.0);
    }
    return points;
}

class PvfWindowPictures : public PvfWindowTest {
protected:
    void FeedScene()
    {
        Settings().SetTriggerType(PlotTrigger::kContinuous);
        // Every sweep of the scene passes this level: even 6 dB lower and with 4 dB of noise
        // against it, the hump's centre is at -55 dBm.
        Settings().SetTriggerValue(-60.0F);
        window->ApplySettingChange(pvf::kTriggerTypeChanged, 0);
        ExpectBuffers(kTraces);
        StartStreaming();
        // The last sweep is number 7, lowered by 3 dB, while numbers 0, 3 and 6 are not lowered,
        // so the live curve ends mostly below the maximum hold.
        for (int number = 0; number < 8; ++number)
            FeedAll(SceneSweep(number));
        window->RefreshFromData();
    }
};

TEST_F(PvfWindowPictures, ThreeTracesWithTheTriggerLineBlackAndWhiteAndWithThePanel)
{
    FeedScene();
    const QImage black = test_pictures::Picture(*window, QStringLiteral("graphs-spectrum"), QStringLiteral("pvf-window"));
    // The plot's rectangle is in the chart's coordinates and the picture in the window's, so it is
    // shifted by the chart's position. Limiting the search to it keeps colours elsewhere in the
    // window from counting as a drawn trace.
    const QRect plot = window->Chart()->model().plotRect().translated(window->Chart()->mapTo(window, QPoint(0, 0)));
    for (int t = 0; t < kTraces; ++t)
        EXPECT_TRUE(test_pictures::HasColor(black, window->GetTraceColor(t), plot)) << "trace " << t << " drawn";
    // The held sweep's date and time in full beside the title.
    const CLabel& time = *window->Label(CGraphWnd::kInfoLabel);
    EXPECT_FALSE(time.Text().isEmpty());
    EXPECT_EQ(time.ShownText(), time.Text());

    BLocalSettings::GetInstance().SetShowWhitePlot(1);
    window->ApplyColorScheme();
    const QImage white = test_pictures::Picture(*window, QStringLiteral("graphs-spectrum"), QStringLiteral("pvf-window-white"));
    // Samples one pixel just inside the plot's top edge, where the background is expected and not
    // a curve.
    EXPECT_EQ(QColor(white.pixel(plot.center().x(), plot.top() + 2)), QColor(Qt::white));
    // The black scheme comes back before the panel is pictured, because the panel is set beside
    // the black image taken first.
    BLocalSettings::GetInstance().SetShowWhitePlot(0);
    window->ApplyColorScheme();

    // The panel beside the window, as the control bar shows it.
    // The window deletes its panel; the picture's host gives the page back first.
    EXPECT_FALSE(test_pictures::PictureBeside(black, *window->GetControlPanel()->Page(), QStringLiteral("graphs-spectrum"),
                                              QStringLiteral("pvf-window-with-panel"))
                     .isNull());
}

TEST_F(PvfWindowPictures, InASteadySceneTheLiveTraceLiesOnTop)
{
    // Kinds in the order that drew the live trace first: maximum hold, live, average.
    const std::int16_t kinds[kTraces] = {pvf::kMaximumHold, pvf::kLive, pvf::kAverage};
    // Written before the start, so the streams open with these kinds. The live trace sits between
    // the other two, so drawing by trace number in either direction would not put it on top.
    for (int t = 0; t < kTraces; ++t)
        Settings().GetTrace(t)->SetTraceType(kinds[t]);
    ExpectBuffers(kTraces);
    StartStreaming();
    // Feeding the same sweep three times makes the maximum and the average equal to the live
    // levels. The curves then coincide, and only the colour of the topmost one can be seen.
    for (int number = 0; number < 3; ++number)
        FeedAll(SceneSweep(0));
    window->RefreshFromData();
    const QImage steady = test_pictures::Picture(*window, QStringLiteral("graphs-spectrum"), QStringLiteral("pvf-window-steady"));
    // Below the channel's power label, which takes the first trace's colour.
    const QRect plot = window->Chart()->model().plotRect().translated(window->Chart()->mapTo(window, QPoint(0, 0))).adjusted(0, 30, 0, 0);
    EXPECT_TRUE(test_pictures::HasColor(steady, window->GetTraceColor(1), plot)) << "the live trace";
    EXPECT_FALSE(test_pictures::HasColor(steady, window->GetTraceColor(0), plot)) << "the maximum hold under it";
    EXPECT_FALSE(test_pictures::HasColor(steady, window->GetTraceColor(2), plot)) << "the average under it";
}

}  // namespace
