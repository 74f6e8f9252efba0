// The interference power and SNR windows offscreen with real widgets on the fake session: the
// powers from fake records with the crosses named by the devices view's port, the ticks, the
// -93 dBm line, the reader pair and line on an RFID sensor, the shapes laid out anew on a
// resize (cross sizes by column width), hit test and hover, the SNR bars with their axis and
// alert bands, exports read back by Python's csv module, and pictures of both kinds.
#include "ChannelChartWindowFixture.h"

#include "charts/InterferencePowerShapes.h"
#include "charts/PowerChartSettings.h"
#include "charts/ui/CChartWndPvCh.h"
#include "charts/ui/CChartWndSNR.h"
#include "ports/ChannelViewsPort.h"

#include <cstring>

namespace {

using ::testing::ElementsAre;
using charttest::kGap;
using charttest::kInNetwork;

using PvChProbe = charttest::Probe<CChartWndPvCh>;
using SnrProbe = charttest::Probe<CChartWndSNR>;

// The devices view's names: a network's SSID.
class SsidNames final : public ChannelViewsPort {
public:
    bool HasChannel(const BBCChannelizationID&) const override { return false; }
    void SelectChannel(const BBCChannelizationID&) override {}
    void FilterByChannel(const BBCChannelizationID&) override {}
    QString FormatBssName(const Bss& bss) const override
    {
        return QString::fromLatin1(reinterpret_cast<const char*>(bss.ssid), static_cast<int>(bss.ssidLength));
    }
    QString GetChannelDevicesText(const BBCChannelizationID&, std::int64_t, int) override { return {}; }
};

class PowerChartWindow : public charttest::ChannelChartWindow {
protected:
    PowerChartWindow() { ChannelViewsPort::Install(&names); }
    ~PowerChartWindow() override
    {
        delete window;
        window = nullptr;
        ChannelViewsPort::Install(nullptr);
    }

    Bss Network(int category, std::uint32_t channel, float rssi, const char* ssid = "") const
    {
        Bss record = MakeBss(category, channel);
        record.rssi = rssi;
        record.ssidLength = static_cast<std::uint32_t>(std::strlen(ssid));
        std::copy_n(ssid, record.ssidLength, record.ssid);
        return record;
    }

    Interferer Transmitter(int category, std::uint32_t channel, float power) const
    {
        Interferer record = MakeInterferer(category, {channel}, 1);
        record.transmitters[0].power = power;
        return record;
    }

    QString LabelText(int id) const { return window->Label(id) != nullptr ? window->Label(id)->Text() : QString(); }

    SsidNames names;
};

QPoint Centre(const QRect& rect)
{
    return {rect.left() + rect.width() / 2, rect.top() + rect.height() / 2};
}

// A rectangle of the chart's pixels in the window's picture.
QRect InWindow(const CGraphWndCfx& window, const QRect& rect)
{
    return rect.translated(window.Chart()->mapTo(&window, QPoint()));
}

TEST_F(PowerChartWindow, InterferencePowerDrawsColumnsTicksAndNamedCrosses)
{
    GoLive();
    networks = {Network(kInNetwork, RuntimeId(1), -60.0f, "Lab"), Network(kInNetwork, RuntimeId(1), -50.0f, "Office"),
                Network(kInNetwork, RuntimeId(11), -70.0f, "Warehouse"),
                Network(charttest::kUnknownAp, RuntimeId(6), -75.0f, "Neighbour")};
    // Bluetooth on 6 and a transmitter at exactly -100 dBm on 11 (no tick).
    interferers = {Transmitter(charttest::kBluetooth, RuntimeId(6), -62.0f),
                   Transmitter(charttest::kOven, RuntimeId(11), -100.0f)};
    auto* chart = Show<PvChProbe>();
    chart->RunPull();

    EXPECT_EQ(chart->GetTitle(), QStringLiteral("Interference Power"));
    EXPECT_EQ(Model().tickLabel(chart::AxisId::Amplitude, 0), QStringLiteral("-100 dBm"));
    EXPECT_EQ(Model().tickLabel(chart::AxisId::Amplitude, 5), QStringLiteral("-50 dBm"));
    EXPECT_EQ(Model().tickLabel(chart::AxisId::Amplitude, 10), QStringLiteral("0 dBm"));
    // The chart holds hidden points only; the legend lists the drawn categories and the line.
    EXPECT_THAT(Values(0), ElementsAre(kGap, kGap, kGap));
    EXPECT_THAT(LegendTexts(), ElementsAre(QStringLiteral("Bluetooth"), QStringLiteral("Microwave Oven"),
                                           QStringLiteral("Other APs"), QStringLiteral("Noise Floor (-93 dBm)")));
    EXPECT_EQ(Model().constantLine(0).value, 7.0);
    EXPECT_EQ(Model().constantLine(0).colour, Legend().back().marker);
    EXPECT_EQ(chart->Label(CChartWndPvCh::kReaderMarker)->MarkerMode(), CLabel::kMarkerPlus);
    EXPECT_EQ(LabelText(CChartWndPvCh::kReaderText), QStringLiteral("In-Network AP"));

    const channelcharts::PowerShapes& shapes = chart->Shapes();
    EXPECT_THAT(shapes.crossChannels, ElementsAre(0, 2));
    EXPECT_THAT(shapes.columnChannels, ElementsAre(0, 1));
    // Ticks: Lab under the cross on 1, Bluetooth and the neighbour on 6; none at -100 dBm.
    EXPECT_EQ(shapes.ticks.size(), 3u);

    // Hover: the cross (named by the devices view), its column, the group.
    const chart::ChartHit onCross = chart->HitTest(Centre(shapes.crosses[0]).x(), Centre(shapes.crosses[0]).y());
    EXPECT_EQ(onCross, (chart::ChartHit{channelcharts::kHitCross, 0, 0}));
    EXPECT_EQ(chart->GetHoverText(onCross.code, onCross.series, onCross.point), QStringLiteral("Office: -50.0 dBm"));
    const QRect column = shapes.columns[1];
    const chart::ChartHit onColumn = chart->HitTest(Centre(column).x(), column.bottom() - 1);
    EXPECT_EQ(onColumn, (chart::ChartHit{chart::kHitBar, 0, 1}));
    EXPECT_EQ(chart->GetHoverText(onColumn.code, onColumn.series, onColumn.point),
              QStringLiteral("Channel: %1\nInterference: -62.0 dBm\n-----\nBluetooth: -62.0 dBm\nOther APs: -75.0 dBm")
                  .arg(Wifi(6).GetName()));
    const chart::ChartHit onPlot = chart->HitTest(Centre(column).x(), column.top() - 20);
    EXPECT_EQ(onPlot.code, chart::kHitPlot);
    EXPECT_EQ(chart->GetHoverText(onPlot.code, onPlot.series, onPlot.point), chart->ChartSettings().ChannelSet().GetDisplayName(0));

    const std::string one = Wifi(1).GetName().toStdString();
    const std::string six = Wifi(6).GetName().toStdString();
    const std::string eleven = Wifi(11).GetName().toStdString();
    EXPECT_THAT(ExportedRows(QStringLiteral("Channel|In-Network AP|Interference (dBm)|Bluetooth|Microwave Oven|Other APs")),
                ElementsAre("Channel|In-Network AP|Interference (dBm)|Bluetooth|Microwave Oven|Other APs",
                            one + "|-50.0|-60.0|||-60.0", six + "||-62.0|-62.0||-75.0", eleven + "|-70.0||||"));

    const QImage picture = test_pictures::Picture(*chart, QStringLiteral("graphs-channelcharts"), QStringLiteral("interference-power"));
    // The Bluetooth tick on channel 6 in its legend colour.
    const channelcharts::PowerTick& tick = chart->Shapes().ticks[1];
    EXPECT_EQ(tick.colour, Legend()[0].marker);
    EXPECT_TRUE(test_pictures::HasColor(picture, QColor::fromRgba(tick.colour), InWindow(*chart, tick.rect)));
    auto* panel = dynamic_cast<CGraphControl*>(chart->GetControlPanel());
    ASSERT_NE(panel, nullptr);
    test_pictures::PictureBeside(picture, *panel, QStringLiteral("graphs-channelcharts"),
                                 QStringLiteral("interference-power-with-panel"));

    // Only lone in-network access points: the legend holds the line's entry alone, the
    // interferers gone; the export keeps the first field.
    networks = {Network(kInNetwork, RuntimeId(1), -60.0f, "Lab")};
    interferers.clear();
    chart->RunPull();
    EXPECT_THAT(LegendTexts(), ElementsAre(QStringLiteral("Noise Floor (-93 dBm)")));
    EXPECT_TRUE(chart->Shapes().columns.empty());
    // Neither cross nor reader: an empty first heading, and every row as wide as the header.
    networks = {Network(charttest::kUnknownAp, RuntimeId(6), -75.0f)};
    chart->RunPull();
    EXPECT_TRUE(chart->Shapes().crosses.empty());
    EXPECT_THAT(ExportedRows(QStringLiteral("Channel||Interference (dBm)|Other APs")),
                ElementsAre("Channel||Interference (dBm)|Other APs", one + "|||", six + "||-75.0|-75.0", eleven + "|||"));
}

TEST_F(PowerChartWindow, CrossesGrowWithTheColumnsWhenTheChartIsResized)
{
    GoLive();
    const std::vector<std::uint32_t> ids = FirstRuntimeIds(25);
    ASSERT_EQ(ids.size(), 25u);
    networks = {Network(kInNetwork, ids[0], -50.0f, "Office"), Network(charttest::kKnownAp, ids[0], -70.0f)};
    auto* chart = Show<PvChProbe>([this](CChannelSetSettings& set) { SelectFirst(set, 25); }, QSize(900, 400));
    chart->RunPull();
    const chart::Margins margins = Model().margins();
    // Plots of 25 x 4, 25 x 16 and 25 x 24 pixels: columns of 2, 8 and 12 pixels.
    struct Case { int plot; int column; int cross; };
    for (const Case& c : {Case{100, 2, 3}, Case{400, 8, 5}, Case{600, 12, 8}}) {
        const int client = c.plot + margins.left + margins.right;
        chart->resize(chart->width() - chart->Chart()->width() + client, chart->height());
        QApplication::processEvents();
        ASSERT_EQ(chart->Chart()->width(), client);
        ASSERT_EQ(chart->GetBarPixelWidth(), c.column);
        // Laid out on the resize, without a paint or a refresh.
        ASSERT_EQ(chart->Shapes().crosses.size(), 1u) << c.plot;
        EXPECT_EQ(chart->Shapes().crosses[0].width(), c.cross) << c.plot;
        EXPECT_EQ(chart->Shapes().columns[0].width(), c.column) << c.plot;
    }
}

TEST_F(PowerChartWindow, AnRfidReaderFillsTheReaderPairAndDrawsItsLine)
{
    bbc.session.canned.sensorBands.push_back(kestor::RfRange(902'000'000, 928'000'000, u"RFID"));
    kestor::DeviceCategory reader;
    reader.id = 9;
    std::u16string name = u"RFID Reader";
    std::copy(name.begin(), name.end(), reader.name);
    ON_CALL(bbc.session, findDeviceCategory(1)).WillByDefault(::testing::Return(&reader));
    // An RFID session has no networks: it refuses their buffer, and the chart is not asked for it.
    EXPECT_CALL(bbc.session, openBssBuffer(::testing::_)).Times(0);
    GoLive(false);
    const std::vector<std::uint32_t> ids = FirstRuntimeIds(3);
    ASSERT_EQ(ids.size(), 3u);
    // The reader and another device.
    interferers = {Transmitter(9, ids[1], -45.0f), Transmitter(charttest::kBluetooth, ids[0], -70.0f)};
    auto* chart = Show<PvChProbe>([this](CChannelSetSettings& set) { SelectFirst(set, 3); });
    EXPECT_EQ(chart->ReaderCategory(), 9);
    chart->RunPull();
    EXPECT_EQ(chart->Power().readerPower, -45.0f);
    EXPECT_EQ(chart->Power().readerGroup, 0);
    EXPECT_EQ(chart->Power().Row(9), nullptr);
    EXPECT_EQ(LabelText(CChartWndPvCh::kReaderText), QStringLiteral("RFID Reader"));
    EXPECT_EQ(chart->Label(CChartWndPvCh::kReaderMarker)->MarkerMode(), CLabel::kMarkerSquare);
    // No -93 dBm line on RFID.
    EXPECT_THAT(LegendTexts(), ElementsAre(QStringLiteral("Bluetooth")));
    const QImage picture =
        test_pictures::Picture(*chart, QStringLiteral("graphs-channelcharts"), QStringLiteral("interference-power-rfid"));
    const QRect line = chart->Shapes().readerLine;
    ASSERT_FALSE(line.isEmpty());
    EXPECT_EQ(line.left(), Model().plotRect().left());
    EXPECT_EQ(line.right(), Model().plotRect().right());
    EXPECT_EQ(line.height(), 3);
    // Laid out anew when the picture's layout settled.
    EXPECT_TRUE(test_pictures::HasColor(picture, chart->GetTraceColor(9), InWindow(*chart, line)));
    // A screen reader is told of the marks drawn, the reader's line among them.
    const auto marks = chart->Shapes().ticks.size() + chart->Shapes().crosses.size() + 1;
    EXPECT_EQ(chart->Chart()->accessibleDescription(), QStringLiteral("%1 marks drawn").arg(marks));
    EXPECT_EQ(ExportedRows(QStringLiteral("Channel|RFID Reader|Interference (dBm)|Bluetooth")).size(), 4u);

    // Groups that name no band: the reader has no group, and nothing reads outside the list.
    chart->ChartSettings().ChannelSet().ClearDisplayItems();
    chart->ChartSettings().ChannelSet().AddDisplayItem(QStringLiteral("nowhere"), 0);
    chart->ApplySettingChange(settingchange::RestartAll, 0);
    chart->RunPull();
    EXPECT_EQ(chart->Power().readerGroup, -1);
    EXPECT_TRUE(chart->Shapes().readerLine.isEmpty());
    EXPECT_FALSE(chart->grab().isNull());
}

TEST_F(PowerChartWindow, SnrBarsFitTheAxisWithTheAlertBands)
{
    CAlertSettings& alerts = CAlertSettings::CreateInstance();
    alerts.SetValue(AlertValue::SpectrumAlertEnabled, 1);
    GoLive();
    networks = {Network(kInNetwork, RuntimeId(1), -40.0f), Network(kInNetwork, RuntimeId(1), -60.0f),
                Network(charttest::kUnknownAp, RuntimeId(6), -70.0f), Network(kInNetwork, RuntimeId(11), -50.0f)};
    interferers = {Transmitter(charttest::kBluetooth, RuntimeId(11), -80.0f)};
    auto* chart = Show<SnrProbe>();
    EXPECT_FALSE(chart->HasData());
    chart->RunPull();
    EXPECT_TRUE(chart->HasData());
    EXPECT_EQ(chart->GetTitle(), QStringLiteral("SNR"));
    ASSERT_EQ(Model().seriesCount(), 1);
    EXPECT_THAT(Values(0), ElementsAre(20.0, kGap, 30.0));
    EXPECT_EQ(Model().seriesColour(0), chart->GetTraceColor(0).rgba());
    EXPECT_EQ(chart->Axis(), (channelcharts::SnrAxis{50.0, -50.0, 10.0}));
    EXPECT_EQ(chart->Settings()->GetVScale(), 10);
    EXPECT_EQ(LabelText(CGraphWnd::kScaleValue), QStringLiteral("10 dB/div"));
    EXPECT_EQ(Model().tickLabel(chart::AxisId::Amplitude, 0), QStringLiteral("-50 dB"));
    EXPECT_EQ(Model().tickLabel(chart::AxisId::Amplitude, 10), QStringLiteral("50 dB"));
    EXPECT_EQ(Model().constantLine(0).value, 0.0);
    ASSERT_EQ(Model().colourBandCount(), 2);
    EXPECT_EQ(Model().colourBand(0).from, 10.0);
    EXPECT_EQ(Model().colourBand(0).to, 20.0);
    EXPECT_EQ(Model().colourBand(1).from, -100.0);

    EXPECT_EQ(chart->GetHoverText(chart::kHitBar, 0, 2),
              QStringLiteral("Channel: %1\nSNR: 30.0 dB\nSignal: -50.0 dBm\nInterference: -80.0 dBm").arg(Wifi(11).GetName()));
    EXPECT_EQ(chart->GetHoverText(chart::kHitBar, 0, 5), QString());
    const std::string one = Wifi(1).GetName().toStdString();
    EXPECT_THAT(ExportedRows(QStringLiteral("Channel|SNR (dB)"), Fields::AtMost),
                ElementsAre("Channel|SNR (dB)", one + "|20.0", Wifi(6).GetName().toStdString(),
                            Wifi(11).GetName().toStdString() + "|30.0"));
    const QImage picture = test_pictures::Picture(*chart, QStringLiteral("graphs-channelcharts"), QStringLiteral("snr"));
    EXPECT_TRUE(test_pictures::HasColor(picture, chart->GetTraceColor(0), picture.rect()));

    // The alert change the view passes on: bands off with spectrum alerts off.
    alerts.SetValue(AlertValue::SpectrumAlertEnabled, 0);
    chart->ApplyAlertSettings();
    EXPECT_EQ(Model().colourBandCount(), 0);

    // High SNRs: the axis centres on the bars; without a signal it goes back to -50..50.
    networks = {Network(kInNetwork, RuntimeId(1), -15.0f)};
    chart->RunPull();
    EXPECT_EQ(chart->Axis(), (channelcharts::SnrAxis{90.0, -10.0, 10.0}));
    EXPECT_EQ(Model().axisScale(chart::AxisId::Amplitude).maximum, 90.0);
    networks = {Network(charttest::kUnknownAp, RuntimeId(1), -15.0f)};
    chart->RunPull();
    EXPECT_FALSE(chart->HasData());
    EXPECT_THAT(Values(0), ElementsAre(kGap, kGap, kGap));
    EXPECT_EQ(chart->Axis(), channelcharts::SnrAxis{});
    EXPECT_EQ(Model().axisScale(chart::AxisId::Amplitude).minimum, -50.0);
}

}  // namespace
