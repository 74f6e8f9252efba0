// The air-traffic picture laid out without a window: positions across the band, the stacking of
// bars and the order of rows, the limits and counts, the rows' spans, colours and texts, and
// what a point hits.
#include "AirTrafficTestSupport.h"

#include "airtraffic/BarCover.h"
#include "airtraffic/InterfererLook.h"
#include "airtraffic/InterfererOrder.h"
#include "support/StringTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <list>
#include <random>

namespace {

using airtraffic::AirTrafficScene;
using airtraffic::PixelSpan;
using airtraffic::PlotArea;
using airtraffictest::Coloured;
using airtraffictest::InterfererOn;

constexpr int kTextHeight = 13;

TEST(AirTrafficGeometry, FrequencyToXFollowsThePlotWidth)
{
    const BBCBand band(QStringLiteral("12345678-1234-5678-9012-123456789014"), QStringLiteral("2.4 GHz"),
                       2'400'000'000, 2'483'500'000);
    struct Case {
        int windowWidth;
        std::int64_t start, end;
        bool withBand;
        int x1, x2;
    };
    const Case cases[] = {
        // 46 px: a plot of one pixel, 83.5 MHz a pixel.
        {46, 2'401'000'000, 2'483'500'000, true, 25, 26},
        // Left of the band: held at the plot's left edge.
        {46, 2'300'000'000, 2'400'000'000, true, 25, 25},
        // 45 and 10 px: no plot width, no positions (no division by zero or below).
        {45, 2'401'000'000, 2'423'000'000, true, 0, 0},
        {10, 2'401'000'000, 2'423'000'000, true, 0, 0},
        // 1280 px: 1235 pixels, 67611 Hz a pixel.
        {1280, 2'426'000'000, 2'448'000'000, true, 25 + 384, 25 + 709},
        {1280, 2'426'000'000, 2'448'000'000, false, 0, 0},
    };
    for (const Case& c : cases) {
        const PlotArea plot = PlotArea::Of(QSize(c.windowWidth, 400), kTextHeight);
        const PixelSpan span = airtraffic::FrequencyToX(BBCRFRange(c.start, c.end - c.start), c.withBand ? &band : nullptr, plot);
        EXPECT_EQ(span.x1, c.x1) << c.windowWidth << " " << c.start;
        EXPECT_EQ(span.x2, c.x2) << c.windowWidth << " " << c.end;
    }
}

// The list insertion as the picture defines it, for comparison with the sort.
std::vector<const Interferer*> InsertOneByOne(const std::vector<Interferer>& records, int order)
{
    std::list<const Interferer*> list;
    for (const Interferer& record : records) {
        auto at = std::find_if(list.begin(), list.end(), [&](const Interferer* placed) {
            return airtraffic::CompareInterferers(record, *placed, order) > 0;
        });
        list.insert(at, &record);
    }
    return {list.begin(), list.end()};
}

std::vector<const Interferer*> Pointers(const std::vector<Interferer>& records)
{
    std::vector<const Interferer*> pointers;
    for (const Interferer& record : records)
        pointers.push_back(&record);
    return pointers;
}

Interferer WithDutyCycle(std::uint64_t id, std::optional<float> dutyCycle)
{
    Interferer record = testcommon::MakeInterferer(id);
    record.hasLevel16 = dutyCycle ? 1 : 0;
    record.level16 = dutyCycle.value_or(0.0f);
    return record;
}

TEST(AirTrafficOrder, OrdersStackRowsAsTheListInsertionDoes)
{
    // Order 1: one without a duty cycle lands after those already placed; a later one equal to
    // a placed one goes after it, and passes nothing it does not beat.
    const std::vector<Interferer> dutyCycles = {WithDutyCycle(1, 50.0f), WithDutyCycle(2, std::nullopt),
                                                WithDutyCycle(3, 70.0f), WithDutyCycle(4, 50.0f)};
    const auto ordered = airtraffic::OrderInterferers(Pointers(dutyCycles), kOrderDutyCycle);
    std::vector<std::uint64_t> ids;
    for (const Interferer* record : ordered)
        ids.push_back(record->instanceId);
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{3, 1, 2, 4}));

    // Orders 2 and 4: first sightings 2^31 + 1 s apart, whose 32-bit difference wraps.
    std::vector<Interferer> sightings = {testcommon::MakeInterferer(1), testcommon::MakeInterferer(2)};
    sightings[0].firstSeen = std::numeric_limits<std::int32_t>::min();
    sightings[1].firstSeen = 1;
    EXPECT_GT(airtraffic::CompareInterferers(sightings[1], sightings[0], kOrderRecentDiscovery), 0);
    EXPECT_EQ(airtraffic::OrderInterferers(Pointers(sightings), kOrderRecentDiscovery).front()->instanceId, 2u);
    EXPECT_EQ(airtraffic::OrderInterferers(Pointers(sightings), kOrderUpTime).front()->instanceId, 1u);
    // Any other order keeps the buffer's.
    EXPECT_EQ(airtraffic::OrderInterferers(Pointers(sightings), 7).front()->instanceId, 1u);

    EXPECT_EQ(airtraffic::OrderLabel(1), QStringLiteral("Decreasing Duty Cycle"));
    EXPECT_EQ(airtraffic::OrderLabel(4), QStringLiteral("Less Up-time"));
    EXPECT_EQ(airtraffic::OrderLabel(0), QStringLiteral("Arbitrary Order"));
}

TEST(AirTrafficOrder, TheSortMatchesTheInsertionOnRandomRecords)
{
    std::mt19937 random(75);
    std::uniform_int_distribution<int> pick(0, 5);
    for (int round = 0; round < 200; ++round) {
        std::vector<Interferer> records(static_cast<std::size_t>(1 + round % 40));
        std::uint64_t id = 0;
        for (Interferer& record : records) {
            record = testcommon::MakeInterferer(++id);
            // Few distinct values make ties; some lack the value or carry NaN.
            const int value = pick(random);
            record.hasLevel16 = value != 0 ? 1 : 0;
            record.level16 = value == 5 ? std::nanf("") : static_cast<float>(value * 10);
            record.transmitterCount = value == 1 ? 0 : 1;
            record.transmitters[0].power = value == 4 ? std::nanf("") : static_cast<float>(-value * 10);
            record.firstSeen = pick(random) * 1000;
        }
        for (const int order : {0, 1, 2, 3, 4, 5}) {
            EXPECT_EQ(airtraffic::OrderInterferers(Pointers(records), order), InsertOneByOne(records, order))
                << "round " << round << " order " << order;
        }
    }
}

class AirTrafficLayout : public airtraffictest::AirTrafficFixture {
protected:
    airtraffic::SceneInputs Inputs(QSize size = QSize(1280, 600))
    {
        airtraffic::SceneInputs inputs;
        inputs.band = Band();
        inputs.sources = wifi.Sources();
        inputs.sessionTime = 10'000;
        inputs.size = size;
        inputs.textHeight = kTextHeight;
        inputs.connected = true;
        return inputs;
    }

    CAirTrafficDisplayColorScheme scheme;
    AirTrafficScene scene;
};

TEST_F(AirTrafficLayout, BarsStackWhenTheyReachBackOverThePreviousBar)
{
    // 6, then 1 (left of 6's right edge: one row up), then 7 (right of 1's: row 0 again, over 6),
    // then 3 of another network inactive (skipped), and one on no known channel (skipped).
    scene.bssRecords = {Network("six", "6"), Network("one", "1"), Network("seven", "7"), Network("down", "3"),
                        testcommon::MakeBss("lost", 9, {0xFFFF})};
    scene.bssRecords[3].active = 0;
    scene.Layout(scheme, Inputs());
    const auto& bars = scene.BssBars();
    ASSERT_EQ(bars.size(), 3u);
    const int rowZero = scene.Plot().top + 24;
    EXPECT_EQ(bars[0].area.top(), rowZero);
    EXPECT_EQ(bars[1].area.top(), rowZero + kTextHeight + 3);
    EXPECT_EQ(bars[2].area.top(), rowZero);
    EXPECT_LT(bars[2].area.left(), bars[0].area.left() + bars[0].area.width());
    EXPECT_EQ(bars[0].area.bottom() + 1, scene.Plot().bottom - 24);
    EXPECT_EQ(bars[0].box, bars[0].area.adjusted(2, 2, -2, -2));
    EXPECT_EQ(bars[0].label, QStringLiteral("six (Ch. 6)"));
    EXPECT_EQ(scene.ToolTipAt(QPoint(bars[0].area.left() + 1, bars[0].area.bottom() - 1)),
              QStringLiteral("six (Ch. 6)\nPower: -50.00 dBm"));
}

TEST_F(AirTrafficLayout, LimitsShowThirtyBarsAndTwentyFiveRowsAndCountEveryInterferer)
{
    for (int i = 0; i < 40; ++i)
        scene.bssRecords.push_back(Network("net", i % 2 == 0 ? "1" : "11"));
    for (int i = 0; i < 30; ++i)
        scene.interfererRecords.push_back(InterfererOn(static_cast<std::uint64_t>(i + 1), {RuntimeId("6")}));
    scene.Layout(scheme, Inputs());
    EXPECT_EQ(scene.BssBars().size(), 30u);
    EXPECT_EQ(scene.InterfererRows().size(), 25u);
    EXPECT_EQ(scene.InterferersInBand(), 30);
    // The first row lies lowest, one pitch below the next.
    const auto& rows = scene.InterfererRows();
    EXPECT_EQ(rows[0].area.bottom() + 1, scene.Plot().bottom - 31);
    EXPECT_EQ(rows[0].area.top() - rows[1].area.top(), kTextHeight + 13);
    EXPECT_EQ(rows[0].area.height(), kTextHeight + 8);
}

TEST_F(AirTrafficLayout, InterferersSpanTheirBandwidthElseTheirChannels)
{
    const DeviceTextSources sources = wifi.Sources();
    Interferer wide = InterfererOn(1, {RuntimeId("1")});
    wide.hasValueA = 1;
    wide.hasValueB = 1;
    wide.valueA = 2'437'000;  // kHz
    wide.valueB = 20'001;
    const auto byBandwidth = airtraffic::GetInterfererRange(wide, sources);
    ASSERT_TRUE(byBandwidth);
    EXPECT_EQ(byBandwidth->GetStartFreq(), 2'427'000'000);  // integer halving of the bandwidth
    EXPECT_EQ(byBandwidth->GetWidth(), 20'001'000);

    const auto byChannels = airtraffic::GetInterfererRange(InterfererOn(2, {RuntimeId("6"), 0xFFFF, RuntimeId("1")}), sources);
    ASSERT_TRUE(byChannels);
    EXPECT_EQ(byChannels->GetStartFreq(), 2'401'000'000);
    EXPECT_EQ(byChannels->GetEndFreq(), 2'448'000'000);

    // A count beyond the array reads its 64 ids; a count of -1 reads none.
    Interferer overCounted = InterfererOn(3, {});
    std::fill(std::begin(overCounted.channelIds), std::end(overCounted.channelIds), RuntimeId("11"));
    overCounted.channelCount = 80;
    const auto held = airtraffic::GetInterfererRange(overCounted, sources);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->GetStartFreq(), 2'451'000'000);
    overCounted.channelCount = -1;
    EXPECT_FALSE(airtraffic::GetInterfererRange(overCounted, sources));
    EXPECT_FALSE(airtraffic::GetInterfererRange(InterfererOn(4, {0xFFFF}), sources));
}

TEST_F(AirTrafficLayout, RowColoursFollowTheModeWithinTheColourRange)
{
    const std::uint32_t empty = scheme.fillEmpty;
    const std::uint32_t full = scheme.fillFull;
    const std::uint32_t half = airtraffic::Rgb(233, 125, 102);  // truncated midpoints
    const float nan = std::nanf("");
    struct Case {
        int mode;
        std::optional<float> dbm;
        std::optional<float> dutyCycle;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {kColorNone, -60.0f, 10.0f, full},
        {kColorPowerLevel, -100.0f, {}, empty},
        {kColorPowerLevel, -90.0f, {}, empty},
        {kColorPowerLevel, -60.0f, {}, half},
        {kColorPowerLevel, -30.0f, {}, full},
        {kColorPowerLevel, 10.0f, {}, full},
        {kColorPowerLevel, nan, {}, empty},
        {kColorPowerLevel, {}, {}, half},  // no level: the midpoint
        {kColorDutyCycle, {}, 0.0f, empty},
        {kColorDutyCycle, {}, 50.0f, half},
        {kColorDutyCycle, {}, 100.0f, full},
        {kColorDutyCycle, {}, 250.0f, full},
        {kColorDutyCycle, {}, nan, empty},
        {kColorDutyCycle, {}, {}, half},
        {9, -60.0f, 50.0f, full},
    };
    for (const Case& c : cases) {
        const Interferer record = Coloured(c.dbm, c.dutyCycle);
        EXPECT_EQ(airtraffic::ComputeFillColor(record, c.mode, scheme), c.expected)
            << "mode " << c.mode << " dBm " << c.dbm.value_or(999) << " duty " << c.dutyCycle.value_or(999);
    }
}

TEST_F(AirTrafficLayout, RowTextsNameTheDeviceAndItsCategory)
{
    wifi.program.session.canned.categoryNames[-5] = u"Analog Video";
    kestor::Classifier& oven = wifi.AddClassifier(testcommon::MakeClassifier(30, u"Oven", u"Microwave Ovens", u"Microwave Oven"));
    kestor::Classifier& video = wifi.AddClassifier(testcommon::MakeClassifier(40, u"Video", u"Video Senders"));
    video.displayModulationType = 1;
    (void)oven;

    Interferer unknown = InterfererOn(1, {});
    unknown.templateId = 99;
    Interferer ovenRecord = InterfererOn(2, {});
    ovenRecord.templateId = 30;
    Interferer videoRecord = InterfererOn(3, {});
    videoRecord.templateId = 40;
    videoRecord.deviceType = 3;

    const DeviceTextSources noSession{nullptr, &wifi.program.Manager()};
    EXPECT_EQ(airtraffic::GetDeviceTexts(ovenRecord, noSession).name, QStringLiteral("Name not available."));
    EXPECT_TRUE(airtraffic::GetDeviceTexts(ovenRecord, noSession).category.isEmpty());

    const auto unknownTexts = airtraffic::GetDeviceTexts(unknown, wifi.Sources());
    EXPECT_EQ(unknownTexts.name, StringText(591));
    EXPECT_EQ(unknownTexts.category, StringText(592));

    const auto ovenTexts = airtraffic::GetDeviceTexts(ovenRecord, wifi.Sources());
    EXPECT_EQ(airtraffic::InterfererLabel(ovenTexts), QStringLiteral("Microwave Ovens: Microwave Oven"));

    const auto videoTexts = airtraffic::GetDeviceTexts(videoRecord, wifi.Sources());
    EXPECT_EQ(videoTexts.category, QStringLiteral("Analog Video"));
    EXPECT_EQ(videoRecord.category, -5);

    // The tooltip: duty cycle, power and the up-time in 15-second steps at the session time.
    ovenRecord.hasLevel16 = 1;
    ovenRecord.level16 = 42.5f;
    ovenRecord.firstSeen = 10'000 - 3'674;
    EXPECT_EQ(airtraffic::InterfererToolTip(QStringLiteral("Oven"), ovenRecord, 10'000),
              QStringLiteral("Oven\nDuty Cycle: 42.50%\nPower: -60.00 dBm\nOn time: 0 d 01:01:00"));
    ovenRecord.active = 0;
    ovenRecord.transmitterCount = 0;
    ovenRecord.hasLevel16 = 0;
    EXPECT_EQ(airtraffic::InterfererToolTip(QStringLiteral("Oven"), ovenRecord, 10'000), QStringLiteral("Oven"));
}

TEST_F(AirTrafficLayout, BarLabelsReadTheSsidWithinItsFieldOrTheChannel)
{
    Bss claimed = Network("", "6");
    std::memcpy(claimed.ssid, "0123456789abcdef0123456789ABCDEF", Bss::SSID_BYTES);
    claimed.ssidLength = 40;
    Bss unlisted = Network("hidden", "11");
    unlisted.macValid = 0;
    scene.bssRecords = {claimed, unlisted};
    scene.Layout(scheme, Inputs());
    ASSERT_EQ(scene.BssBars().size(), 2u);
    EXPECT_EQ(scene.BssBars()[0].label, QStringLiteral("0123456789abcdef0123456789ABCDEF (Ch. 6)"));
    EXPECT_EQ(scene.BssBars()[1].label, QStringLiteral("BSS on 11 (Ch. 11)"));
}

TEST_F(AirTrafficLayout, APointOverBothOpensTheInterfererElseTheSmallestBar)
{
    scene.bssRecords = {Network("six", "6"), Network("seven", "7")};
    scene.interfererRecords = {InterfererOn(1, {RuntimeId("6")})};
    scene.Layout(scheme, Inputs());
    ASSERT_EQ(scene.InterfererRows().size(), 1u);
    const QPoint both = scene.InterfererRows()[0].box.center();
    ASSERT_TRUE(scene.BssBars()[0].box.contains(both));
    const auto hit = scene.DeviceAt(both);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, AirTrafficScene::kInterfererKind);
    const airtraffic::InterfererRow& row = scene.InterfererRows()[0];
    EXPECT_EQ(scene.ToolTipAt(both), airtraffic::InterfererToolTip(row.label, scene.interfererRecords[0], Inputs().sessionTime));

    // Above the rows, where the bars of 6 and 7 overlap: 7's, stacked higher, is smaller.
    const QRect seven = scene.BssBars()[1].box;
    const QPoint bars(seven.left() + 2, seven.top() + 2);
    ASSERT_TRUE(scene.BssBars()[0].box.contains(bars));
    const auto bar = scene.DeviceAt(bars);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->kind, AirTrafficScene::kBssKind);
    EXPECT_EQ(bar->record, 1);
    EXPECT_FALSE(scene.DeviceAt(QPoint(2, 2)));
}

TEST_F(AirTrafficLayout, WithoutBandOrWidthOnlyTheFramesAndTextsRemain)
{
    scene.bssRecords = {Network("six", "6")};
    scene.interfererRecords = {InterfererOn(1, {RuntimeId("6")})};
    airtraffic::SceneInputs noBand = Inputs();
    noBand.band = nullptr;
    scene.Layout(scheme, noBand);
    EXPECT_FALSE(scene.HasAxis());
    EXPECT_TRUE(scene.BssBars().empty());
    scene.Layout(scheme, Inputs(QSize(40, 300)));
    EXPECT_FALSE(scene.HasAxis());
    EXPECT_TRUE(scene.InterfererRows().empty());
    EXPECT_TRUE(scene.ChannelBoxes().empty());

    // The strip: the network's channel and the monitored channels around it that do not overlap
    // it or each other, in frequency order.
    scene.Layout(scheme, Inputs());
    QStringList names;
    for (const airtraffic::ChannelBox& box : scene.ChannelBoxes())
        names << box.name;
    EXPECT_EQ(names, (QStringList{"WiFi Ch. 1", "WiFi Ch. 6", "WiFi Ch. 11"}));
}

// A box shows what identifies its channel or device in the room it has: the whole name, else a
// short one (the channel's number; the device's name, its name before " @ ", its number), else
// nothing rather than a cut word. The tooltip names the channel whole.
TEST_F(AirTrafficLayout, BoxesShowWhatFitsThemAndTooltipsTheWholeName)
{
    constexpr int kCharacter = 7;
    airtraffic::SceneInputs inputs = Inputs();
    inputs.textWidth = [](const QString& text) { return static_cast<int>(text.size()) * kCharacter; };
    struct Case {
        int width;
        QStringList shown;
    };
    // Channel boxes of 22 MHz: 325 px at 1280, 66 px at 300 ("WiFi Ch. 6" needs 70), 13 px at 96
    // (too narrow for "11": it stands over its box and the gap beside it), 4 px at 60 (the first
    // box's number over the three of them; "11" would need the width of four).
    const Case cases[] = {{1280, {"WiFi Ch. 1", "WiFi Ch. 6", "WiFi Ch. 11"}},
                          {300, {"1", "6", "11"}},
                          {96, {"1", "6", "11"}},
                          {60, {"1", "", ""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        inputs.size = QSize(c.width, 600);
        scene.Layout(scheme, inputs);
        QStringList shown;
        for (const airtraffic::ChannelBox& box : scene.ChannelBoxes()) {
            shown << box.shown;
            const QPoint middle((box.span.x1 + box.span.x2) / 2, scene.Plot().bottom - airtraffic::kStripGap + 5);
            EXPECT_EQ(scene.ToolTipAt(middle), box.name);
        }
        EXPECT_EQ(shown, c.shown);
    }

    EXPECT_EQ(airtraffic::InterfererLabels({QStringLiteral("Reader 1 @ 910.25 MHz"), QStringLiteral("RFID Readers")}),
              (QStringList{"RFID Readers: Reader 1 @ 910.25 MHz", "Reader 1 @ 910.25 MHz", "Reader 1", "1"}));
    EXPECT_EQ(airtraffic::InterfererLabels({QStringLiteral("Oven     1 @ 2450.49 MHz"), QStringLiteral("Ovens")}),
              (QStringList{"Ovens: Oven     1 @ 2450.49 MHz", "Oven     1 @ 2450.49 MHz", "Oven 1", "1"}));
    EXPECT_EQ(airtraffic::InterfererLabels({QStringLiteral("Oven"), QStringLiteral("Ovens")}),
              (QStringList{"Ovens: Oven", "Oven"}));

    // A row 10 MHz wide at 1280 px (144 px inside) holds the oven's name, not its whole label.
    wifi.AddClassifier(testcommon::MakeClassifier(30, u"Oven", u"Microwave Ovens", u"Microwave Oven"));
    Interferer oven = InterfererOn(1, {});
    oven.templateId = 30;
    oven.hasValueA = 1;
    oven.valueA = 2'440'000;
    oven.hasValueB = 1;
    oven.valueB = 10'000;
    scene.interfererRecords = {oven};
    inputs.size = QSize(1280, 600);
    scene.Layout(scheme, inputs);
    ASSERT_EQ(scene.InterfererRows().size(), 1u);
    EXPECT_EQ(scene.InterfererRows().front().label, QStringLiteral("Microwave Ovens: Microwave Oven"));
    EXPECT_EQ(scene.InterfererRows().front().shown, QStringLiteral("Microwave Oven"));
    EXPECT_EQ(scene.InterfererRows().front().textArea, scene.InterfererRows().front().box);

    // A row narrower than even its shortest name (a reader a few pixels wide): that name stands
    // beside the box, right of it, or left of it where the band ends.
    oven.valueB = 200;
    for (const int centreKHz : {2'440'000, 2'483'000}) {
        oven.valueA = centreKHz;
        scene.interfererRecords = {oven};
        scene.Layout(scheme, inputs);
        ASSERT_EQ(scene.InterfererRows().size(), 1u);
        const airtraffic::InterfererRow& row = scene.InterfererRows().front();
        EXPECT_EQ(row.shown, QStringLiteral("Microwave Oven")) << centreKHz;
        EXPECT_EQ(row.textArea.width(), 14 * kCharacter) << centreKHz;
        if (centreKHz == 2'440'000)
            EXPECT_GT(row.textArea.left(), row.box.right());
        else
            EXPECT_LT(row.textArea.right(), row.box.left());
        EXPECT_LE(row.textArea.right(), scene.Plot().right) << centreKHz;
    }
}

TEST(AirTrafficBarCover, BandsAndPiecesCountTheBarsOverThem)
{
    // Two bars sharing their bottom, the second narrower and lower, with outlines a pixel wide.
    const std::vector<QRect> areas = {QRect(0, 0, 100, 100), QRect(50, 40, 100, 60)};
    using Run = airtraffic::BarRun;
    const auto bands = airtraffic::BarBands(areas, 1);
    ASSERT_EQ(bands.size(), 5u);
    const std::pair<int, int> rows[] = {{0, 1}, {1, 39}, {40, 1}, {41, 58}, {99, 1}};
    for (std::size_t i = 0; i < bands.size(); ++i)
        EXPECT_EQ(std::make_pair(bands[i].top, bands[i].height), rows[i]) << i;
    // The tops: the first bar's outline; the second's over the first bar.
    EXPECT_EQ(bands[0].runs, (std::vector<Run>{{0, 100, true, 0}}));
    EXPECT_EQ(bands[2].runs, (std::vector<Run>{{0, 1, true, 0}, {1, 49, false, 1}, {50, 100, true, 0}}));
    // Below both tops: the first bar's right edge under the second bar, the plot under both.
    EXPECT_EQ(bands[3].runs, (std::vector<Run>{{0, 1, true, 0},
                                               {1, 49, false, 1},
                                               {50, 1, true, 0},
                                               {51, 48, false, 2},
                                               {99, 1, true, 1},
                                               {100, 49, false, 1},
                                               {149, 1, true, 0}}));
    EXPECT_EQ(bands[4].runs, (std::vector<Run>{{0, 150, true, 0}}));

    // The first bar's right edge: under the second bar from its top down.
    const auto pieces = airtraffic::LaterCover(QRect(99, 0, 1, 100), areas, 0);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].rect, QRect(99, 0, 1, 40));
    EXPECT_EQ(pieces[0].later, 0);
    EXPECT_EQ(pieces[1].rect, QRect(99, 40, 1, 60));
    EXPECT_EQ(pieces[1].later, 1);
    EXPECT_TRUE(airtraffic::LaterCover(QRect(99, 0, 1, 100), areas, 1).front().later == 0);


    // No blend keeps the colour; many approach the fill.
    EXPECT_EQ(airtraffic::Layered(airtraffic::Rgb(255, 255, 255), airtraffic::Rgb(128, 175, 201), 165, 0),
              airtraffic::Rgb(255, 255, 255));
    EXPECT_EQ(airtraffic::Layered(airtraffic::Rgb(255, 255, 255), airtraffic::Rgb(128, 175, 201), 165, 30),
              airtraffic::Rgb(128, 175, 201));
}

}  // namespace
