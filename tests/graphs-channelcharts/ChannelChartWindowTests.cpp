// The channel chart windows offscreen with real widgets on the fake session, live on its Wi-Fi
// sensor (or RFID): their buffers opened with sinks, one pull for a burst of notices, the
// stacked bars and pie from fake records, the legends, hidden positions, the channel labels, the
// alert bands, the type row of the duty-cycle panel, hover tips, exports read back by Python's
// csv module, and pictures of each chart with its panel beside it.
#include "ChannelChartWindowFixture.h"

namespace {

using ::testing::_;
using ::testing::ElementsAre;
using charttest::ChannelChartWindow;
using charttest::kBluetooth;
using charttest::kGap;
using charttest::kInNetwork;
using charttest::kKnownAp;
using charttest::kOven;
using charttest::kUnknownAp;

using DvChProbe = charttest::Probe<CChartWndDvCh>;
using DevicesProbe = charttest::Probe<CChartWndDevices>;
using DCvChProbe = charttest::Probe<CChartWndDCvCh>;

// --- Devices vs channel

TEST_F(ChannelChartWindow, DevicesVsChannelStacksTheCategoriesCountedOnEachChannel)
{
    GoLive();
    interferers = {Device(kBluetooth, {1, 3, 6}, 3), Device(kBluetooth, {11}, 1, false), Device(kOven, {8}, 1)};
    networks = {MakeBss(kInNetwork, RuntimeId(6), {RuntimeId(1), RuntimeId(11)}),
                MakeBss(kKnownAp, RuntimeId(11))};
    auto* chart = Show<DvChProbe>();
    EXPECT_EQ(opens, 1);
    ASSERT_NE(chart->ChartSink(graphmsg::kInterfererNotify), nullptr);
    ASSERT_NE(chart->ChartSink(graphmsg::kBssNotify), nullptr);
    // The buffers' first notice is taken at once: the first pull follows within a second.
    EXPECT_TRUE(chart->PullTimer().IsActive());
    EXPECT_EQ(Model().kind(), chart::ChartKind::StackedBars);
    chart->RunPull();
    EXPECT_FALSE(chart->PullTimer().IsActive());

    // Series from the table's last category: known AP, in-network AP, Bluetooth; the oven is
    // on no selected channel, the ended device not counted.
    ASSERT_EQ(Model().seriesCount(), 3);
    EXPECT_THAT(Values(0), ElementsAre(kGap, kGap, 1.0));
    EXPECT_THAT(Values(1), ElementsAre(kGap, 1.0, kGap));
    EXPECT_THAT(Values(2), ElementsAre(3.0, 3.0, kGap));
    EXPECT_THAT(LegendTexts(), ElementsAre(QStringLiteral("Bluetooth"), QStringLiteral("In-Network AP"),
                                           QStringLiteral("Known AP")));
    EXPECT_EQ(Legend()[0].marker, Model().seriesColour(2));
    EXPECT_EQ(Legend()[0].marker, chart->GetTraceColor(0).rgba());
    EXPECT_EQ(chart->CategoryLegend()->columnCount(), 3);
    // The highest total is 4: the axis runs 0..10 in steps of 1, labelled "%d".
    EXPECT_EQ(chart->MaxTotal(), 4.0);
    EXPECT_EQ(Model().axisScale(chart::AxisId::Amplitude).maximum, 10.0);
    EXPECT_EQ(Model().tickLabel(chart::AxisId::Amplitude, 10), QStringLiteral("10"));
    EXPECT_EQ(Model().tickLabel(chart::AxisId::X, 1), Wifi(6).GetLeastName());
    EXPECT_TRUE(chart->HasData());

    EXPECT_EQ(chart->GetHoverText(chart::kHitBar, 2, 1),
              QStringLiteral("Channel: %1\nCategory: Bluetooth\nDevices: 3").arg(Wifi(6).GetName()));
    EXPECT_TRUE(chart->GetHoverText(chart::kHitLinePoint, 0, 0).isEmpty());

    const std::vector<std::string> rows = ExportedRows(QStringLiteral("Channel|Category|Devices"));
    const std::string one = Wifi(1).GetName().toStdString();
    const std::string six = Wifi(6).GetName().toStdString();
    const std::string eleven = Wifi(11).GetName().toStdString();
    EXPECT_THAT(rows, ElementsAre("Channel|Category|Devices", one + "|Bluetooth|3", six + "|Bluetooth|3",
                                  six + "|In-Network AP|1", eleven + "|Known AP|1"));

    // Ten devices on one channel: the axis runs to 20, ticks 0, 2 ... 20.
    interferers.push_back(Device(kOven, {11}, 8));
    interferers.push_back(Device(kOven, {11}, 1));
    chart->RunPull();
    EXPECT_EQ(chart->MaxTotal(), 10.0);
    EXPECT_EQ(Model().axisScale(chart::AxisId::Amplitude).maximum, 20.0);
    for (int tick = 0; tick <= 10; ++tick)
        EXPECT_EQ(Model().tickLabel(chart::AxisId::Amplitude, tick), QString::number(2 * tick));

    const QImage picture = test_pictures::Picture(*chart, QStringLiteral("graphs-channelcharts"), QStringLiteral("devices-vs-channel"));
    // No status row under a chart: its drawing area reaches down to the frame's margin.
    EXPECT_EQ(chart->Label(CGraphWnd::kStatusLeft), nullptr);
    EXPECT_GE(chart->DrawingArea()->geometry().bottom(), chart->height() - CGraphWnd::kBottomMargin - 4);
    auto* panel = dynamic_cast<CGraphControl*>(chart->GetControlPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(test_pictures::PictureBeside(picture, *panel, QStringLiteral("graphs-channelcharts"),
                                              QStringLiteral("devices-vs-channel-with-panel"))
                     .isNull());

    // Nothing counted any more: the legend empties, the three positions stay as hidden points.
    for (Interferer& device : interferers)
        device.active = 0;
    networks.clear();
    chart->RunPull();
    EXPECT_TRUE(Legend().empty());
    EXPECT_EQ(Model().pointCount(), 3);
    EXPECT_THAT(Values(0), ElementsAre(kGap, kGap, kGap));
    EXPECT_FALSE(chart->HasData());
}

TEST_F(ChannelChartWindow, ABurstOfNoticesGivesOnePull)
{
    GoLive();
    interferers = {Device(kBluetooth, {1}, 1)};
    auto* chart = Show<DvChProbe>();
    // The first pull, from the opening's notice.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pulls == 1; }, 3000));
    EXPECT_FALSE(chart->PullTimer().IsActive());
    for (int i = 0; i < 5; ++i) {
        chart->ChartSink(i % 2 == 0 ? graphmsg::kInterfererNotify : graphmsg::kBssNotify)->notify();
        QCoreApplication::sendPostedEvents(chart);
    }
    EXPECT_TRUE(chart->PullTimer().IsActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pulls == 2; }, 3000));
    QTest::qWait(50);
    EXPECT_EQ(pulls, 2);
    EXPECT_FALSE(chart->PullTimer().IsActive());
    EXPECT_EQ(Values(0).front(), 1.0);
}

TEST_F(ChannelChartWindow, NoSessionNoChannelsAndRefusedBuffersLeaveTheChartQuiet)
{
    // Idle: no buffer, no timer.
    auto* chart = Show<DvChProbe>();
    EXPECT_EQ(opens, 0);
    EXPECT_FALSE(chart->PullTimer().IsActive());
    EXPECT_EQ(Model().pointCount(), 3);
    delete window;
    window = nullptr;

    // A refused buffer: no timer, no refresh.
    GoLive();
    EXPECT_CALL(bbc.session, openBssBuffer(_)).WillRepeatedly(::testing::Return(nullptr));
    chart = Show<DvChProbe>();
    EXPECT_FALSE(chart->PullTimer().IsActive());
    chart->RunPull();
    EXPECT_EQ(pulls, 0);

    // The panel's change to an empty selection says so over the chart.
    chart->ChartSettings().ChannelSet().ClearChannels();
    EXPECT_EQ(chart->ApplySettingChange(settingchange::RestartAll, 0), 1);
    EXPECT_EQ(chart->StatusText(), QStringLiteral("No channels selected"));
    EXPECT_EQ(Model().pointCount(), 1);
}

// --- Active devices

TEST_F(ChannelChartWindow, ActiveDevicesCountsEachDeviceOnceInTableOrder)
{
    GoLive();
    interferers = {Device(kBluetooth, {1, 6, 11}, 2), Device(kOven, {6}, 1), Device(kOven, {3}, 1)};
    networks = {MakeBss(kInNetwork, RuntimeId(1)), MakeBss(kInNetwork, RuntimeId(6)), MakeBss(kInNetwork, RuntimeId(11)),
                // Its overlap list holds selected channels, its primary channel is not selected.
                MakeBss(kKnownAp, RuntimeId(3), {RuntimeId(1), RuntimeId(6)})};
    auto* chart = Show<DevicesProbe>();
    EXPECT_EQ(Model().kind(), chart::ChartKind::Pie);
    chart->RunPull();
    ASSERT_EQ(Model().pointCount(), 3);
    EXPECT_THAT(Values(0), ElementsAre(2.0, 1.0, 3.0));
    EXPECT_EQ(Model().pointLabel(0, 2), QStringLiteral("3"));
    EXPECT_THAT(LegendTexts(), ElementsAre(QStringLiteral("Bluetooth"), QStringLiteral("Microwave Oven"),
                                           QStringLiteral("In-Network AP")));
    EXPECT_EQ(Model().drawnColour(0, 1), Legend()[1].marker);

    // Hover on a slice, found by angle and radius; after a refresh with the cursor resting there
    // the tip shows the new count.
    std::vector<chart::ChartModel::PieSlice> slices;
    Model().pieSlices(slices);
    ASSERT_EQ(slices.size(), 3u);
    const QRectF circle = Model().pieCircle();
    const double middle = (slices[2].startDegrees + slices[2].spanDegrees / 2) * std::numbers::pi / 180.0;
    const QPoint inSlice(static_cast<int>(circle.center().x() + circle.width() / 4 * std::cos(middle)),
                         static_cast<int>(circle.center().y() - circle.height() / 4 * std::sin(middle)));
    const chart::ChartHit hit = Model().hitTest(inSlice);
    ASSERT_EQ(hit.code, chart::kHitBar);
    EXPECT_EQ(hit.point, 2);
    EXPECT_EQ(chart->GetHoverText(hit.code, hit.series, hit.point), QStringLiteral("Category: In-Network AP\nDevices: 3"));
    QCursor::setPos(chart->Chart()->mapToGlobal(inSlice));
    if (chart->Chart()->mapFromGlobal(QCursor::pos()) == inSlice) {
        networks.pop_back();
        networks.pop_back();
        chart->RunPull();
        EXPECT_EQ(chart->Chart()->toolTip(), QStringLiteral("Category: In-Network AP\nDevices: 2"));
    }

    const std::vector<std::string> rows = ExportedRows(QStringLiteral("Category|Devices"));
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], "Bluetooth|2");

    const QImage picture = test_pictures::Picture(*chart, QStringLiteral("graphs-channelcharts"), QStringLiteral("active-devices"));
    // The pie's discs in the legend's colours.
    EXPECT_TRUE(test_pictures::HasColor(picture, QColor::fromRgba(Legend()[0].marker), picture.rect()));

    // Nothing counted: one 0 point, no disc, an empty legend.
    interferers.clear();
    networks = {MakeBss(kKnownAp, RuntimeId(3))};
    chart->RunPull();
    EXPECT_EQ(Model().pointCount(), 1);
    EXPECT_EQ(Model().value(0, 0), 0.0);
    Model().pieSlices(slices);
    EXPECT_TRUE(slices.empty());
    EXPECT_TRUE(Legend().empty());
    EXPECT_FALSE(chart->HasData());
}

// --- Duty cycle vs channel

TEST_F(ChannelChartWindow, DutyCycleStacksCategoriesWithTheRemainderAndAlertBands)
{
    CAlertSettings& alerts = CAlertSettings::CreateInstance();
    alerts.SetValue(AlertValue::SpectrumAlertEnabled, 1);
    alerts.SetValue(AlertValue::TotalChannelUtilizationHigh, 70);
    alerts.SetValue(AlertValue::TotalChannelUtilizationLow, 40);
    alerts.SetValue(AlertValue::InterfererChannelUtilizationHigh, 30);
    alerts.SetValue(AlertValue::InterfererChannelUtilizationLow, 10);
    GoLive();
    summaries = {Summary(RuntimeId(6), kOven, 35.0f, 1), Summary(RuntimeId(6), kUnknownAp, 20.0f, 3),
                 Summary(RuntimeId(1), kOven, 5.0f, 1), Summary(RuntimeId(3), kOven, 50.0f, 1),
                 Summary(0x10000u + RuntimeId(11), kOven, 50.0f, 1)};
    auto* chart = Show<DCvChProbe>();
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(chart->PullTimer().IsActive());
    chart->RunPull();

    // Type 0: the remainder as Wi-Fi traffic on top of the oven; channel 11 stays empty.
    ASSERT_EQ(Model().seriesCount(), 2);
    EXPECT_THAT(Values(0), ElementsAre(kGap, 20.0, kGap));
    EXPECT_THAT(Values(1), ElementsAre(5.0, 35.0, kGap));
    EXPECT_TRUE(Model().barRect(1, 2).isEmpty());
    EXPECT_THAT(LegendTexts(), ElementsAre(QStringLiteral("Microwave Oven"), QStringLiteral("Wi-Fi Traffic")));
    EXPECT_EQ(Model().axisScale(chart::AxisId::Amplitude).maximum, 100.0);
    EXPECT_EQ(Model().tickLabel(chart::AxisId::Amplitude, 10), QStringLiteral("100%"));
    EXPECT_EQ(chart->Label(CGraphWnd::kScaleValue)->Text(), QStringLiteral("10%/div"));
    ASSERT_EQ(Model().colourBandCount(), 2);
    EXPECT_EQ(Model().colourBand(0).from, 70.0);
    EXPECT_EQ(Model().colourBand(1).from, 40.0);
    EXPECT_EQ(chart->GetHoverText(chart::kHitBar, 1, 1),
              QStringLiteral("Channel: %1\nCategory: Microwave Oven\nDuty Cycle: 35%\nDevices: 1").arg(Wifi(6).GetName()));
    EXPECT_EQ(chart->GetHoverText(chart::kHitPlot, -1, 0), chart->ChartSettings().ChannelSet().GetDisplayName(0));

    const std::string one = Wifi(1).GetName().toStdString();
    const std::string six = Wifi(6).GetName().toStdString();
    EXPECT_THAT(ExportedRows(QStringLiteral("Channel|Category|Duty Cycle (%)")),
                ElementsAre("Channel|Category|Duty Cycle (%)", one + "|Microwave Oven|5.0", six + "|Microwave Oven|35.0",
                            six + "|Wi-Fi Traffic|20.0"));

    const QImage picture = test_pictures::Picture(*chart, QStringLiteral("graphs-channelcharts"), QStringLiteral("duty-cycle-vs-channel"));
    auto* panel = dynamic_cast<CGraphControl*>(chart->GetControlPanel());
    ASSERT_NE(panel, nullptr);
    test_pictures::PictureBeside(picture, *panel, QStringLiteral("graphs-channelcharts"),
                                 QStringLiteral("duty-cycle-vs-channel-with-panel"));

    // The panel's type row: interferers only leaves the remainder out and takes the interferer
    // thresholds.
    CPropGridItem* type = paneltest::RowWithId(panel->Grid(), CChartControlDCvCh::kTypeItem);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetValue(), QStringLiteral("All Categories"));
    type->SetValue(QStringLiteral("Interferers Only"));
    panel->ApplyItemChange(propgrid::kValueChanged, type);
    EXPECT_EQ(chart->DutySettings().GetStoredTypeDutyCycle(), CChartSettingsDCvCh::kInterferersOnly);
    ASSERT_EQ(Model().seriesCount(), 1);
    EXPECT_THAT(Values(0), ElementsAre(5.0, 35.0, kGap));
    EXPECT_EQ(Model().colourBand(0).from, 30.0);

    // The total: one bar per channel, no legend, "%d" in the export.
    chart->DutySettings().SetTypeDutyCycle(CChartSettingsDCvCh::kTotal);
    chart->ApplySettingChange(settingchange::RestartAll, 0);
    ASSERT_EQ(Model().seriesCount(), 1);
    EXPECT_THAT(Values(0), ElementsAre(5.0, 55.0, kGap));
    EXPECT_TRUE(Legend().empty());
    EXPECT_THAT(ExportedRows(QStringLiteral("Channel|Duty Cycle (%)")),
                ElementsAre("Channel|Duty Cycle (%)", one + "|5", six + "|55"));
    CAlertSettings::GetInstance()->SetValue(AlertValue::SpectrumAlertEnabled, 0);
}

TEST_F(ChannelChartWindow, DutyCycleOnRfidShowsTotalsWithoutTypeRowOrBands)
{
    CAlertSettings::CreateInstance().SetValue(AlertValue::SpectrumAlertEnabled, 1);
    // A sensor of the RFID band.
    bbc.session.canned.sensorBands.push_back(kestor::RfRange(902'000'000, 928'000'000, u"RFID"));
    GoLive(false);
    ASSERT_EQ(BSensorStateMachine::GetInstance().GetSensorType(), BSensorStateMachine::kSensorTypeRfid);
    // The first three channels the RFID sensor monitors.
    const std::vector<std::uint32_t> ids = FirstRuntimeIds(3);
    ASSERT_EQ(ids.size(), 3u);
    summaries = {Summary(ids[1], kOven, 35.0f, 1), Summary(ids[1], kUnknownAp, 20.0f, 3)};
    auto settings = std::make_unique<CChartSettingsDCvCh>();
    settings->SetTypeDutyCycle(CChartSettingsDCvCh::kAllCategories);
    auto* chart = Show<DCvChProbe>([this](CChannelSetSettings& set) { SelectFirst(set, 3); }, QSize(900, 560),
                                   std::move(settings));
    chart->RunPull();
    ASSERT_EQ(Model().seriesCount(), 1);
    EXPECT_THAT(Values(0), ElementsAre(kGap, 55.0, kGap));
    EXPECT_TRUE(Legend().empty());
    EXPECT_EQ(Model().colourBandCount(), 0);
    auto* panel = dynamic_cast<CGraphControl*>(chart->GetControlPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(paneltest::RowWithId(panel->Grid(), CChartControlDCvCh::kTypeItem), nullptr);
    // The stored choice is kept for a Wi-Fi sensor.
    EXPECT_EQ(chart->DutySettings().GetStoredTypeDutyCycle(), CChartSettingsDCvCh::kAllCategories);
}

TEST_F(ChannelChartWindow, ChannelLabelsThinOutWithTheChartsWidth)
{
    GoLive();
    auto* chart = Show<DCvChProbe>([this](CChannelSetSettings& set) { SelectFirst(set, 25); }, QSize(900, 400));
    const auto labelled = [&] {
        std::vector<int> shown;
        for (int p = 0; p < 25; ++p) {
            if (!Model().tickLabel(chart::AxisId::X, p).isEmpty())
                shown.push_back(p);
        }
        return shown;
    };
    const chart::Margins margins = Model().margins();
    // Widths of the plot of 25 x 4, 25 x 8 and 25 x 16 pixels.
    struct Case { int plot; std::vector<int> labels; };
    for (const Case& c : {Case{100, {0, 10, 20}}, Case{200, {0, 5, 10, 15, 20}},
                          Case{400, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}}}) {
        const int client = c.plot + margins.left + margins.right;
        chart->resize(chart->width() - chart->Chart()->width() + client, chart->height());
        QApplication::processEvents();
        ASSERT_EQ(chart->Chart()->width(), client);
        EXPECT_EQ(labelled(), c.labels) << c.plot;
    }
}

}  // namespace
