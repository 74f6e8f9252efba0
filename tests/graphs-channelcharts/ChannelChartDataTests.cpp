// The channel charts' data logic without widgets, against the program's band/channel manager on
// the fake session: channel positions from runtime ids, the device counts per channel and once
// per device, the stacked series and pie slices in table order, the duty-cycle categories by
// type, the label thinning, the amplitude axis' top, the alert bands and the texts of hover and
// export.
#include "ChannelChartsTestSupport.h"

#include "charts/ActiveDevicesData.h"
#include "charts/CChartSettingsDCvCh.h"
#include "charts/CategoryTable.h"
#include "charts/ChannelAxis.h"
#include "charts/ChannelPositions.h"
#include "charts/DeviceBuffers.h"
#include "charts/DeviceCounting.h"
#include "charts/DevicesVsChannelData.h"
#include "charts/DutyCycleData.h"

#include "alerts/CAlertSettings.h"
#include "chart/ChartTypes.h"
#include "session/BSensorStateMachine.h"

using namespace channelcharts;
using ::testing::ElementsAre;

namespace {

constexpr double H = chart::kHidden;
constexpr int kWifi = BSensorStateMachine::kSensorTypeWifi;
constexpr int kRfid = BSensorStateMachine::kSensorTypeRfid;

class ChannelChartData : public charttest::ChannelChartTest {
protected:
    ChannelChartData() { Select(set, {1, 6, 11}); }

    ChannelPositions Positions() const { return ChannelPositions(bbc.Manager(), set); }
    CategoryTable Table() { return ReadCategoryTable(&bbc.session); }

    CChannelSetSettings set;
};

TEST_F(ChannelChartData, PositionsComeFromRuntimeIdsOfSelectedChannelsOnly)
{
    const ChannelPositions positions = Positions();
    EXPECT_EQ(positions.Count(), 3);
    EXPECT_EQ(positions.PositionOf(RuntimeId(1)), 0);
    EXPECT_EQ(positions.PositionOf(RuntimeId(6)), 1);
    EXPECT_EQ(positions.PositionOf(RuntimeId(11)), 2);
    // Monitored but not selected; no channel at all.
    EXPECT_EQ(positions.PositionOf(RuntimeId(3)), ChannelPositions::kNone);
    EXPECT_EQ(positions.PositionOf(0xFFFF), ChannelPositions::kNone);
    // The manager looks ids up in 16 bits: 65 536 + k is no channel, never k.
    EXPECT_EQ(positions.PositionOf(0x10000u + RuntimeId(6)), ChannelPositions::kNone);
    ASSERT_NE(positions.ChannelAt(1), nullptr);
    EXPECT_EQ(positions.ChannelAt(1)->GetId(), Wifi(6).GetId());
    EXPECT_EQ(positions.ChannelAt(3), nullptr);
}

TEST_F(ChannelChartData, TheCategoryTableKeepsItsOrderAndSignedIds)
{
    const CategoryTable table = Table();
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[0], (Category{charttest::kBluetooth, QStringLiteral("Bluetooth")}));
    // -7 arrives as 0xFFFFFFF9.
    EXPECT_EQ(table[3], (Category{-7, QStringLiteral("Known AP")}));
    EXPECT_EQ(IndexOfCategory(table, -3), 4);
    EXPECT_EQ(IndexOfCategory(table, 99), -1);
    EXPECT_TRUE(ReadCategoryTable(nullptr).empty());
}

TEST_F(ChannelChartData, DevicesCountPerSelectedChannel)
{
    using charttest::kBluetooth;
    using charttest::kInNetwork;
    using charttest::kOven;
    const std::vector<Interferer> interferers{
        // Three transmitters on two selected channels and one that is not.
        MakeInterferer(kBluetooth, {RuntimeId(1), RuntimeId(3), RuntimeId(6)}, 3),
        // Ended: kept in the history, never counted.
        MakeInterferer(kBluetooth, {RuntimeId(1)}, 1, false),
        // All of its channels outside the selection.
        MakeInterferer(kOven, {RuntimeId(8), RuntimeId(9)}, 1),
        // Claims more channels and transmitters than its arrays hold.
        [&] {
            Interferer wild = MakeInterferer(kBluetooth, {}, 100);
            std::fill(std::begin(wild.channelIds), std::end(wild.channelIds), RuntimeId(11));
            wild.channelCount = 1000;
            return wild;
        }(),
    };
    // A network counts once, on its primary channel, whatever its overlap list holds.
    const std::vector<Bss> networks{MakeBss(kInNetwork, RuntimeId(6), {RuntimeId(1), RuntimeId(11)}),
                                    MakeBss(kInNetwork, RuntimeId(4), {RuntimeId(6)}),
                                    MakeBss(kInNetwork, RuntimeId(11), {}, false)};
    const CountsByChannel counts = CountPerChannel(interferers, networks, Positions());
    EXPECT_EQ(counts.size(), 2u);
    // The wild record counts its 64 channel slots, each with its transmitters cut to 8.
    EXPECT_THAT(counts.at(kBluetooth), ElementsAre(3, 3, 64 * 8));
    EXPECT_THAT(counts.at(kInNetwork), ElementsAre(0, 1, 0));
    EXPECT_EQ(counts.count(kOven), 0u);

    // Counted once each: the Bluetooth device on two selected channels adds 3 once.
    const CountsByCategory once = CountOnce(interferers, networks, Positions());
    EXPECT_EQ(once, (CountsByCategory{{kBluetooth, 11}, {kInNetwork, 1}}));
    // "No channel list" (-1) counts nowhere.
    const std::vector<Interferer> none{MakeInterferer(kBluetooth, {RuntimeId(1)}, 1)};
    std::vector<Interferer> listless = none;
    listless[0].channelCount = NetworkDevice::NO_CHANNELS;
    EXPECT_TRUE(CountPerChannel(listless, {}, Positions()).empty());
}

TEST_F(ChannelChartData, StackedSeriesRunFromTheTablesLastCategoryWithHiddenEmptyBars)
{
    const CountsByChannel counts{{charttest::kBluetooth, {2, 0, 1}}, {charttest::kKnownAp, {0, 9, 0}},
                                 // Not in the table: no series.
                                 {42, {5, 5, 5}}};
    const StackedBars bars = BuildStackedBars(counts, Table(), 3);
    ASSERT_EQ(bars.series.size(), 2u);
    EXPECT_EQ(bars.series[0].tableIndex, 3);
    EXPECT_EQ(bars.series[0].name, QStringLiteral("Known AP"));
    EXPECT_THAT(bars.series[0].values, ElementsAre(H, 9.0, H));
    EXPECT_EQ(bars.series[1].tableIndex, 0);
    EXPECT_THAT(bars.series[1].values, ElementsAre(2.0, H, 1.0));
    EXPECT_EQ(bars.maxTotal, 9.0);
    EXPECT_TRUE(BuildStackedBars({}, Table(), 3).series.empty());

    struct Case { double maxTotal, top; };
    for (const Case c : {Case{0, 10}, Case{9, 10}, Case{10, 20}, Case{19, 20}, Case{25, 30}})
        EXPECT_EQ(DeviceAxisTop(c.maxTotal), c.top) << c.maxTotal;
}

TEST_F(ChannelChartData, SlicesFollowTheTableOrder)
{
    const CountsByCategory counts{{charttest::kUnknownAp, 2}, {charttest::kBluetooth, 3}, {42, 1}, {charttest::kOven, 0}};
    EXPECT_THAT(BuildSlices(counts, Table()),
                ElementsAre(PieSlice{0, QStringLiteral("Bluetooth"), 3}, PieSlice{4, QStringLiteral("Unknown AP"), 2}));
    EXPECT_TRUE(BuildSlices({}, Table()).empty());
    EXPECT_EQ(SliceHoverText(QStringLiteral("Bluetooth"), 3), QStringLiteral("Category: Bluetooth\nDevices: 3"));
}

TEST_F(ChannelChartData, DutyCycleCategoriesByType)
{
    using charttest::kOven;
    using charttest::kUnknownAp;
    const std::vector<ChannelCatagorySummary> summaries{
        Summary(RuntimeId(1), kOven, 12.5f, 1),       Summary(RuntimeId(1), kUnknownAp, 30.0f, 2),
        Summary(RuntimeId(6), kOven, 40.0f, 1),       Summary(RuntimeId(6), kOven, 2.0f, 1),
        // Not selected, and no channel at all.
        Summary(RuntimeId(3), kOven, 90.0f, 1),       Summary(0x10000u + RuntimeId(11), kOven, 90.0f, 1),
    };
    const CategoryMap all = BuildCategoryData(summaries, CChartSettingsDCvCh::kAllCategories, Positions());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_THAT(all.at(kOven).values, ElementsAre(12.5f, 42.0f, 0.0f));
    EXPECT_THAT(all.at(kOven).counts, ElementsAre(1u, 2u, 0u));
    EXPECT_THAT(all.at(kUnknownAp).values, ElementsAre(30.0f, 0.0f, 0.0f));

    // Interferers only: never the remainder.
    const CategoryMap interferers = BuildCategoryData(summaries, CChartSettingsDCvCh::kInterferersOnly, Positions());
    EXPECT_EQ(interferers.count(kUnknownAp), 0u);
    // Total: one key, every record of a channel added.
    const CategoryMap total = BuildCategoryData(summaries, CChartSettingsDCvCh::kTotal, Positions());
    ASSERT_EQ(total.size(), 1u);
    EXPECT_THAT(total.at(kTotalKey).values, ElementsAre(42.5f, 42.0f, 0.0f));

    // Series: the table's last category first; empty positions hidden, never zero-height.
    const std::vector<DutySeries> series = BuildDutySeries(all, Table(), CChartSettingsDCvCh::kAllCategories, kWifi, 3);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].legendText, QStringLiteral("Wi-Fi Traffic"));
    EXPECT_THAT(series[0].values, ElementsAre(30.0, H, H));
    EXPECT_EQ(series[1].legendText, QStringLiteral("Microwave Oven"));
    EXPECT_EQ(series[1].tableIndex, 1);
    EXPECT_THAT(series[1].values, ElementsAre(12.5, 42.0, H));
    // On another sensor the remainder has its other name.
    EXPECT_EQ(BuildDutySeries(all, Table(), 0, kRfid, 3)[0].legendText, QStringLiteral("Other"));
    const std::vector<DutySeries> totals = BuildDutySeries(total, Table(), CChartSettingsDCvCh::kTotal, kWifi, 3);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0].tableIndex, -1);
    EXPECT_TRUE(totals[0].legendText.isEmpty());

    EXPECT_EQ(DutyHoverText(QStringLiteral("WiFi Ch. 6"), QStringLiteral("Microwave Oven"), 41.5, 2),
              QStringLiteral("Channel: WiFi Ch. 6\nCategory: Microwave Oven\nDuty Cycle: 42%\nDevices: 2"));
    EXPECT_EQ(DutyHoverText(QStringLiteral("WiFi Ch. 6"), QString(), 41.4, 2),
              QStringLiteral("Channel: WiFi Ch. 6\nDuty Cycle: 41%\nDevices: 2"));
}

TEST_F(ChannelChartData, LabelsThinOutOnNarrowChannels)
{
    struct Case { int pixels, step; };
    for (const Case c : {Case{0, 10}, Case{4, 10}, Case{5, 5}, Case{9, 5}, Case{10, 2}, Case{19, 2}, Case{20, 1}})
        EXPECT_EQ(LabelStep(c.pixels), c.step) << c.pixels;
    // 60 channels in 240 pixels: 4 each, every tenth.
    EXPECT_EQ(LabelStep(240 / 60), 10);

    // The monitored channels in the manager's order, up to 25: 100, 200 and 400 pixels wide.
    SelectFirst(set, 25);
    const ChannelPositions positions = Positions();
    ASSERT_EQ(positions.Count(), 25) << "25 channels are monitored";
    const auto labelled = [&](int width) {
        std::vector<int> shown;
        const std::vector<QString> labels = ChannelLabels(positions, width);
        for (int p = 0; p < static_cast<int>(labels.size()); ++p) {
            if (!labels[static_cast<std::size_t>(p)].isEmpty())
                shown.push_back(p);
        }
        return shown;
    };
    EXPECT_THAT(labelled(100), ElementsAre(0, 10, 20));
    EXPECT_THAT(labelled(200), ElementsAre(0, 5, 10, 15, 20));
    EXPECT_THAT(labelled(400), ElementsAre(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24));
    EXPECT_EQ(ChannelLabels(positions, 1000)[0], positions.ChannelAt(0)->GetLeastName());

    set.ClearChannels();
    EXPECT_TRUE(ChannelLabels(Positions(), 400).empty());
}

TEST_F(ChannelChartData, AlertBandsFollowTheTypeOnWifiWithSpectrumAlertsOn)
{
    CAlertSettings alerts;
    alerts.SetSensorTypeSource([] { return kWifi; });
    alerts.SetValue(AlertValue::SpectrumAlertEnabled, 1);
    alerts.SetValue(AlertValue::TotalChannelUtilizationHigh, 70);
    alerts.SetValue(AlertValue::TotalChannelUtilizationLow, 40);
    alerts.SetValue(AlertValue::InterfererChannelUtilizationHigh, 30);
    alerts.SetValue(AlertValue::InterfererChannelUtilizationLow, 10);
    const chart::Argb red = 0xFFFCBCBC;
    const chart::Argb yellow = 0xFFFFFF9F;
    EXPECT_THAT(DutyAlertBands(alerts, CChartSettingsDCvCh::kInterferersOnly, kWifi),
                ElementsAre(AlertBand{30, 100, red}, AlertBand{10, 30, yellow}));
    for (const int type : {CChartSettingsDCvCh::kAllCategories, CChartSettingsDCvCh::kTotal})
        EXPECT_THAT(DutyAlertBands(alerts, type, kWifi), ElementsAre(AlertBand{70, 100, red}, AlertBand{40, 70, yellow}));
    EXPECT_TRUE(DutyAlertBands(alerts, 0, kRfid).empty());
    alerts.SetValue(AlertValue::SpectrumAlertEnabled, 0);
    EXPECT_TRUE(DutyAlertBands(alerts, 0, kWifi).empty());
}

// A buffer that gives more records than it counted, or refuses the copy.
class ShiftyBssBuffer : public charttest::FakeBssBuffer {
public:
    int getBssCount() override { return counted; }
    int cpyBss(Bss*, int max) override { return answer < 0 ? answer : std::min(answer, max + 5); }
    int counted = 2;
    int answer = 7;
};

TEST_F(ChannelChartData, PullsReadWithinTheirArrays)
{
    using ::testing::_;
    using ::testing::Return;
    auto* interferers = new charttest::FakeInterfererBuffer;
    auto* networks = new ShiftyBssBuffer;
    EXPECT_CALL(bbc.session, openInterfererBuffer(_)).WillOnce(Return(interferers));
    EXPECT_CALL(bbc.session, openBssBuffer(_)).WillOnce(Return(networks));
    DeviceBuffers buffers;
    ASSERT_TRUE(buffers.Open(bbc.session, nullptr, nullptr));
    EXPECT_TRUE(buffers.Pull());
    EXPECT_EQ(buffers.Networks().size(), 2u);
    networks->answer = -1;
    EXPECT_FALSE(buffers.Pull());
    EXPECT_FALSE(buffers.HasRecords());
    buffers.Close();
    EXPECT_FALSE(buffers.IsOpen());

    // One buffer refused: the pair is not open and pulls nothing.
    EXPECT_CALL(bbc.session, openInterfererBuffer(_)).WillOnce(Return(new charttest::FakeInterfererBuffer));
    EXPECT_CALL(bbc.session, openBssBuffer(_)).WillOnce(Return(nullptr));
    EXPECT_FALSE(buffers.Open(bbc.session, nullptr, nullptr));
    EXPECT_FALSE(buffers.Pull());
}

// A window pulls several times a second: a pull of no more records than the last copies over
// them in the same storage, and the records are the new ones.
TEST_F(ChannelChartData, PullsCopyOverTheLastRecordsInTheirStorage)
{
    using ::testing::_;
    using ::testing::Return;
    auto* interferers = new charttest::FakeInterfererBuffer;
    auto* networks = new charttest::FakeBssBuffer;
    interferers->ownRecords.resize(3);
    interferers->history.resize(2);
    networks->ownRecords.resize(4);
    EXPECT_CALL(bbc.session, openInterfererBuffer(_)).WillOnce(Return(interferers));
    EXPECT_CALL(bbc.session, openBssBuffer(_)).WillOnce(Return(networks));
    DeviceBuffers buffers;
    ASSERT_TRUE(buffers.Open(bbc.session, nullptr, nullptr));
    ASSERT_TRUE(buffers.Pull());
    const Interferer* interfererStorage = buffers.Interferers().data();
    const Bss* networkStorage = buffers.Networks().data();

    interferers->history.clear();
    interferers->ownRecords[2].lastSeen = 42;
    networks->ownRecords.resize(1);
    networks->ownRecords[0].lastSeen = 43;
    ASSERT_TRUE(buffers.Pull());
    ASSERT_EQ(buffers.Interferers().size(), 3u);
    EXPECT_EQ(buffers.Interferers()[2].lastSeen, 42);
    EXPECT_EQ(buffers.Interferers().data(), interfererStorage);
    ASSERT_EQ(buffers.Networks().size(), 1u);
    EXPECT_EQ(buffers.Networks()[0].lastSeen, 43);
    EXPECT_EQ(buffers.Networks().data(), networkStorage);

    // More than the storage holds: all of them, in a block of their own.
    interferers->history.resize(10);
    interferers->history[9].lastSeen = 44;
    ASSERT_TRUE(buffers.Pull());
    ASSERT_EQ(buffers.Interferers().size(), 13u);
    EXPECT_EQ(buffers.Interferers()[2].lastSeen, 42);
    EXPECT_EQ(buffers.Interferers()[12].lastSeen, 44);
}

}  // namespace
