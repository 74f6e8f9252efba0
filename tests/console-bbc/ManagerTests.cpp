// The manager against the fake session: choosing, requesting and matching bands and channels,
// its lookups and its dump.

#include "BbcTestSupport.h"

#include "bbc/BBCChannelGroup.h"
#include "bbc/BBCChannelPlan.h"
#include "common/FakeKestor.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <optional>

namespace {

using bbctest::BandXml;
using bbctest::ChannelXml;
using ::testing::_;
using ::testing::NiceMock;

// Letters in it, so that its upper-case text differs from the canonical one.
const QString kOther900Id = QStringLiteral("12345678-1234-5678-9012-12345678abcd");

std::string channelId(int number)
{
    return bbctest::WifiChannelId(number).toStdString();
}

// Bands 14 (2.4 GHz), 16 (5 GHz low), 20 and another band on the same 900 MHz range; the
// 2.4 GHz channels 1 to 14, the 5 GHz channels 36 and 40 and the RFID US channels 1 to 3.
std::string managerDefinitions()
{
    // Every channel is 22 MHz wide. Channels 1 to 13 start 5 MHz apart: channel 1 covers 2401 to
    // 2423 MHz and channel 13 covers 2461 to 2483 MHz. Channel 14 breaks the spacing, which would
    // give 2466, and starts at 2473 MHz.
    std::vector<std::string> wifi24;
    for (int n = 1; n <= 14; ++n) {
        const long long start = n < 14 ? 2'401'000'000LL + 5'000'000LL * (n - 1) : 2'473'000'000LL;
        wifi24.push_back(ChannelXml(channelId(n), "WiFi Ch. " + std::to_string(n), start, start + 22'000'000));
    }
    // The names here have no space after the dot ("WiFi Ch.36"), unlike the 2.4 GHz ones, and the
    // Lookups test compares them literally. Channel 36 runs from 4990 + 180 = 5170 to 5190 MHz, so
    // its centre is 5180 MHz.
    std::vector<std::string> wifi5;
    for (int n : {36, 40})
        wifi5.push_back(ChannelXml(channelId(n), "WiFi Ch." + std::to_string(n), 4'990'000'000LL + 5'000'000LL * n,
                                   5'010'000'000LL + 5'000'000LL * n));
    // These channels touch edge to edge, 500 kHz each: 902.5 to 903.0, 903.0 to 903.5 and 903.5 to
    // 904.0 MHz.
    std::vector<std::string> rfid;
    for (int n = 1; n <= 3; ++n)
        rfid.push_back(ChannelXml(bbctest::RfidUsChannelId(n).toStdString(), "RFID US Ch. " + std::to_string(n),
                                  902'500'000LL + 500'000LL * (n - 1), 903'000'000LL + 500'000LL * (n - 1)));
    // The order of the channel lists matters: tests expect runtime numbers 1 to 14 for the 2.4 GHz
    // channels and 17 to 19 for the RFID ones, 19 in all. The two 900 MHz bands have the same
    // edges, so only the id and the name tell them apart.
    return bbctest::DefinitionsXml(
        {BandXml(bbctest::BandId(14).toStdString(), "2.4 GHz", 2'400'000'000, 2'483'500'000),
         BandXml(bbctest::BandId(16).toStdString(), "5 GHz Low", 5'150'000'000, 5'350'000'000),
         BandXml(bbctest::BandId(20).toStdString(), "RFID 900", 901'600'000, 928'400'000),
         BandXml(kOther900Id.toStdString(), "Other 900", 901'600'000, 928'400'000)},
        {wifi24, wifi5, rfid});
}

// A suffix that no plan has, such as 99, still gives an id. The tests use that for selections the
// manager cannot resolve.
BBCChannelizationID planId(int suffix)
{
    return BBCChannelizationID(QStringView(bbctest::PlanId(suffix)));
}

BBCChannelizationID bandId(int suffix)
{
    return BBCChannelizationID(QStringView(bbctest::BandId(suffix)));
}

// Public: the set-up cases arrange the test through it.
class ManagerTest : public ::testing::Test {
public:
    // The definitions file stays in the test's folder, so a test can build a second rig on it
    // without writing it again. A new rig has a new source, whose session must be set again as it
    // is here.
    ManagerTest()
    {
        rig = std::make_unique<bbctest::ManagerRig>(folder.Write("Definitions.bbc.all", managerDefinitions()));
        rig->source.session = &session;
        // Capture what the manager asks for.
        ON_CALL(session, monitorBands).WillByDefault([this](const kestor::RfRange* ranges, int count) {
            // Copied, because the array belongs to the caller and the tests look at it after the
            // call. Each request replaces the one before.
            requested.assign(ranges, ranges + count);
            // Cleared first, so that a second set-up does not see the bands granted to an earlier
            // one.
            session.canned.monitoredBands.clear();
            // Every range asked for is granted with exactly its own edges. The first value is the
            // runtime id: 0 for the first range, then -1, -2 and so on.
            for (int i = 0; i < count; ++i)
                session.canned.monitoredBands.emplace_back(-i, 256, 1000, -100, 0, 156250, ranges[i].lowHz,
                                                           ranges[i].highHz, ranges[i].name);
            return true;
        });
    }

    // Looked up through the rig on each call, so it follows when a test replaces the rig. A
    // reference kept across such a replacement would dangle.
    BBCManager& Manager() { return *rig->manager; }
    BBCChannelIDList& WifiPlans() { return rig->settings.SelectedPlans(BBCSettings::Block::Wifi); }

    // Only the edges, without the names, so that a request can be compared with the constants
    // below in the order it was made.
    std::vector<std::pair<std::int64_t, std::int64_t>> Requested() const
    {
        std::vector<std::pair<std::int64_t, std::int64_t>> edges;
        for (const kestor::RfRange& range : requested)
            edges.emplace_back(range.lowHz, range.highHz);
        return edges;
    }

    QStringList MonitoredBandNames() const
    {
        QStringList names;
        for (const BBCBand* band : rig->manager->GetMonitoredBands())
            names.append(band->GetName());
        return names;
    }

    // The order of these members matters. The rig's source points at the session and its manager
    // reads a file in the folder, so both are declared before the rig and outlive it.
    bbctest::TempFolder folder;
    NiceMock<testcommon::FakeKestor> session;
    std::unique_ptr<bbctest::ManagerRig> rig;
    std::vector<kestor::RfRange> requested;
};

using Edges = std::vector<std::pair<std::int64_t, std::int64_t>>;
// The same edges as the bands in managerDefinitions; a change there must be made here too.
const std::pair<std::int64_t, std::int64_t> k24{2'400'000'000, 2'483'500'000};
const std::pair<std::int64_t, std::int64_t> k5Low{5'150'000'000, 5'350'000'000};
const std::pair<std::int64_t, std::int64_t> k900{901'600'000, 928'400'000};

// One row of the set-up table. The rows fill the fields by position, so a field added in the
// middle shifts the meaning of every row. After the arrange function come alreadyStarted and the
// expected result, then the expected request, settings and monitored lists.
struct SetupCase {
    const char* name;
    std::function<void(ManagerTest&)> arrange;
    bool alreadyStarted = false;
    bool result = true;
    Edges request;
    std::vector<int> selectedPlansAfter;  // WIFI block
    bool followAfter = true;
    QStringList monitoredBands;
    int monitoredChannels = 0;
};

// Runs each way of choosing bands through one set-up, then checks what was asked of the session,
// what the settings hold afterwards and what the manager counts as monitored.
TEST_F(ManagerTest, SetupMonitoringCases)
{
    const kestor::RfRange sensor900(900'000'000, 930'000'000, u"900 MHz");
    // The monitored bands are expected in ascending frequency, not in the order of the request:
    // asking for 5 GHz low and then 2.4 GHz gives "2.4 GHz", "5 GHz Low". In the slave case both
    // 900 MHz definitions are asked for, and each of the two granted ranges matches both of them,
    // hence four 900 MHz entries.
    const SetupCase cases[] = {
        {"bands follow the selected plan",
         [](ManagerTest& t) {
             t.WifiPlans().Append(planId(14));
             t.rig->settings.SetBandsFollowChannelPlan(BBCSettings::Block::Wifi, true);
         },
         false, true, {k24}, {14}, true, {"2.4 GHz"}, 11},
        {"no sensor range holds the plan's band: the default plans",
         [&](ManagerTest& t) {
             // Plan 14 needs the 2.4 GHz band, which neither sensor range holds. The selection is
             // then replaced by plans 14 and 30, and of their bands only the 900 MHz one fits.
             t.WifiPlans().Append(planId(14));
             t.rig->settings.SetBandsFollowChannelPlan(BBCSettings::Block::Wifi, true);
             t.session.canned.sensorBands = {kestor::RfRange(4'900'000'000, 5'900'000'000, nullptr), sensor900};
         },
         false, true, {k900}, {14, 30}, true, {"RFID 900"}, 14},
        {"a fresh settings group: the default plans",
         [&](ManagerTest& t) { t.session.canned.sensorBands.push_back(sensor900); },
         false, true, {k24, k900}, {14, 30}, true, {"RFID 900", "2.4 GHz"}, 14},
        {"selected bands in their order, unknown ids dropped",
         [](ManagerTest& t) {
             // Band 77 is in no definition. Plan 19 is selected so that the default plans do not
             // step in, and the follow flag stays false as in new settings, so the list of bands
             // decides.
             BBCChannelIDList& bands = t.rig->settings.SelectedBands(BBCSettings::Block::Wifi);
             bands.Append(bandId(16));
             bands.Append(bandId(77));
             bands.Append(bandId(14));
             t.WifiPlans().Append(planId(19));
         },
         false, true, {k5Low, k24}, {19}, false, {"2.4 GHz", "5 GHz Low"}, 2},
        {"a slave session asks for every band a sensor range holds",
         [&](ManagerTest& t) {
             t.rig->slave = true;
             t.session.canned.sensorBands.push_back(sensor900);
         },
         false, true, {k24, k5Low, k900, k900}, {14, 30}, false,
         {"RFID 900", "Other 900", "RFID 900", "Other 900", "2.4 GHz", "5 GHz Low"}, 14},
        {"no band at all even after the default plans",
         [](ManagerTest& t) { t.session.canned.sensorBands = {kestor::RfRange(100, 200, nullptr)}; }, false, false,
         {}, {14, 30}, true, {}, 0},
        {"the sensor reports no ranges", [](ManagerTest& t) { t.session.canned.sensorBands.clear(); }, false, false,
         {}, {}, false, {}, 0},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from new settings and a new manager, because a set-up may change the
        // selected plans and the follow flag.
        rig = std::make_unique<bbctest::ManagerRig>(folder.Path() / "Definitions.bbc.all");
        rig->source.session = &session;
        // Takes the canned answers of a new fake and leaves the session object in place, since its
        // monitorBands action was set in the constructor. This has to come before arrange, which
        // would otherwise have its sensor ranges overwritten.
        session.canned = testcommon::FakeKestor().canned;
        requested.clear();
        c.arrange(*this);
        EXPECT_EQ(Manager().SetupMonitoring(c.alreadyStarted), c.result);
        EXPECT_EQ(Requested(), c.request);
        BBCChannelIDList expectedPlans;
        for (int plan : c.selectedPlansAfter)
            expectedPlans.Append(planId(plan));
        // A set-up that fails can still have changed the settings. With a sensor range of 100 to
        // 200 Hz the default plans 14 and 30 stay selected although no band fits them; with no
        // sensor range at all the selection stays empty.
        EXPECT_EQ(WifiPlans(), expectedPlans);
        EXPECT_EQ(rig->settings.GetBandsFollowChannelPlan(BBCSettings::Block::Wifi), c.followAfter);
        EXPECT_EQ(MonitoredBandNames(), c.monitoredBands);
        // The 14 of the default plans is 11 channels of plan 14 and the 3 RFID channels. It is 14
        // even where only the 900 MHz band is monitored, so this count does not depend on the
        // granted bands.
        EXPECT_EQ(Manager().GetMonitoredChannelCount(), c.monitoredChannels);
    }
}

// The first set-up gives the manager a state worth keeping. The second finds no session, returns
// false with a trace, and must leave the channel count and the initialized state as they were.
TEST_F(ManagerTest, NoSessionLeavesTheStateAlone)
{
    ASSERT_TRUE(Manager().SetupMonitoring(false));
    const int channels = Manager().GetMonitoredChannelCount();
    rig->source.session = nullptr;
    bbctest::TraceCapture trace;
    EXPECT_FALSE(Manager().SetupMonitoring(false));
    EXPECT_TRUE(trace.Contains(QStringLiteral("BBCManager::SetupMonitoring - kestor was not ready")));
    EXPECT_EQ(Manager().GetMonitoredChannelCount(), channels);
    EXPECT_TRUE(Manager().IsInitialized());
}

TEST_F(ManagerTest, AlreadyStartedRegistersNothingButNumbersEveryChannel)
{
    // What a running session reports: one band with runtime id 5 and one channel, both with
    // exactly the edges of their definitions.
    session.canned.monitoredBands.emplace_back(5, 256, 1000, -100, 0, 156250, 2'400'000'000, 2'483'500'000, u"2.4");
    session.canned.channels.emplace_back(1, 1, 2'401'000'000, 2'423'000'000, u"1");
    // Expectations must be set before the call they watch. As monitorBands is not called, its
    // default action does not run either and the canned band above stays in place.
    EXPECT_CALL(session, addChannel).Times(0);
    EXPECT_CALL(session, monitorBands).Times(0);
    ASSERT_TRUE(Manager().SetupMonitoring(true));
    // Numbers follow the order of the channel list, from 1 without gaps, whether or not a channel
    // is monitored: 14 + 2 + 3 = 19.
    std::int32_t number = 0;
    for (const BBCChannel* channel : Manager().GetChannelList()) {
        std::int32_t id = 0;
        ASSERT_TRUE(channel->GetRuntimeId(id));
        EXPECT_EQ(id, ++number);
        EXPECT_EQ(Manager().GetChannelByRuntimeId(static_cast<std::uint16_t>(id)), channel);
    }
    EXPECT_EQ(number, 19);
    EXPECT_EQ(MonitoredBandNames(), QStringList{QStringLiteral("2.4 GHz")});
    // The default plans select more channels, but the session reports just channel 1, and a
    // channel counts as monitored only when both agree.
    ASSERT_EQ(Manager().GetMonitoredChannelCount(), 1);
    EXPECT_EQ(Manager().GetMonitoredChannels().front()->GetName(), QStringLiteral("WiFi Ch. 1"));
    EXPECT_EQ(Manager().GetFallbackBand().GetName(), QStringLiteral("2.4 GHz"));
    EXPECT_EQ(Manager().GetFallbackChannel().GetName(), QStringLiteral("WiFi Ch. 1"));
    EXPECT_EQ(Manager().GetBandByRuntimeId(5), Manager().GetMonitoredBands().front());
}

// With a session that is not yet started every defined channel is registered, not just those of
// the selected plans.
TEST_F(ManagerTest, RegisteredChannelsCarryTheirNumberAndName)
{
    std::vector<std::tuple<int, std::int64_t, std::int64_t, std::u16string>> added;
    // The name is stored as a string of its own, so the check does not depend on how long the
    // caller's pointer stays valid.
    ON_CALL(session, addChannel).WillByDefault([&](int number, std::int64_t low, std::int64_t high, const char16_t* name) {
        added.emplace_back(number, low, high, name);
    });
    ASSERT_TRUE(Manager().SetupMonitoring(false));
    ASSERT_EQ(added.size(), 19u);
    EXPECT_EQ(added[0], std::make_tuple(1, 2'401'000'000LL, 2'423'000'000LL, std::u16string(u"WiFi Ch. 1")));
    EXPECT_EQ(std::get<0>(added[18]), 19);
    EXPECT_EQ(std::get<3>(added[18]), u"RFID US Ch. 3");
}

TEST_F(ManagerTest, The900MHzBandMatchesWithAWiderTolerance)
{
    session.canned.sensorBands = {kestor::RfRange(900'000'000, 930'000'000, nullptr)};
    // The session's band is 902 to 928 MHz while the definition says 901.6 to 928.4 MHz, a gap of
    // 400 kHz at each edge that still has to match.
    session.canned.monitoredBands.emplace_back(9, 94, 1000, -100, 0, 46875, 902'000'000, 928'000'000, u"900");
    BBCChannelIDList& bands = rig->settings.SelectedBands(BBCSettings::Block::Wifi);
    // The other 900 MHz band is selected first and has the same edges, yet only band 20 is
    // expected to be matched and to have a runtime id.
    bands.Append(BBCChannelizationID(QStringView(kOther900Id)));
    bands.Append(bandId(20));
    ASSERT_TRUE(Manager().SetupMonitoring(true));
    EXPECT_EQ(MonitoredBandNames(), QStringList{QStringLiteral("RFID 900")});
    std::int32_t runtimeId = 0;
    EXPECT_TRUE(Manager().GetBandRuntimeId(bandId(20), runtimeId));
    EXPECT_EQ(runtimeId, 9);
    EXPECT_FALSE(Manager().GetBandRuntimeId(BBCChannelizationID(QStringView(kOther900Id)), runtimeId));
    EXPECT_TRUE(Manager().IsRunningWithLBR());
}

TEST_F(ManagerTest, ChannelsMatchOnExactEdgesOncePerSelectedPlan)
{
    WifiPlans().Append(planId(14));
    WifiPlans().Append(planId(15));
    rig->settings.SetBandsFollowChannelPlan(BBCSettings::Block::Wifi, true);
    ASSERT_TRUE(Manager().SetupMonitoring(false));
    // Plan 14 has channels 1 to 11 and plan 15 channels 1 to 13. A channel in both counts once for
    // each plan, so the sum is 24, not 13.
    EXPECT_EQ(Manager().GetMonitoredChannelCount(), 11 + 13);

    // The session reports channel 1 one hertz wider than its definition.
    session.canned.channels.clear();
    session.canned.channels.emplace_back(1, 1, 2'401'000'000, 2'423'000'001, u"1");
    session.canned.channels.emplace_back(2, 2, 2'406'000'000, 2'428'000'000, u"2");
    // Passing true keeps the manager from registering its channels, so the two reported above are
    // all it can match.
    ASSERT_TRUE(Manager().SetupMonitoring(true));
    // Channel 2 appears twice, once for each plan. Channel 1 ends at 2 423 000 001 Hz in place of
    // 2 423 000 000 and drops out, as channel edges have no tolerance.
    ASSERT_EQ(Manager().GetMonitoredChannelCount(), 2);
    EXPECT_EQ(Manager().GetMonitoredChannels().front()->GetName(), QStringLiteral("WiFi Ch. 2"));
    EXPECT_TRUE(Manager().IsMonitored(BBCChannelizationID(QStringView(bbctest::WifiChannelId(2)))));
    EXPECT_FALSE(Manager().IsMonitored(BBCChannelizationID(QStringView(bbctest::WifiChannelId(1)))));
    EXPECT_TRUE(Manager().IsMonitored(bandId(14)));
    // Groups with at least one monitored channel: every 2.4 GHz group holding channel 2.
    ASSERT_EQ(Manager().GetMonitoredChannelGroups().size(), 1u);
    EXPECT_EQ(Manager().GetMonitoredChannelGroups().front()->GetName(), QStringLiteral("2, 7, 12"));
}

TEST_F(ManagerTest, TenFittingBandsGiveEightRequestedRanges)
{
    std::vector<std::string> bands;
    BBCChannelIDList selected;
    // Ten adjoining slices of 8 MHz, from 2400 to 2480 MHz, so that each of them fits the sensor
    // and only the size of the request can leave one out.
    for (int i = 0; i < 10; ++i) {
        const QString id = bbctest::BandId(40 + i);
        bands.push_back(BandXml(id.toStdString(), "Slice " + std::to_string(i), 2'400'000'000LL + 8'000'000LL * i,
                                2'408'000'000LL + 8'000'000LL * i));
        selected.Append(BBCChannelizationID(QStringView(id)));
    }
    rig = std::make_unique<bbctest::ManagerRig>(folder.Write("ten.xml", bbctest::DefinitionsXml(bands, {})));
    rig->source.session = &session;
    rig->settings.SelectedBands(BBCSettings::Block::Wifi) = selected;
    bbctest::TraceCapture trace;
    ASSERT_TRUE(Manager().SetupMonitoring(false));
    // The first eight are asked for in the order selected. The last of them is slice 7, which
    // starts at 2400 + 7 x 8 = 2456 MHz; slices 8 and 9 are traced and dropped, and the set-up
    // still succeeds.
    ASSERT_EQ(requested.size(), 8u);
    EXPECT_EQ(requested.back().lowHz, 2'456'000'000);
    const QStringList lines = trace.Lines().filter(QStringLiteral("request full"));
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("BBCManager::SetupMonitoring - request full, band Slice 8 from 2464000000 to "
                                        "2472000000 not asked for"),
                         QStringLiteral("BBCManager::SetupMonitoring - request full, band Slice 9 from 2472000000 to "
                                        "2480000000 not asked for")}));
    EXPECT_EQ(Manager().GetMonitoredBandCount(), 8);
}

TEST_F(ManagerTest, Lookups)
{
    EXPECT_FALSE(Manager().IsRunningWithLBR());
    std::int32_t runtimeId = 0;
    // A failed lookup writes its output as well. Before a set-up that is kNoRuntimeId; after it
    // the value is 0, which is also the id of the monitored 2.4 GHz band, so a caller has to check
    // the returned bool.
    EXPECT_FALSE(Manager().GetRuntimeId(bandId(99), runtimeId));
    EXPECT_EQ(runtimeId, BBCManager::kNoRuntimeId);

    ASSERT_TRUE(Manager().SetupMonitoring(false));  // default plans: 2.4 GHz (id 0), 900 MHz not held
    EXPECT_FALSE(Manager().GetRuntimeId(bandId(99), runtimeId));
    EXPECT_EQ(runtimeId, 0);
    EXPECT_TRUE(Manager().GetRuntimeId(BBCChannelizationID(QStringView(bbctest::WifiChannelId(3))), runtimeId));
    EXPECT_EQ(runtimeId, 3);

    // Channels 1 and 2 are centred at 2 412 and 2 417 MHz: a tie goes to the earlier one.
    EXPECT_EQ(Manager().FindNearestMonitoredChannel(2'414'500'000)->GetName(), QStringLiteral("WiFi Ch. 1"));
    // One hertz past the middle: 2 500 001 Hz from channel 1's centre and 2 499 999 Hz from
    // channel 2's.
    EXPECT_EQ(Manager().FindNearestMonitoredChannel(2'414'500'001)->GetName(), QStringLiteral("WiFi Ch. 2"));
    // RFID channel 2 is centred at 903.25 MHz, 150 kHz away, and channel 1 at 902.75 MHz, 350 kHz
    // away. Passing false searches all defined channels, monitored or not.
    EXPECT_EQ(Manager().FindNearestChannel(903'100'000, false)->GetName(), QStringLiteral("RFID US Ch. 2"));
    EXPECT_EQ(Manager().FindNearestChannel(5'180'000'000, false)->GetName(), QStringLiteral("WiFi Ch.36"));
    // Same frequency as the line before, but limited to monitored channels. The highest of those
    // is channel 11, so the result can be far from the frequency asked for.
    EXPECT_EQ(Manager().FindNearestMonitoredChannel(5'180'000'000)->GetName(), QStringLiteral("WiFi Ch. 11"));

    EXPECT_NE(Manager().GetMonitoredChannelByName(QStringLiteral("WiFi Ch. 1")), nullptr);
    // Names are compared with their case.
    EXPECT_EQ(Manager().GetMonitoredChannelByName(QStringLiteral("wifi ch. 1")), nullptr);
    EXPECT_NE(Manager().GetMonitoredBandByName(QStringLiteral("2.4 GHz")), nullptr);
    // The upper edge belongs to the band; one hertz above it finds nothing.
    EXPECT_EQ(Manager().GetMonitoredBandByFrequency(2'483'500'000)->GetName(), QStringLiteral("2.4 GHz"));
    EXPECT_EQ(Manager().GetMonitoredBandByFrequency(2'483'500'001), nullptr);

    // The lookup by text compares the characters as they are, so the upper-case text finds
    // nothing. Parsed into an id first, the same text finds the band.
    const QString upper = kOther900Id.toUpper();
    EXPECT_EQ(Manager().FindBand(upper), nullptr);
    EXPECT_NE(Manager().GetBand(BBCChannelizationID(QStringView(upper))), nullptr);

    const QStringList names = Manager().AddMonitoredNameConstraints();
    ASSERT_EQ(names.size(), 1 + 11);  // the band, then plan 14's channels; no RFID channel
    EXPECT_EQ(names.front(), QStringLiteral("2.4 GHz"));
    EXPECT_EQ(names.back(), QStringLiteral("WiFi Ch. 11"));
    EXPECT_EQ(Manager().AddMonitoredBandConstraints(), QStringList{QStringLiteral("2.4 GHz")});
}

TEST_F(ManagerTest, SensorTypeChoosesTheSettingsBlock)
{
    rig->source.session = nullptr;
    // Without a session the getter answers true whatever was set, and the RFID block serves the
    // selections.
    EXPECT_TRUE(Manager().GetBandsFollowChannelPlan());  // no session: always
    Manager().SetBandsFollowChannelPlan(false);
    EXPECT_TRUE(Manager().GetBandsFollowChannelPlan());
    // Addresses are compared, because the manager must hand out the settings' own list: a change
    // made through it has to reach the settings.
    EXPECT_EQ(&Manager().GetSelectedChannelPlanIds(), &rig->settings.SelectedPlans(BBCSettings::Block::Rfid));

    rig->source.session = &session;
    session.canned.wifiSupported = false;
    EXPECT_EQ(&Manager().GetSelectedBandIds(), &rig->settings.SelectedBands(BBCSettings::Block::Rfid));
    session.canned.wifiSupported = true;
    EXPECT_EQ(&Manager().GetSelectedBandIds(), &rig->settings.SelectedBands(BBCSettings::Block::Wifi));
    EXPECT_FALSE(Manager().GetBandsFollowChannelPlan());
}

TEST_F(ManagerTest, NewCustomChannelsReplaceEveryRecordOfThePlan)
{
    ASSERT_TRUE(Manager().Init());
    BBCChannelIDList mine;
    mine.Append(BBCChannelizationID(QStringView(bbctest::WifiChannelId(6))));
    // An empty id and an id without a plan are both refused, and neither may leave a record: the
    // next accepted call gives exactly one.
    EXPECT_FALSE(Manager().SetNewCustomChannelPlanChannels(QString(), mine));
    EXPECT_FALSE(Manager().SetNewCustomChannelPlanChannels(bbctest::PlanId(99), mine));

    ASSERT_TRUE(Manager().SetNewCustomChannelPlanChannels(bbctest::PlanId(18), mine));
    ASSERT_EQ(rig->settings.CustomPlans().size(), 1u);
    // The settings can hold several records for one plan, for instance one from each type block of
    // the file. Both must get the new list, or a stale one could be applied later.
    rig->settings.CustomPlans().push_back(rig->settings.CustomPlans().front());
    mine.Append(BBCChannelizationID(QStringView(bbctest::WifiChannelId(11))));
    bbctest::TraceCapture trace;
    ASSERT_TRUE(Manager().SetNewCustomChannelPlanChannels(bbctest::PlanId(18), mine));
    ASSERT_EQ(rig->settings.CustomPlans().size(), 2u);
    for (const BBCSettings::CustomPlanRecord& record : rig->settings.CustomPlans())
        EXPECT_EQ(record.channelIds, mine);
    // The loaded plan changes together with the records. Channel 11 starts at 2401 + 10 x 5 = 2451
    // MHz, as traced below.
    EXPECT_EQ(Manager().FindChannelPlan(bbctest::PlanId(18))->GetChannelIds(), mine);
    EXPECT_TRUE(trace.Contains(QStringLiteral("  Channel WiFi Ch. 11 from 2451000000 to 2473000000")));
}

// Plans 14 (channels 1-11) and 16 (1-14) overlap: each channel once, in plan order; a selected
// id that names no plan adds nothing.
TEST_F(ManagerTest, SelectedPlansGiveTheirChannelsOnce)
{
    BBCChannelIDList channels;
    // Before Init there are no plans to collect from, which is reported as a failure. An empty
    // selection after Init is a success with an empty list.
    EXPECT_FALSE(Manager().CollectSelectedChannelIds(channels));
    ASSERT_TRUE(Manager().Init());
    WifiPlans().clear();
    EXPECT_TRUE(Manager().CollectSelectedChannelIds(channels));
    EXPECT_TRUE(channels.empty());
    for (int plan : {14, 99, 16})
        WifiPlans().Append(planId(plan));
    ASSERT_TRUE(Manager().CollectSelectedChannelIds(channels));
    ASSERT_EQ(channels.size(), 14u);
    // Plan 14 gives channels 1 to 11, plan 99 nothing, and plan 16 adds just 12, 13 and 14, so
    // channel n stands at index n - 1.
    for (int n = 1; n <= 14; ++n)
        EXPECT_EQ(channels[static_cast<std::size_t>(n - 1)].Text(), bbctest::WifiChannelId(n)) << n;
}

// The dump after a set-up, against a reviewed copy.
TEST_F(ManagerTest, DumpMatchesTheReviewedText)
{
    session.canned.sensorBands.push_back(kestor::RfRange(900'000'000, 930'000'000, nullptr));
    WifiPlans().Append(planId(21));
    WifiPlans().Append(planId(30));
    rig->settings.SetBandsFollowChannelPlan(BBCSettings::Block::Wifi, true);
    rig->settings.SelectedBands(BBCSettings::Block::Wifi).Append(bandId(16));
    bbctest::TraceCapture trace;
    ASSERT_TRUE(Manager().SetupMonitoring(false));
    const QStringList lines = trace.Lines();
    // All lines from this heading to the end of the capture are compared, so anything the set-up
    // traces after the dump becomes part of the expected text.
    const qsizetype first = lines.indexOf(QStringLiteral("--- BBCManager Current contents: ---"));
    ASSERT_GE(first, 0);
    // The join puts line ends only between lines; the last one is added because the golden file
    // ends with one.
    const QString dump = lines.mid(first).join(QLatin1Char('\n')) + QLatin1Char('\n');
    // Opened without text mode, so line ends are compared as stored and the golden file has to
    // keep plain line feeds.
    QFile golden(QStringLiteral(TEST_SOURCE_DIR "/console-bbc/golden/dump.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(golden.readAll());
    EXPECT_EQ(dump, expected);
    if (dump != expected) {
        // The text to review, beside the build.
        QFile actual(QStringLiteral(TEST_BINARY_DIR "/console-bbc-dump.txt"));
        if (actual.open(QIODevice::WriteOnly))
            actual.write(dump.toUtf8());
    }
}

// Uses the program-wide instances, so it stands outside the fixture and has to release what it
// creates.
TEST(ProgramManager, MadeOnceAndTracedAgainAfterRelease)
{
    bbctest::TempFolder folder;
    // Both paths are set before the first GetInstance, so that the instances work in the test's
    // folder.
    BLocalSettings::UsePaths(AppPaths::ForFolders(folder.Path(), folder.Path()));
    BBCManager::UsePaths(AppPaths::ForFolders(folder.Path(), folder.Path()));
    bbctest::TraceCapture trace;
    BBCManager* first = BBCManager::GetInstance();
    EXPECT_EQ(BBCManager::GetInstance(), first);
    // Asking for the settings group again by either function gives the same object for the same
    // store.
    EXPECT_EQ(BBCSettings::GetInstance(BLocalSettings::GetInstance()), &BBCSettings::CreateInstance(BLocalSettings::GetInstance()));
    EXPECT_EQ(trace.Lines().count(QStringLiteral("BBCManager CREATION.")), 1);
    EXPECT_FALSE(trace.Contains(QStringLiteral("DOUBLE")));
    BBCManager::ReleaseInstance();
    EXPECT_TRUE(trace.Contains(QStringLiteral("BBCManager RELEASED.")));

    // The release forgot the definitions folder.
    BBCManager::UsePaths(AppPaths::ForFolders(folder.Path(), folder.Path()));
    bbctest::TraceCapture again;
    ASSERT_NE(BBCManager::GetInstance(), nullptr);
    // The trace of a double creation appears although the first manager was released: creation is
    // remembered for the whole process, not for the life of one instance.
    EXPECT_EQ(again.Lines().mid(0, 2), (QStringList{QStringLiteral("BBCManager CREATION."),
                                                    QStringLiteral("DOUBLE BBCManager CREATION detected.")}));
    // The manager goes before the settings store, and neither is left for a later test in the same
    // process.
    BBCManager::ReleaseInstance();
    BLocalSettings::ReleaseInstance();
}

}  // namespace
