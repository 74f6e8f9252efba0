// The power charts' data logic without widgets, against the program's band/channel manager on
// the fake session: the interference powers by category with the in-network crosses, the other
// access points, the adjacent-channel power and the RFID reader; the legend; the columns, ticks,
// crosses and reader line laid out from a chart model's value-to-pixel mapping and their hit
// test; the SNR bars, axis choice and alert bands; and the texts of hover and export.
#include "ChannelChartsTestSupport.h"

#include "charts/ChannelPositions.h"
#include "charts/InterferencePowerData.h"
#include "charts/InterferencePowerShapes.h"
#include "charts/SnrData.h"

#include "alerts/CAlertSettings.h"
#include "bbc/BBCBand.h"
#include "chart/ChartModel.h"
#include "session/BSensorStateMachine.h"

#include <cstring>

using namespace channelcharts;
using ::testing::ElementsAre;

namespace {

constexpr int kOther = kOtherAccessPointKey;
constexpr int kUnclassified = -1;
constexpr int kReader = charttest::kOven;  // the fake session's reader category in these tests

class PowerChartData : public charttest::ChannelChartTest {
protected:
    PowerChartData() { Select(set, {1, 6, 11}); }

    ChannelPositions Positions() const { return ChannelPositions(bbc.Manager(), set); }

    InterferencePower Build(int readerCategory = kNoReaderCategory) const
    {
        const ChannelPositions positions = Positions();
        const PowerSources sources{positions, bbc.Manager(), set, readerCategory, [](const Bss& network) {
                                       return QString::fromLatin1(reinterpret_cast<const char*>(network.ssid),
                                                                  static_cast<int>(network.ssidLength));
                                   }};
        return BuildInterferencePower(interferers, networks, sources);
    }

    Bss Network(int category, int channel, float rssi, const char* ssid = "", std::initializer_list<int> overlaps = {}) const
    {
        Bss record = MakeBss(category, RuntimeId(channel));
        record.rssi = rssi;
        record.ssidLength = static_cast<std::uint32_t>(std::strlen(ssid));
        std::copy_n(ssid, record.ssidLength, record.ssid);
        for (const int overlap : overlaps)
            record.channelIds[record.channelCount++] = RuntimeId(overlap);
        record.channelMHz = static_cast<std::uint32_t>(Wifi(channel).GetRFRange().GetCenterFreq() / 1'000'000);
        return record;
    }

    Interferer Transmitting(int category, std::initializer_list<int> channels, std::initializer_list<float> powers) const
    {
        Interferer record = MakeInterferer(category, {}, static_cast<int>(powers.size()));
        for (const int channel : channels)
            record.channelIds[record.channelCount++] = RuntimeId(channel);
        int t = 0;
        for (const float power : powers)
            record.transmitters[t++].power = power;
        return record;
    }

    CChannelSetSettings set;
    std::vector<Interferer> interferers;
    std::vector<Bss> networks;
};

std::vector<float> RowOf(const InterferencePower& data, int key)
{
    const PowerRow* row = data.Row(key);
    return row != nullptr ? *row : std::vector<float>{};
}

TEST_F(PowerChartData, TheStrongestInNetworkAccessPointIsTheCrossAndTheOthersInterfere)
{
    for (const bool strongerFirst : {false, true}) {
        networks = {Network(charttest::kInNetwork, 6, -60.0f, "Weaker"), Network(charttest::kInNetwork, 6, -50.0f, "Stronger")};
        if (strongerFirst)
            std::swap(networks[0], networks[1]);
        // A lone in-network access point on channel 1 adds nothing to the others.
        networks.push_back(Network(charttest::kInNetwork, 1, -70.0f, "Alone"));
        const InterferencePower data = Build();
        EXPECT_THAT(RowOf(data, kInNetworkPowerKey), ElementsAre(-70.0f, -50.0f, kNoPower)) << strongerFirst;
        EXPECT_EQ(data.accessPointNames.at(1), QStringLiteral("Stronger"));
        EXPECT_EQ(data.accessPointNames.at(0), QStringLiteral("Alone"));
        EXPECT_THAT(RowOf(data, kOther), ElementsAre(kNoPower, -60.0f, kNoPower));
        // The in-network strongest is not interference.
        EXPECT_THAT(RowOf(data, kAllPowerKey), ElementsAre(kNoPower, -60.0f, kNoPower));
    }

    // With only lone in-network access points no category is drawn (the legend keeps the
    // -93 dBm line's entry alone on Wi-Fi).
    networks = {Network(charttest::kInNetwork, 1, -70.0f), Network(charttest::kInNetwork, 11, -80.0f)};
    const InterferencePower alone = Build();
    EXPECT_EQ(alone.Row(kOther), nullptr);
    EXPECT_TRUE(DrawnCategories(alone, ReadCategoryTable(&bbc.session)).empty());
}

TEST_F(PowerChartData, InterferersAccessPointsAndSpillCountPerCategory)
{
    // A Bluetooth device with two transmitters on 1 and 6, an unclassified one (never a reader)
    // on 11, an ended one, and one outside the selection.
    interferers = {Transmitting(charttest::kBluetooth, {1, 6}, {-70.0f, -65.0f}),
                   Transmitting(kUnclassified, {11}, {-80.0f}),
                   Transmitting(charttest::kBluetooth, {11}, {-30.0f}),
                   Transmitting(charttest::kOven, {3}, {-20.0f})};
    interferers[2].active = 0;
    // A foreign access point on 11 whose overlap list spills onto 6 (5 channels = 25 MHz away:
    // -100) and onto 11 itself (its primary channel, skipped); another on 3 spilling onto 1 (10
    // MHz: 4 dB less) and 6 (15 MHz: 10 dB less).
    networks = {Network(charttest::kUnknownAp, 11, -55.0f, "", {11, 6}),
                Network(charttest::kKnownAp, 3, -40.0f, "", {1, 3, 6})};
    const InterferencePower data = Build();
    EXPECT_THAT(RowOf(data, charttest::kBluetooth), ElementsAre(-65.0f, -65.0f, kNoPower));
    EXPECT_THAT(RowOf(data, kUnclassified), ElementsAre(kNoPower, kNoPower, -80.0f));
    EXPECT_EQ(data.Row(charttest::kOven), nullptr);
    EXPECT_EQ(data.readerPower, 0.0f);
    EXPECT_THAT(RowOf(data, kOther), ElementsAre(kNoPower, kNoPower, -55.0f));
    EXPECT_THAT(RowOf(data, kAdjacentPowerKey), ElementsAre(-44.0f, -50.0f, kNoPower));
    EXPECT_THAT(RowOf(data, kAllPowerKey), ElementsAre(-44.0f, -50.0f, -55.0f));

    // Legend in table order with the texts of the -7 and -2 keys.
    const CategoryTable table{{charttest::kBluetooth, QStringLiteral("Bluetooth")},
                              {-2, QStringLiteral("Ad-hoc")},
                              {kOther, QStringLiteral("Known AP")},
                              {kUnclassified, QStringLiteral("Unknown")}};
    EXPECT_THAT(DrawnCategories(data, table),
                ElementsAre(DrawnCategory{charttest::kBluetooth, 0, QStringLiteral("Bluetooth")},
                            DrawnCategory{-2, 1, QStringLiteral("Adjacent Channel APs")},
                            DrawnCategory{kOther, 2, QStringLiteral("Other APs")},
                            DrawnCategory{kUnclassified, 3, QStringLiteral("Unknown")}));
}

TEST_F(PowerChartData, TheLastReaderWinsWithTheGroupOfItsBand)
{
    interferers = {Transmitting(kReader, {6}, {-40.0f}), Transmitting(kReader, {11}, {-55.0f}),
                   Transmitting(charttest::kBluetooth, {1}, {-60.0f})};
    const InterferencePower data = Build(kReader);
    EXPECT_EQ(data.readerPower, -55.0f);
    ASSERT_NE(data.readerBand, nullptr);
    EXPECT_TRUE(data.readerBand->GetRFRange().Contains(Wifi(11).GetRFRange().GetCenterFreq()));
    EXPECT_EQ(data.readerGroup, 0);
    // Readers are no power of their own.
    EXPECT_EQ(data.Row(kReader), nullptr);
    EXPECT_THAT(RowOf(data, kAllPowerKey), ElementsAre(-60.0f, kNoPower, kNoPower));

    // A chart whose groups name no band: the reader has no group.
    set.ClearDisplayItems();
    set.AddDisplayItem(QStringLiteral("no such band"), 0);
    EXPECT_EQ(Build(kReader).readerGroup, -1);
    // A reader without channels (or on an id above 16 bits) has neither band nor group.
    interferers = {Transmitting(kReader, {}, {-40.0f})};
    interferers[0].channelIds[0] = 0x10000u + RuntimeId(6);
    interferers[0].channelCount = 1;
    const InterferencePower nowhere = Build(kReader);
    EXPECT_EQ(nowhere.readerPower, -40.0f);
    EXPECT_EQ(nowhere.readerBand, nullptr);
    EXPECT_EQ(nowhere.readerGroup, -1);
}

// A chart model like the window's: bars over three positions, 0..100 chart units.
void SetUpModel(chart::ChartModel& model, int positions, QSize size)
{
    model.setKind(chart::ChartKind::StackedBars);
    model.setClientSize(size);
    model.setAxisScale(chart::AxisId::Amplitude, {0.0, 100.0, 10.0, 10.0});
    model.setAxisScale(chart::AxisId::X, {0.0, static_cast<double>(positions), 1.0, 1.0});
    model.setSeriesCount(1);
    model.setPointCount(positions);
}

TEST_F(PowerChartData, ShapesFollowTheValueToPixelMapping)
{
    EXPECT_EQ(CrossSide(7), 3);
    EXPECT_EQ(CrossSide(8), 5);
    EXPECT_EQ(CrossSide(10), 5);
    EXPECT_EQ(CrossSide(11), 8);

    InterferencePower data;
    data.powers[kInNetworkPowerKey] = {-50.0f, -93.0f, -80.0f};
    data.powers[kAllPowerKey] = {-60.0f, -100.0f, -70.0f};
    data.powers[charttest::kBluetooth] = {-60.0f, -100.0f, kNoPower};
    data.powers[kOther] = {-65.0f, kNoPower, -70.0f};
    const std::vector<DrawnCategory> drawn{{charttest::kBluetooth, 0, QStringLiteral("Bluetooth")},
                                           {kOther, 3, QStringLiteral("Other APs")}};
    const std::vector<chart::Argb> colours{0xFF0000FF, 0xFF00FF00};
    chart::ChartModel model;
    SetUpModel(model, 3, QSize(348, 226));
    const std::vector<unsigned> boundaries{static_cast<unsigned>(model.plotRect().left())};
    const ShapeInputs inputs{data, drawn, colours, 12, true, boundaries};
    const PowerShapes shapes = LayoutPowerShapes(model, inputs);

    // Crosses above the floor only (channel 6 sits on it): 8 pixels over 12-pixel columns,
    // centred on the column's value.
    ASSERT_THAT(shapes.crossChannels, ElementsAre(0, 2));
    const int x0 = chart::RoundPixel(model.xLabelPixel(0));
    const int y50 = chart::RoundPixel(model.yToPixel(50.0));
    EXPECT_EQ(shapes.crosses[0], QRect(x0 - 3, y50 - 3, 8, 8));
    // Columns where there is power, from -100 dBm up to the peak.
    ASSERT_THAT(shapes.columnChannels, ElementsAre(0, 2));
    const int bottom = chart::RoundPixel(model.yToPixel(0.0));
    EXPECT_EQ(shapes.columns[0], QRect(x0 - 5, chart::RoundPixel(model.yToPixel(40.0)), 12,
                                       bottom - chart::RoundPixel(model.yToPixel(40.0))));
    // Ticks in legend order (later over earlier); -100 dBm draws none.
    ASSERT_EQ(shapes.ticks.size(), 3u);
    EXPECT_EQ(shapes.ticks[0], (PowerTick{QRect(x0 - 5, chart::RoundPixel(model.yToPixel(40.0)), 12, 3), colours[0]}));
    EXPECT_EQ(shapes.ticks[1].colour, colours[1]);
    EXPECT_EQ(shapes.ticks[2].rect.top(), chart::RoundPixel(model.yToPixel(30.0)));
    EXPECT_TRUE(shapes.readerLine.isEmpty());

    // Without a legend nothing but a reader line is laid out.
    const ShapeInputs hidden{data, drawn, colours, 12, false, boundaries};
    EXPECT_TRUE(LayoutPowerShapes(model, hidden).columns.empty());

    // Hit test: a cross (grown by 3 pixels) before its column, then the column, then the plot.
    const chart::ChartHit plot{chart::kHitPlot, -1, 0};
    EXPECT_EQ(HitPowerShapes(shapes, plot, QPoint(x0 + 4 + 3, y50)), (chart::ChartHit{kHitCross, 0, 0}));
    EXPECT_EQ(HitPowerShapes(shapes, plot, QPoint(x0, bottom - 2)), (chart::ChartHit{chart::kHitBar, 0, 0}));
    EXPECT_EQ(HitPowerShapes(shapes, plot, QPoint(x0, y50 - 10)), plot);
    const chart::ChartHit outside{chart::kHitNone, -1, -1};
    EXPECT_EQ(HitPowerShapes(shapes, outside, QPoint(x0, y50)), outside);

    // The cross' bars: a black plus outlined in white, 2 pixels thick in an 8-pixel square.
    const CrossBars bars = CrossBarsOf(QRect(10, 20, 8, 8));
    EXPECT_EQ(bars.horizontalOutline, QRect(10, 22, 8, 4));
    EXPECT_EQ(bars.horizontalMark, QRect(10, 23, 8, 2));
    EXPECT_EQ(bars.verticalMark, QRect(13, 20, 2, 8));
    EXPECT_EQ(CrossBarsOf(QRect(0, 0, 3, 3)).horizontalMark, QRect(0, 1, 3, 1));
}

TEST_F(PowerChartData, TheReaderLineSpansItsGroupOnlyWhenTheGroupExists)
{
    InterferencePower data;
    data.readerPower = -40.0f;
    const std::vector<DrawnCategory> drawn;
    const std::vector<chart::Argb> colours;
    chart::ChartModel model;
    SetUpModel(model, 4, QSize(348, 226));
    const int left = model.plotRect().left();
    const std::vector<unsigned> boundaries{static_cast<unsigned>(left), static_cast<unsigned>(left + 150)};
    struct Case { int group; QRect line; };
    const int y = chart::RoundPixel(model.yToPixel(60.0));
    for (const Case& c : {Case{0, QRect(left, y - 1, 150, 3)},
                          Case{1, QRect(left + 150, y - 1, model.plotRect().right() + 1 - left - 150, 3)},
                          Case{-1, QRect()}, Case{2, QRect()}}) {
        data.readerGroup = c.group;
        EXPECT_EQ(LayoutPowerShapes(model, {data, drawn, colours, 8, false, boundaries}).readerLine, c.line) << c.group;
    }
    // No groups at all (the list is empty): no line, no read outside it.
    data.readerGroup = 0;
    const std::vector<unsigned> none;
    EXPECT_TRUE(LayoutPowerShapes(model, {data, drawn, colours, 8, false, none}).readerLine.isEmpty());
}

TEST_F(PowerChartData, HoverAndExportTexts)
{
    networks = {Network(charttest::kInNetwork, 6, -50.0f, "Office"), Network(charttest::kInNetwork, 6, -60.0f, "Lab")};
    interferers = {Transmitting(charttest::kBluetooth, {6}, {-70.0f}), Transmitting(charttest::kBluetooth, {11}, {-100.0f})};
    const InterferencePower data = Build();
    const std::vector<DrawnCategory> drawn = DrawnCategories(data, ReadCategoryTable(&bbc.session));
    EXPECT_EQ(CrossHoverText(data.accessPointNames.at(1), -50.0f), QStringLiteral("Office: -50.0 dBm"));
    // The strongest category first.
    EXPECT_EQ(ColumnHoverText(QStringLiteral("Ch 6"), data, drawn, 1),
              QStringLiteral("Channel: Ch 6\nInterference: -60.0 dBm\n-----\nOther APs: -60.0 dBm\nBluetooth: -70.0 dBm"));
    EXPECT_EQ(ColumnHoverText(QStringLiteral("Ch 6"), data, drawn, 7), QString());

    const std::string one = Wifi(1).GetName().toStdString();
    const std::string six = Wifi(6).GetName().toStdString();
    const std::string eleven = Wifi(11).GetName().toStdString();
    EXPECT_EQ(InterferencePowerExportText(data, drawn, Positions(), true, QString()).toStdString(),
              "Channel,In-Network AP,Interference (dBm),Bluetooth,Other APs\n" + one + ",,,,\n" + six
                  + ",-50.0,-60.0,-70.0,-60.0\n" + eleven + ",,,,\n\n");
    // Neither cross nor reader: the first field stays, empty.
    EXPECT_TRUE(InterferencePowerExportText(data, drawn, Positions(), false, QString())
                    .startsWith(QStringLiteral("Channel,,Interference (dBm),Bluetooth,Other APs\n")));
    InterferencePower reader;
    reader.readerPower = -45.0f;
    EXPECT_EQ(InterferencePowerExportText(reader, {}, Positions(), false, QStringLiteral("RFID Reader")).toStdString(),
              "Channel,RFID Reader,Interference (dBm)\n" + one + ",-45.0,\n" + six + ",-45.0,\n" + eleven + ",-45.0,\n\n");
}

// --- SNR

TEST_F(PowerChartData, SnrIsTheStrongestInNetworkSignalOverTheStrongestInterference)
{
    networks = {// Channel 1: two in-network access points, nothing else: 20 dB.
                Network(charttest::kInNetwork, 1, -60.0f), Network(charttest::kInNetwork, 1, -40.0f),
                // Channel 6: only a foreign access point: no bar, but interference.
                Network(charttest::kUnknownAp, 6, -70.0f),
                // Channel 11: an in-network access point under the floor: no signal.
                Network(charttest::kInNetwork, 11, -95.0f)};
    interferers = {Transmitting(charttest::kBluetooth, {6}, {-80.0f, -75.0f})};
    const SnrPowers powers = BuildSnrPowers(interferers, networks, Positions());
    ASSERT_TRUE(powers.signal.has_value());
    EXPECT_THAT(*powers.signal, ElementsAre(-40.0f, kSnrFloorDbm, kSnrFloorDbm));
    EXPECT_THAT(powers.interference, ElementsAre(-60.0f, -70.0f, kSnrFloorDbm));
    EXPECT_EQ(powers.Bar(0), 20.0);
    EXPECT_EQ(powers.Bar(1), chart::kHidden);
    EXPECT_EQ(powers.Bar(2), chart::kHidden);
    EXPECT_EQ(powers.Bar(3), chart::kHidden);

    // No in-network access point on a selected channel: no signal array at all.
    networks = {Network(charttest::kInNetwork, 3, -40.0f), Network(charttest::kUnknownAp, 1, -70.0f)};
    EXPECT_FALSE(BuildSnrPowers(interferers, networks, Positions()).signal.has_value());

    EXPECT_EQ(SnrHoverText(QStringLiteral("Ch 1"), 20.0, -40.0f, -60.0f),
              QStringLiteral("Channel: Ch 1\nSNR: 20.0 dB\nSignal: -40.0 dBm\nInterference: -60.0 dBm"));
    networks = {Network(charttest::kInNetwork, 6, -45.5f)};
    const std::string six = Wifi(6).GetName().toStdString();
    EXPECT_EQ(SnrExportText(BuildSnrPowers({}, networks, Positions()), Positions()).toStdString(),
              "Channel,SNR (dB)\n" + Wifi(1).GetName().toStdString() + "\n" + six + ",47.5\n"
                  + Wifi(11).GetName().toStdString() + "\n\n");
}

TEST_F(PowerChartData, TheSnrAxisTakesTenDivisionsOfTheFirstStepThatReachesTheLowestBar)
{
    struct Case { double highest, lowest; SnrAxis axis; };
    for (const Case& c : {// Symmetric: -50..50.
                          Case{35.0, -20.0, {50.0, -50.0, 10.0}},
                          // Centred on the bars: -10..90.
                          Case{75.0, 5.0, {90.0, -10.0, 10.0}},
                          // Step 15 and 20.
                          Case{60.0, -60.0, {75.0, -75.0, 15.0}},
                          Case{90.0, -80.0, {100.0, -100.0, 20.0}},
                          // No step of 10 to 20 reaches: 25, then 50.
                          Case{120.0, -100.0, {125.0, -125.0, 25.0}},
                          Case{400.0, -50.0, {450.0, -50.0, 50.0}},
                          // Nothing reaches: 50 all the same.
                          Case{400.0, -400.0, {250.0, -250.0, 50.0}}}) {
        EXPECT_EQ(ChooseSnrAxis(c.highest, c.lowest), c.axis) << c.highest << ".." << c.lowest;
    }
}

TEST_F(PowerChartData, SnrAlertBandsRunFromTheirLowerEndOnWifiWithAlertsOn)
{
    CAlertSettings alerts;
    alerts.SetSensorTypeSource([] { return BSensorStateMachine::kSensorTypeWifi; });
    alerts.SetValue(AlertValue::SpectrumAlertEnabled, 1);
    EXPECT_EQ(alerts.GetValue(AlertValue::BssInterfererPowerRatioHigh), 10);
    EXPECT_EQ(alerts.GetValue(AlertValue::BssInterfererPowerRatioLow), 20);
    const int wifi = BSensorStateMachine::kSensorTypeWifi;
    EXPECT_THAT(SnrAlertBands(alerts, wifi),
                ElementsAre(AlertBand{10.0, 20.0, 0xFFFFFF9F}, AlertBand{-100.0, 10.0, 0xFFFCBCBC}));
    // Thresholds the other way round: band 0 still from the lower to the higher.
    alerts.SetValue(AlertValue::BssInterfererPowerRatioHigh, 25);
    alerts.SetValue(AlertValue::BssInterfererPowerRatioLow, 15);
    EXPECT_EQ(SnrAlertBands(alerts, wifi)[0], (AlertBand{15.0, 25.0, 0xFFFFFF9F}));
    EXPECT_TRUE(SnrAlertBands(alerts, BSensorStateMachine::kSensorTypeRfid).empty());
    alerts.SetValue(AlertValue::SpectrumAlertEnabled, 0);
    EXPECT_TRUE(SnrAlertBands(alerts, wifi).empty());
}

}  // namespace
