// The time chart windows offscreen with real widgets on the fake session, live on its Wi-Fi
// sensor: their buffers opened per trace with sinks, the history shown at once and the newer
// records added per notice, the redraw 20 ms later with the axis ending at the session time,
// hover tips, exports read back by Python's csv module, their panels, and pictures of each
// chart with its panel beside it.
#include "TimeChartsTestSupport.h"

#include "common/EnglishLanguageTree.h"
#include "common/TestPictures.h"
#include "graphs-spectrum/SpectrumTestSupport.h"
#include "graphs-panels/StandardPanel.h"
#include "graphs-window/WindowTestKind.h"

#include "alerts/CAlertSettings.h"
#include "bbc/BBCBand.h"
#include "bbc/BBCChannel.h"
#include "charts/CChartSettingsDCvT.h"
#include "charts/ChartTexts.h"
#include "charts/TimeChartTexts.h"
#include "charts/CChartSettingsDvT.h"
#include "charts/TimeChartSettingsKinds.h"
#include "charts/ui/CChartControlDCvT.h"
#include "charts/ui/CChartControlDvT.h"
#include "charts/ui/CChartWndDCvT.h"
#include "charts/ui/CChartWndDvT.h"
#include "charts/ui/TimeChartWindowKinds.h"
#include "ports/GraphTypeTable.h"
#include "propgrid/PropGridCodes.h"
#include "session/BSensorStateMachine.h"
#include "support/StringTable.h"
#include "ui/chart/ChartWidget.h"
#include "ui/controls/CLabel.h"
#include "ui/propgrid/CPropGridItem.h"
#include "ui/propgrid/CPropGridItemCheck.h"
#include "ui/propgrid/CPropGridItemCombo.h"
#include "ui/propgrid/CPropGridItemEdit.h"
#include "ui/propgrid/CPropGridItemOnOffClr.h"
#include "ui/propgrid/PropGrid.h"
#include "window/SettingChange.h"

#include <QTest>

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <utility>

namespace {

using ::testing::_;
using ::testing::ElementsAre;
using timecharts::kNoValue;
using timetest::kNoon;

// The kinds with their refresh timer in reach.
template <class Kind>
class Probe : public Kind {
public:
    using Kind::Kind;
    using Kind::RefreshTimer;
};

using DutyProbe = Probe<CChartWndDCvT>;
using DevicesProbe = Probe<CChartWndDvT>;

// Runs both chart windows against fake stream buffers and checks the chart model, labels, hover
// text, exports and panels. Two session hooks make a buffer for each open call, fill it from the
// fixture's records, keep it by channel or category, and note the call in one of these entries,
// where a field the stream does not have stays 0. A typical test goes live, prepares records and
// calls Show, which opens the buffers. For newer data it replaces a buffer's records, calls
// Notify, and waits in Redrawn before it reads the model.
struct Opened {
    int channel = 0;
    std::int64_t span = 0;
    int kind = 0;
    int category = 0;
    int interval = 0;
};

// Holds everything a chart window leans on while it is open: the canvas it lies on, the view it
// reports to and the buffers it reads. The view is built from the log and the canvas, so both are
// declared before it.
class TimeChartWindow : public timetest::TimeChartTest {
protected:
    TimeChartWindow() : view(log, canvas)
    {
        RegisterTimeChartSettingsKinds();
        RegisterTimeChartWindowKinds();
        // The session started an hour before noon, so the default range of ten minutes lies wholly
        // inside it.
        bbc.session.canned.captureInfo.currentTime = kNoon;
        bbc.session.canned.captureInfo.sessionStartTime = kNoon - 3600;
        // The default action runs for every open call, also when a changed range restarts a
        // stream, so one channel can get several buffers in a test.
        ON_CALL(bbc.session, openSmcPlotBuffer(_, _, _, _))
            .WillByDefault([this](int channel, std::int64_t span, int kind, NotificationCallback*) {
                auto* buffer = new testcommon::FakeSmcPlotBuffer;
                // The fixture owns the buffer through the list below; the window only borrows the
                // returned pointer. The buffer thus stays readable for the test after its stream
                // has ended.
                buffer->callerOwned = true;
                buffer->interval = spacing;
                // The records are copied when the buffer opens, so they must be set before Show;
                // later changes go to the buffer itself. A channel without an entry gets an empty
                // list, which gives a trace that streams but has nothing to draw.
                buffer->records = dutyRecords[channel];
                // The latest buffer of a channel replaces the earlier one in the map; the earlier
                // one lives on in the owning list.
                dutyBuffers[channel] = buffer;
                owned.emplace_back(buffer);
                opened.push_back({channel, span, kind, 0, 0});
                return buffer;
            });
        ON_CALL(bbc.session, openDeviceStatsBuffer(_, _, _, _, _, _))
            .WillByDefault([this](int channel, int category, int interval, int span, int kind, NotificationCallback*) {
                auto* buffer = new testcommon::FakeDeviceStatsBuffer;
                buffer->callerOwned = true;
                buffer->interval = interval;
                // Every category receives the same records; only the map below tells the buffers
                // apart.
                buffer->records = countRecords;
                countBuffers[category] = buffer;
                owned.emplace_back(buffer);
                opened.push_back({channel, span, kind, category, interval});
                return buffer;
            });
        canvas.resize(900, 560);
    }

    ~TimeChartWindow() override
    {
        // The window goes first, while the buffers, the canvas and the state machine still exist.
        // Left to the members' own destruction, the buffers would be gone before the canvas. A
        // test that deletes the window itself must clear or replace the pointer, or it would be
        // deleted twice.
        delete window;
        BSensorStateMachine::ReleaseInstance();
    }

    void GoLive()
    {
        // On failure ASSERT_EQ leaves only this helper; the test body carries on and fails at its
        // next expectation.
        ASSERT_EQ(BSensorStateMachine::GetInstance().GoLive(QString(), false), BSensorStateMachine::kDone);
    }

    // Creates the chart, gives it its view before Create, and waits until the canvas is on screen.
    // Without settings the chart starts with the defaults of its kind. The fixture remembers only
    // the latest window, so a test showing a second one has to delete the first.
    template <class Kind>
    Kind* Show(std::unique_ptr<CGraphSettings> settings = nullptr)
    {
        auto* shown = new Kind(std::move(settings));
        shown->SetViewPort(&view);
        EXPECT_TRUE(shown->Create(&canvas));
        shown->setGeometry(QRect(QPoint(0, 0), canvas.size()));
        canvas.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        window = shown;
        return shown;
    }

    void InstallCategories(std::vector<std::pair<int, std::u16string>> table)
    {
        // The actions run long after this call has returned, so each keeps its own copy of the
        // table.
        ON_CALL(bbc.session, getDeviceCategoryCount).WillByDefault([table] { return static_cast<int>(table.size()); });
        ON_CALL(bbc.session, cpyDeviceCategories(_, _)).WillByDefault([table](kestor::DeviceCategory* out, int max) {
            // Never writes more entries than the caller has room for, and returns how many were
            // written.
            const int count = std::min(max, static_cast<int>(table.size()));
            for (int i = 0; i < count; ++i) {
                const auto& [id, name] = table[static_cast<std::size_t>(i)];
                out[i] = kestor::DeviceCategory();
                // A negative id travels as unsigned: -6 becomes 4294967290 and is read back as -6
                // by the panel.
                out[i].id = static_cast<std::uint32_t>(id);
                // Only the characters are copied, so the end of the name relies on the fresh entry
                // assigned above. A name must be shorter than the array.
                std::copy(name.begin(), name.end(), out[i].name);
            }
            return count;
        });
    }

    // Lets the redraw that new data armed run.
    template <class Kind>
    void Redrawn(Kind& chart)
    {
        // Returns at once when no redraw is armed, so it belongs after Show or Notify. The five
        // seconds are only an upper limit for a slow machine.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !chart.IsRefreshArmed(); }, 5000));
    }

    // A notice of trace n's sink, handled as the window's message.
    template <class Kind>
    void Notify(Kind& chart, int n)
    {
        // A trace that does not stream has no sink, and the helper ends here instead of calling
        // through null.
        ASSERT_NE(chart.Sink(n), nullptr);
        chart.Sink(n)->notify();
        // The notice reaches the window as a message, so it has to be processed before the new
        // records are added. The redraw is still pending afterwards.
        QCoreApplication::processEvents();
    }

    // Needs a window from Show; a window of another kind makes the cast throw.
    chart::ChartModel& Model() const { return dynamic_cast<CGraphWndCfx&>(*window).Core().Model(); }

    // The series share one number of points, so a place where this series has no sample comes back
    // as kNoValue and is not skipped.
    std::vector<double> Values(int series) const
    {
        std::vector<double> values;
        for (int p = 0; p < Model().pointCount(); ++p)
            values.push_back(Model().value(series, p));
        return values;
    }

    // Streams are opened by the manager's runtime id while settings hold the lasting channel id,
    // so the two have to be translated before they can be compared. An unknown id fails the test.
    std::int32_t RuntimeIdOf(const BBCChannelizationID& id) const
    {
        std::int32_t runtimeId = 0;
        EXPECT_TRUE(bbc.Manager().GetRuntimeId(id, runtimeId));
        return runtimeId;
    }

    // Captions, hover tips and choices are compared as English text.
    EnglishLanguageTree language;
    wintest::Log log;
    QWidget canvas;
    wintest::RecordingView view;
    CGraphWnd* window = nullptr;
    // Seconds between two samples of a duty cycle buffer. It sets where the first sample starts
    // and when a later one counts as missed.
    int spacing = 2;
    std::map<int, std::vector<SmcAqStats>> dutyRecords;
    std::vector<DeviceStats> countRecords;
    std::map<int, testcommon::FakeSmcPlotBuffer*> dutyBuffers;
    std::map<int, testcommon::FakeDeviceStatsBuffer*> countBuffers;
    std::vector<std::unique_ptr<KestorStream>> owned;
    // In the order of the calls. A test clears it before a change to see only the streams that
    // change opens.
    std::vector<Opened> opened;
};

TEST_F(TimeChartWindow, DutyCycleShowsTheHistoryAtOnceThenEveryNewRecordPerNotice)
{
    GoLive();
    const CChartSettingsDCvT defaults;
    const std::int32_t channel1 = RuntimeIdOf(defaults.Trace(0).GetChannelId());
    // Only the first channel gets records; the two other default channels stream empty buffers.
    dutyRecords[channel1] = timetest::DutyPoints({{kNoon - 4, 10.f}, {kNoon - 2, 20.f}, {kNoon, 30.f}});
    auto* chart = Show<DutyProbe>();
    // The three default traces stream: one buffer each, span 600, the average.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].channel, channel1);
    EXPECT_EQ(opened[0].span, 600);
    EXPECT_EQ(opened[0].kind, 0);
    EXPECT_EQ(chart->GetTraceState(0), 1);
    EXPECT_EQ(chart->GetTraceState(1), 9);
    // The history was read once while opening, before any notice came.
    EXPECT_EQ(dutyBuffers[channel1]->copies, 1);
    Redrawn(*chart);
    EXPECT_EQ(chart->LastRefreshTime(), kNoon);
    EXPECT_EQ(Model().axisScale(chart::AxisId::X).minimum, double(kNoon - 600));
    EXPECT_EQ(Model().axisScale(chart::AxisId::X).maximum, double(kNoon));
    // Three records give four points. A sample covers the two seconds before its time, so the
    // first one, at noon - 4, also gets a point at its start, noon - 6, with the same value.
    EXPECT_THAT(Values(0), ElementsAre(10.0, 10.0, 20.0, 30.0));
    EXPECT_EQ(Model().xValue(0, 0), double(kNoon - 6));
    EXPECT_TRUE(Model().isSeriesVisible(0));
    EXPECT_FALSE(Model().isSeriesVisible(1));  // its buffer is empty
    EXPECT_TRUE(chart->HasData());
    // Ten steps over 600 s make one minute per label, from 11:50:00 to 12:00:00.
    EXPECT_EQ(Model().tickLabel(chart::AxisId::X, 0), "11:50:00");
    EXPECT_EQ(Model().tickLabel(chart::AxisId::X, 10), "12:00:00");
    EXPECT_EQ(chart->Label(CGraphWnd::kSpanValue)->Text(), "10 Minutes");
    EXPECT_EQ(chart->GetTraceName(0), "WiFi Ch. 1, Avg");

    // Two records behind one notice: both added, once; the axis follows the session's time.
    dutyBuffers[channel1]->records = timetest::DutyPoints({{kNoon - 2, 20.f}, {kNoon, 30.f}, {kNoon + 2, 40.f}, {kNoon + 4, 50.f}});
    // The axis ends at the session's time, so the clock has to move together with the records. Of
    // the four records two are already shown, and only those after noon are added: 4 + 2 = 6
    // points.
    bbc.session.canned.captureInfo.currentTime = kNoon + 4;
    Notify(*chart, 0);
    EXPECT_TRUE(chart->IsRefreshArmed());
    Redrawn(*chart);
    EXPECT_EQ(chart->LastRefreshTime(), kNoon + 4);
    EXPECT_THAT(Values(0), ElementsAre(10.0, 10.0, 20.0, 30.0, 40.0, 50.0));
    // The points belong to the chart's own settings; the separate defaults object is untouched.
    EXPECT_EQ(defaults.Trace(0).GetPointCount(), 0);
    EXPECT_EQ(chart->Settings()->GetTrace(0)->GetPointCount(), 6);

    // A missed sample leaves a gap; values beyond 100 % are held at the top.
    dutyBuffers[channel1]->records = timetest::DutyPoints({{kNoon + 10, 120.f}});
    // After noon + 4 the next sample was due at noon + 6. The one at noon + 10 covers the time
    // from noon + 8, so a gap is put in before its start and end points.
    Notify(*chart, 0);
    Redrawn(*chart);
    EXPECT_THAT(Values(0), ElementsAre(10.0, 10.0, 20.0, 30.0, 40.0, 50.0, kNoValue, 100.0, 100.0));

    // Hover between samples names the nearer one; the export lists the valued points.
    EXPECT_EQ(chart->HoverTextAt(kNoon + 1), "@ 12:00:02\n-----\nTrace 1: 40.0%");
    // Noon + 1 above is equally far from two samples, and the later one is named. Noon - 100 lies
    // well before the first point, so there is no tip at all.
    EXPECT_EQ(chart->HoverTextAt(kNoon - 100), QString());
    const testcommon::ProgramRun run = spectrumtest::ExportReadByPython(*chart);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("Trace 1\nTime|Duty Cycle (%)\n11:59:54|10.0\n11:59:56|10.0\n"), std::string::npos)
        << run.output;
    // The chart holds this sample at 100, but the export gives the measured 120.0. The empty line
    // after it ends the trace's block.
    EXPECT_NE(run.output.find("12:00:10|120.0\n\n"), std::string::npos) << run.output;
    // Only the shown trace's points.
    EXPECT_EQ(run.output.find("Trace 2\nTime"), std::string::npos) << run.output;

    const QImage picture = test_pictures::Picture(*chart, "graphs-timecharts", "duty-cycle-vs-time");
    auto* panel = dynamic_cast<CChartControlDCvT*>(chart->GetControlPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(test_pictures::PictureBeside(picture, *panel, "graphs-timecharts", "duty-cycle-vs-time-with-panel")
                     .isNull());

    // The panel: the range, and statistics fixed at the average up to 14400 s.
    CPropGridItem* range = paneltest::RowWithId(panel->Grid(), CChartControlDCvT::kRangeItem);
    // The items of a group follow the traces, so + 1 is the statistic of the second trace.
    CPropGridItem* statistic = paneltest::RowWithId(panel->Grid(), CChartControlDCvT::kStatisticItems + 1);
    ASSERT_NE(range, nullptr);
    ASSERT_NE(statistic, nullptr);
    EXPECT_EQ(range->GetValue(), "10 Minutes");
    EXPECT_EQ(range->GetConstraints().size(), 6);
    EXPECT_EQ(statistic->GetValue(), "Average");
    EXPECT_TRUE(statistic->GetReadOnly());
    EXPECT_EQ(paneltest::RowWithId(panel->Grid(), CChartControlDCvT::kChannelItems)->GetValue(), "WiFi Ch. 1");

    // Eight hours: aggregates, the statistics editable; the streams restart with the new span.
    opened.clear();
    range->SetValue("8 Hours");
    // SetValue changes only the row; the report to the panel is what carries the new value into
    // the settings and restarts the streams.
    panel->ApplyItemChange(propgrid::kValueChanged, range);
    EXPECT_EQ(chart->TimeSettings().GetRange(), 28800);
    EXPECT_FALSE(statistic->GetReadOnly());
    EXPECT_EQ(statistic->GetConstraints().size(), 3);
    // Each of the three traces that are on is opened again, because a buffer is tied to the span
    // it was opened with.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].span, 28800);
    statistic->SetValue("Minimum");
    panel->ApplyItemChange(propgrid::kValueChanged, statistic);
    // "Minimum" is stored as type 2, and the same number is handed to the stream.
    EXPECT_EQ(opened.back().kind, 2);
    // Back to one hour: the statistic shows the average again but keeps the stored type.
    range->SetValue("1 Hour");
    panel->ApplyItemChange(propgrid::kValueChanged, range);
    EXPECT_TRUE(statistic->GetReadOnly());
    EXPECT_EQ(statistic->GetValue(), "Average");
    // The shown text and the stored type differ on purpose here: the short range displays the
    // average while type 2 stays in the settings.
    EXPECT_EQ(chart->Settings()->GetTrace(1)->GetTraceType(), 2);
    EXPECT_EQ(chart->Label(CGraphWnd::kSpanValue)->Text(), "1 Hour");
}

TEST_F(TimeChartWindow, DutyCycleShowsTheAlertBandsOnAWifiSensorWithSpectrumAlertsOn)
{
    GoLive();
    CAlertSettings* alerts = &CAlertSettings::CreateInstance();
    // Switched on before the window exists, so the bands come from the window's own start and not
    // from a later update.
    alerts->SetValue(AlertValue::SpectrumAlertEnabled, 1);
    auto* chart = Show<DutyProbe>();
    ASSERT_EQ(Model().colourBandCount(), 2);
    EXPECT_EQ(Model().colourBand(0).from, double(alerts->GetValue(AlertValue::TotalChannelUtilizationHigh)));
    EXPECT_EQ(Model().colourBand(0).to, 100.0);
    // The two bands meet at the threshold: the upper one runs from it to 100, the lower one ends
    // where the upper begins.
    EXPECT_EQ(Model().colourBand(1).to, Model().colourBand(0).from);
    alerts->SetValue(AlertValue::SpectrumAlertEnabled, 0);
    // An open chart takes over a changed alert setting through this call.
    chart->ApplyAlertSettings();
    EXPECT_EQ(Model().colourBandCount(), 0);
}

TEST_F(TimeChartWindow, DevicesCountOneCategoryOnTheChosenBandWithAnAxisFromTheMaximum)
{
    GoLive();
    // Two categories share a name on purpose, and one id is negative.
    InstallCategories({{-6, u"In-Network AP"}, {7, u"Bluetooth"}, {4, u"Bluetooth"}});
    auto settings = std::make_unique<CChartSettingsDvT>();
    const BBCBand& band = MonitoredBand("2.4 GHz");
    settings->SetChannelId(band.GetId());
    settings->SetChannelName(band.GetName());
    settings->Trace(0).SetOn(true);
    settings->Trace(0).SetCategoryId(-6);
    // The spacing is the 20 s interval the chart asks for. As with the duty cycle, the first count
    // is also drawn at its start, noon - 60, which gives four points for three records.
    countRecords = timetest::CountPoints({{kNoon - 40, 2}, {kNoon - 20, 3}, {kNoon, 3}});
    auto* chart = Show<DevicesProbe>(std::move(settings));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].channel, RuntimeIdOf(band.GetId()));
    EXPECT_EQ(opened[0].category, -6);
    EXPECT_EQ(opened[0].interval, 20);
    EXPECT_EQ(opened[0].span, 600);
    Redrawn(*chart);
    EXPECT_THAT(Values(0), ElementsAre(2.0, 2.0, 3.0, 3.0));
    EXPECT_EQ(chart->MaximumValue(), 3.0);
    // A maximum of 3 still gets an axis up to 10, so the ten steps fall on whole devices. Later 14
    // raises it to 20, with steps of 2.
    EXPECT_EQ(Model().axisScale(chart::AxisId::Amplitude).maximum, 10.0);
    for (int tick = 0; tick <= 10; ++tick)
        EXPECT_EQ(Model().tickLabel(chart::AxisId::Amplitude, tick), QString::number(tick));
    EXPECT_EQ(chart->Label(CTimeChartWnd::kChannelValue)->Text(), "2.4 GHz");

    // A bucket cut a second later than the last one added is not new; the next one is.
    countBuffers[-6]->records = timetest::CountPoints({{kNoon - 19, 3}, {kNoon + 1, 3}, {kNoon + 21, 14}});
    bbc.session.canned.captureInfo.currentTime = kNoon + 21;
    // The last bucket added was at noon. Noon + 1 is the same bucket cut a little later, while
    // noon + 21 is a full interval further and is added, so the points grow from four to five.
    Notify(*chart, 0);
    Redrawn(*chart);
    EXPECT_THAT(Values(0), ElementsAre(2.0, 2.0, 3.0, 3.0, 14.0));
    EXPECT_EQ(Model().axisScale(chart::AxisId::Amplitude).maximum, 20.0);
    EXPECT_EQ(Model().tickLabel(chart::AxisId::Amplitude, 10), "20");
    // Noon + 15 is 6 s from the last point and 15 s from the one before, so the tip shows the
    // count at noon + 21.
    EXPECT_EQ(chart->HoverTextAt(kNoon + 15), "@ 12:00:21\n-----\nTrace 1: 14");

    const testcommon::ProgramRun run = spectrumtest::ExportReadByPython(*chart);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("Channel:|2.4 GHz\nRange:|10 Minutes\n"), std::string::npos) << run.output;
    // Counts are exported as whole numbers, and the drawn start point at 11:59:00 is listed too.
    EXPECT_NE(run.output.find("Trace 1\nTime|Devices\n11:59:00|2\n11:59:20|2\n11:59:40|3\n12:00:00|3\n12:00:21|14\n"),
              std::string::npos)
        << run.output;

    const QImage picture = test_pictures::Picture(*chart, "graphs-timecharts", "devices-vs-time");
    auto* panel = dynamic_cast<CChartControlDvT*>(chart->GetControlPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(
        test_pictures::PictureBeside(picture, *panel, "graphs-timecharts", "devices-vs-time-with-panel").isNull());
    EXPECT_EQ(paneltest::RowWithId(panel->Grid(), CChartControlDvT::kChannelItem)->GetValue(), "2.4 GHz");
    EXPECT_EQ(chart->GetTraceName(0), "In-Network AP, Avg");
    // "All categories" first, then the session's sorted by name; equal names stay apart by id.
    std::vector<std::pair<int, QString>> listed;
    for (const timecharts::CategoryChoice& choice : panel->Categories())
        listed.emplace_back(choice.id, choice.text);
    EXPECT_THAT(listed, ElementsAre(std::pair(-100, QString("All Categories")), std::pair(7, QString("Bluetooth (7)")),
                                    std::pair(4, QString("Bluetooth (4)")),
                                    std::pair(-6, QString("In-Network AP"))));
    CPropGridItem* category = paneltest::RowWithId(panel->Grid(), CChartControlDvT::kCategoryItems + 1);
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->GetValue(), "All Categories");
    opened.clear();
    // The id in the text is what tells the two equal names apart, so choosing it must store 7 and
    // not 4.
    category->SetValue("Bluetooth (7)");
    panel->ApplyItemChange(propgrid::kValueChanged, category);
    EXPECT_EQ(chart->DeviceSettings().Trace(1).GetCategoryId(), 7);
    // Trace 2 is off: nothing opens until it is switched on.
    EXPECT_TRUE(opened.empty());
    category->SetValue("All Categories");
    panel->ApplyItemChange(propgrid::kValueChanged, category);
    EXPECT_EQ(chart->DeviceSettings().Trace(1).GetCategoryId(), -100);
}

// Enough history on three channels for a picture of the chart as a user sees it.
TEST_F(TimeChartWindow, PictureOfThreeChannelsOverTenMinutes)
{
    GoLive();
    const CChartSettingsDCvT defaults;
    for (int trace = 0; trace < 3; ++trace) {
        // Filled before Show, because a buffer copies its records on opening.
        std::vector<SmcAqStats>& records = dutyRecords[RuntimeIdOf(defaults.Trace(trace).GetChannelId())];
        for (int k = 0; k < 290; ++k) {
            SmcAqStats record;
            // 290 samples two seconds apart run from noon - 580 to noon - 2, all inside the ten
            // minutes shown.
            record.time = kNoon - 580 + 2 * k;
            // The traces swing by 12 around 20, 35 and 50, so they stay between 8 and 62. Samples
            // 120 to 140 of the second trace are left out, a hole from noon - 340 to noon - 300.
            record.floatValue = static_cast<float>(20 + 15 * trace + 12 * std::sin(k / (9.0 + 4 * trace)));
            // A missed stretch on the second channel.
            if (trace != 1 || k < 120 || k > 140)
                records.push_back(record);
        }
    }
    auto* chart = Show<DutyProbe>();
    Redrawn(*chart);
    const QImage picture = test_pictures::Picture(*chart, "graphs-timecharts", "duty-cycle-three-channels");
    for (int trace = 0; trace < 3; ++trace)
        EXPECT_TRUE(test_pictures::HasColor(picture, chart->GetTraceColor(trace), picture.rect())) << trace;
}

TEST_F(TimeChartWindow, DevicesOnABandTheManagerDoesNotKnowOpenNoBuffer)
{
    GoLive();
    auto settings = std::make_unique<CChartSettingsDvT>();
    // A well-formed id that no band or channel of the manager has. The trace is on, so only the
    // unknown id can keep a buffer from opening for it.
    settings->SetChannelId(BBCChannelizationID(u"12345678-0000-0000-0000-000000000001"));
    settings->Trace(0).SetOn(true);
    auto* chart = Show<DevicesProbe>(std::move(settings));
    // The panel's first filling replaces the channel by the fallback band; before that no
    // buffer opened for the unknown one.
    for (const Opened& open : opened)
        EXPECT_NE(open.channel, BBCManager::kNoRuntimeId);
    // The replacement is the fallback band, not the fallback channel that loading a file puts in.
    EXPECT_EQ(chart->DeviceSettings().GetChannelId(), bbc.Manager().GetFallbackBand().GetId());
}

}  // namespace

namespace {

TEST_F(TimeChartWindow, ANewDevicesChartWithEveryTraceOffSaysHowToSwitchOneOn)
{
    GoLive();
    auto* chart = Show<DevicesProbe>();
    const QString hint = StringTable::Instance().Text(timetext::kNoTraceOn);
    // With an empty hint the comparison below would also pass on a chart that shows no text.
    ASSERT_FALSE(hint.isEmpty());
    EXPECT_EQ(chart->Chart()->model().overlayText(charttext::kStatusTextNumber), hint);
    test_pictures::Picture(*chart, QStringLiteral("graphs-timecharts"), QStringLiteral("devices-all-off"));

    chart->DeviceSettings().Trace(1).SetOn(true);
    // Setting the trace on changes only the settings; this call tells the chart to act on it. The
    // hint goes away later than the call returns, so the next line waits for it.
    chart->ApplySettingChange(settingchange::StartTrace, 1);
    QTRY_VERIFY(chart->Chart()->model().overlayText(charttext::kStatusTextNumber).isEmpty());
    chart->DeviceSettings().Trace(1).SetOn(false);
    chart->ApplySettingChange(settingchange::StopTrace, 1);
    QTRY_COMPARE(chart->Chart()->model().overlayText(charttext::kStatusTextNumber), hint);
}

}  // namespace

namespace {

// Every row of a time chart's panel that a user can change, reported as its widget reports it,
// marks the view holding the chart as modified (a trace's on/off pair too, not only typed values).
TEST_F(TimeChartWindow, EveryRowAUserChangesMarksTheViewModified)
{
    GoLive();
    // The rows are gathered before any change is reported, so the tree is not being walked while
    // the panel updates it. Read-only rows are left out, as a user cannot change them.
    const auto rowsOf = [](const CGraphControl& panel) {
        std::vector<CPropGridItem*> rows;
        for (QTreeWidgetItemIterator it(&panel.Grid());  *it != nullptr; ++it) {
            if (auto* row = dynamic_cast<CPropGridItem*>(*it); row != nullptr && !row->GetReadOnly())
                rows.push_back(row);
        }
        return rows;
    };
    // Picks the notice a row's widget would send: on/off pairs, check boxes and combos report an
    // editor change, other drop-downs and typed values a value change. 0 stands for a row with
    // nothing to report, which the loop skips. The combo test comes first because its answer must
    // win over the drop-down one.
    const auto codeOf = [](CPropGridItem* row) {
        if (dynamic_cast<CPropGridItemOnOffClr*>(row) || dynamic_cast<CPropGridItemCheck*>(row) ||
            dynamic_cast<CPropGridItemCombo*>(row))
            return propgrid::kEditorChanged;
        return row->HasDropDown() || dynamic_cast<CPropGridItemEdit*>(row) != nullptr ? propgrid::kValueChanged : 0;
    };
    const auto check = [&](CGraphWnd& chart, const char* kind) {
        auto* panel = dynamic_cast<CGraphControl*>(chart.GetControlPanel());
        ASSERT_NE(panel, nullptr) << kind;
        int reported = 0;
        for (CPropGridItem* row : rowsOf(*panel)) {
            const int code = codeOf(row);
            if (code == 0)
                continue;
            // Cleared for each row, so that an earlier row's "modified" cannot count for this one.
            log.clear();
            panel->ApplyItemChange(code, row);
            ++reported;
            EXPECT_NE(std::find(log.begin(), log.end(), "modified"), log.end())
                << kind << ": " << row->GetCaption().toStdString();
        }
        // A panel without usable rows would pass the loop unnoticed; this demands that at least
        // four were reported.
        EXPECT_GE(reported, 4) << kind;
    };
    check(*Show<DevicesProbe>(), "devices vs time");
    // The issue as a user met it: trace 1 switched on in the panel of a devices chart.
    auto* panel = dynamic_cast<CGraphControl*>(window->GetControlPanel());
    auto* trace = dynamic_cast<CPropGridItemOnOffClr*>(paneltest::RowWithId(panel->Grid(), panelitem::kFirstTrace));
    ASSERT_NE(trace, nullptr);
    log.clear();
    // Here the row's state really changes, and the report must both reach trace 0 of the settings
    // and mark the view.
    trace->SetOn(1);
    panel->ApplyItemChange(propgrid::kEditorChanged, trace);
    EXPECT_TRUE(window->Settings()->GetTrace(0)->IsOn());
    EXPECT_NE(std::find(log.begin(), log.end(), "modified"), log.end());
    // The pointer is cleared as the first chart is deleted, before Show stores the second, so the
    // fixture's destructor deletes only the one still open.
    delete std::exchange(window, nullptr);
    check(*Show<DutyProbe>(), "duty cycle vs time");
}

}  // namespace
