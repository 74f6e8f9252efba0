// Loading the definitions file and building the built-in plans and groups.

#include "BbcTestSupport.h"

#include "bbc/BBCBuiltInTables.h"
#include "bbc/BBCChannelGroup.h"
#include "bbc/BBCChannelPlan.h"
#include "support/StringTable.h"

#include <gtest/gtest.h>

namespace {

using bbctest::BandXml;
using bbctest::ChannelXml;
using bbctest::DefinitionsXml;

// Feeds small XML texts to a manager and checks what Init makes of them. The file supplies bands
// and channels; plans and groups come from built-in tables, with groups keeping just those
// channels that the file defines. Rejected entries leave a line in the trace, while a file that
// cannot be loaded also raises a notice and leaves the manager empty. Traces must be captured
// before loading, and custom plan settings filled in before Init. The helpers here produce ids and
// channel elements for those texts.
std::string wifiId(int number)
{
    return bbctest::WifiChannelId(number).toStdString();
}

// Wi-Fi 2.4 GHz channels at their nominal ranges, leaving out `missing`.
std::vector<std::string> wifi24Channels(int missing = 0)
{
    std::vector<std::string> channels;
    for (int n = 1; n <= 14; ++n) {
        // Numbering starts at 1, so the default of 0 leaves nothing out.
        if (n == missing)
            continue;
        // Channels 1 to 13 are 5 MHz apart: channel 6 starts at 2'401 + 25 = 2'426 MHz. Channel 14
        // breaks the pattern, starting at 2'473 MHz and not 2'466.
        const long long start = n < 14 ? 2'401'000'000LL + 5'000'000LL * (n - 1) : 2'473'000'000LL;
        channels.push_back(ChannelXml(wifiId(n), "WiFi Ch. " + std::to_string(n), start, start + 22'000'000));
    }
    return channels;
}

// Holds one manager at a time together with its file, and the notices raised while loading. Tests
// that need settings in place before Init build the rig themselves instead of calling Load.
class LoaderTest : public ::testing::Test {
protected:
    // Loads the text as the definitions file of a new manager.
    BBCManager& Load(const std::string& xml)
    {
        // The former rig is destroyed here, so managers, groups and channels obtained from an
        // earlier Load must not be used afterwards.
        rig = std::make_unique<bbctest::ManagerRig>(folder.Write("Definitions.bbc.all", xml));
        // The outcome is kept in a member because the return value is the manager; tests check it
        // before relying on the contents.
        loaded = rig->manager->Init();
        return *rig->manager;
    }

    // Gives null for an id the manager does not know, which the tests use to show that a channel
    // was rejected.
    BBCChannel* Channel(const std::string& id) { return rig->manager->FindChannel(QString::fromStdString(id)); }

    // Comes before the rig in the class, so the manager is gone before its folder is.
    bbctest::TempFolder folder;
    ::RecordingNotifier notifier;
    std::unique_ptr<bbctest::ManagerRig> rig;
    bool loaded = false;
};

TEST_F(LoaderTest, FileWithoutDefinitionsStillBuildsEveryPlanAndGroup)
{
    // The name of the root element does not matter, and a file with no definitions in it still
    // counts as loaded.
    BBCManager& manager = Load("<?xml version=\"1.0\"?><Anything><!-- nothing --></Anything>");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(manager.GetBandList().empty());
    EXPECT_TRUE(manager.GetChannelList().empty());
    ASSERT_EQ(manager.GetChannelPlanList().size(), 17u);
    // Plans take their ids from the built-in tables without checking them against the file, so the
    // first has 11 channels though none is defined. Groups do check, and stay empty.
    EXPECT_EQ(manager.GetChannelPlanList().front()->GetChannelIds().size(), 11u);
    ASSERT_EQ(manager.GetChannelGroupList().size(), 12u);
    for (const BBCChannelGroup* group : manager.GetChannelGroupList()) {
        EXPECT_TRUE(group->GetChannelIds().empty());
        EXPECT_EQ(group->GetRFRange().GetStartFreq(), 0);
        EXPECT_EQ(group->GetRFRange().GetWidth(), 0);
    }
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(LoaderTest, MissingOrBrokenFileLeavesTheManagerEmptyAndSaysSo)
{
    // The closing tags do not match, so this is not well-formed XML.
    const std::filesystem::path broken = folder.Write("broken.xml", "<Definitions><BandDefinitions></Definitions>");
    for (const std::filesystem::path& file : {folder.Path() / "absent.bbc.all", broken}) {
        SCOPED_TRACE(file);
        // The notifier is shared by both passes; clearing it makes sure that the message checked
        // below belongs to this file.
        notifier.messages.clear();
        bbctest::TraceCapture trace;
        rig = std::make_unique<bbctest::ManagerRig>(file);
        loaded = rig->manager->Init();
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(rig->manager->IsInitialized());
        // Even the built-in plans and groups, which need nothing from the file, are left out when
        // loading fails.
        EXPECT_TRUE(rig->manager->GetChannelPlanList().empty());
        EXPECT_TRUE(rig->manager->GetChannelGroupList().empty());
        EXPECT_TRUE(trace.Contains(QStringLiteral("BBCManager could not load band and channel definitions.")));
        EXPECT_TRUE(trace.Contains(QStringLiteral("BBCManager init manager: 0")));
        ASSERT_FALSE(notifier.messages.empty());
        EXPECT_EQ(notifier.messages.back().first, StringTable::Instance().Text(730));
        // Two empty texts would also compare equal, so the string table entry must be shown to
        // have content.
        EXPECT_FALSE(notifier.messages.back().first.isEmpty());
    }
}

TEST_F(LoaderTest, BandsWithoutIdOrPositiveWidthAreRejected)
{
    // Has an id but no frequencies, which is treated like a width of zero.
    const std::string noFrequencies = "<Band><BandID>" + bbctest::BandId(16).toStdString() + "</BandID></Band>";
    bbctest::TraceCapture trace;
    // Two of the seven bands survive. One falls for its empty id and four for their width: flat,
    // reversed, without frequencies, and overflowing, whose true width of
    // 18'000'000'000'000'000'000 exceeds a signed 64-bit number.
    BBCManager& manager = Load(DefinitionsXml(
        {BandXml(bbctest::BandId(14).toStdString(), "ok", 2'400'000'000, 2'483'500'000),
         BandXml("", "no id", 1, 2),
         BandXml(bbctest::BandId(15).toStdString(), "flat", 5, 5),
         BandXml(bbctest::BandId(17).toStdString(), "reversed", 6, 5),
         noFrequencies,
         BandXml(bbctest::BandId(18).toStdString(), "overflowing", -9'000'000'000'000'000'000LL,
                 9'000'000'000'000'000'000LL),
         BandXml("not an id", "kept with the empty id", 1, 2)},
        {}));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(manager.GetBandList().size(), 2u);
    EXPECT_EQ(manager.GetBandList().front()->GetName(), QStringLiteral("ok"));
    // An id text that is present but unreadable is not treated as missing: the band stays, under
    // the empty id.
    EXPECT_TRUE(manager.GetBandList().back()->GetId().IsEmpty());
    EXPECT_EQ(trace.Lines().count(QStringLiteral("BBCManager encountered an empty Band ID in definition file.")), 1);
    EXPECT_EQ(trace.Lines().count(
                  QStringLiteral("BBCManager encountered an empty or negative bandwidth in definitions file.")),
              4);
}

TEST_F(LoaderTest, ChannelsFollowThePreviousChannelOfTheirFileGroup)
{
    const std::string a = wifiId(1), b = wifiId(2), c = wifiId(3), x = wifiId(9);
    const std::string a2 = wifiId(34), b2 = wifiId(36), c2 = wifiId(38);
    const std::string d = wifiId(4), e = wifiId(5), f = wifiId(6), g = wifiId(7), h = wifiId(8);
    // Four file groups, each starting its own chain: plain order; explicit previous ids; other
    // element names and letter cases; and rejected channels in the middle. The links are worked
    // out from position while reading, so the order of elements matters.
    BBCManager& manager = Load(DefinitionsXml(
        {},
        {{ChannelXml(a, "A", 1, 2), ChannelXml(b, "B", 1, 2), ChannelXml(c, "C", 1, 2)},
         {ChannelXml(a2, "A2", 1, 2, "<PreviousChannelID>" + x + "</PreviousChannelID>"),
          ChannelXml(b2, "B2", 1, 2, "<PreviousChannelID>" + x + "</PreviousChannelID>"),
          ChannelXml(c2, "C2", 1, 2)},
         {"<Chan/>", ChannelXml(d, "D", 1, 2, {}, "channel"), ChannelXml(e, "E", 1, 2, {}, "CHANNEL"),
          ChannelXml(wifiId(10), "skipped", 1, 2, {}, "Chan")},
         {ChannelXml(f, "F", 1, 2), "<Channel><ChannelName>no id</ChannelName><StartFreqHz>1</StartFreqHz>"
                                    "<EndFreqHz>2</EndFreqHz></Channel>",
          ChannelXml(g, "G", 1, 2), ChannelXml(h, "", 1, 2), ChannelXml(x, "X", 1, 2)}}));
    ASSERT_TRUE(loaded);
    const BBCChannelizationID none;
    auto previousOf = [&](const std::string& id) { return Channel(id)->GetPreviousChannelId(); };
    auto idOf = [](const std::string& id) { return BBCChannelizationID(QStringView(QString::fromStdString(id))); };

    // The first channel of a group has no predecessor, and the next ones point one step back.
    EXPECT_EQ(previousOf(a), none);
    EXPECT_EQ(previousOf(b), idOf(a));
    EXPECT_EQ(previousOf(c), idOf(b));
    // An explicit previous channel wins, except on the first element of a group.
    EXPECT_EQ(previousOf(a2), none);
    EXPECT_EQ(previousOf(b2), idOf(x));
    EXPECT_EQ(previousOf(c2), idOf(b2));
    // Any letter case of Channel; other elements are skipped but hold their position.
    EXPECT_EQ(previousOf(d), none);
    EXPECT_EQ(previousOf(e), idOf(d));
    EXPECT_EQ(Channel(wifiId(10)), nullptr);
    // A rejected channel passes its (empty) id on; one without a name passes its id on.
    EXPECT_EQ(previousOf(g), none);
    // Rejected for its empty name, yet its id was readable, which is why the next channel points
    // to a channel that the manager does not hold.
    EXPECT_EQ(Channel(h), nullptr);
    EXPECT_EQ(previousOf(x), idOf(h));
    // Three from each of the first two groups, two from the third, and three from the last: F, G
    // and X.
    EXPECT_EQ(manager.GetChannelList().size(), 11u);
}

TEST_F(LoaderTest, RejectedChannelsSayWhy)
{
    bbctest::TraceCapture trace;
    // Each entry breaks one rule: no id, equal frequencies, no frequencies at all, and no name.
    // The middle two share the bandwidth message, which is therefore expected twice.
    Load(DefinitionsXml({}, {{ChannelXml("", "no id", 1, 2), ChannelXml(wifiId(1), "flat", 2, 2),
                              "<Channel><ChannelName>n</ChannelName><ChannelID>" + wifiId(2) + "</ChannelID></Channel>",
                              ChannelXml(wifiId(3), "", 1, 2)}}));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(rig->manager->GetChannelList().empty());
    const QStringList lines = trace.Lines();
    EXPECT_EQ(lines.count(QStringLiteral("BBCManager encountered an empty Channel ID in definition file.")), 1);
    EXPECT_EQ(lines.count(QStringLiteral(
                  "BBCManager encountered an empty or negative Channel bandwidth in definitions file.")),
              2);
    EXPECT_EQ(lines.count(QStringLiteral("BBCManager encountered an empty Channel name in definitions file.")), 1);
}

TEST_F(LoaderTest, LaterDefinitionOfAnIdWinsLookups)
{
    BBCManager& manager = Load(DefinitionsXml({BandXml(bbctest::BandId(14).toStdString(), "first", 1, 2),
                                               BandXml(bbctest::BandId(14).toStdString(), "second", 3, 4)},
                                              {}));
    // The earlier definition is not removed, so code that walks the list meets both, while a
    // lookup by id finds the later one.
    EXPECT_EQ(manager.GetBandList().size(), 2u);
    EXPECT_EQ(manager.FindBand(bbctest::BandId(14))->GetName(), QStringLiteral("second"));
}

TEST_F(LoaderTest, GroupsTakeOnlyChannelsTheFileDefines)
{
    BBCManager& manager = Load(DefinitionsXml({}, {wifi24Channels()}));
    const BBCChannelGroup* group = manager.FindChannelGroup(QStringLiteral("12345678-1234-5678-9020-123456788001"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetName(), QStringLiteral("1, 6, 11"));
    ASSERT_EQ(group->GetChannelIds().size(), 3u);
    EXPECT_EQ(group->GetChannelIds()[1].GetString(), bbctest::WifiChannelId(6));
    EXPECT_EQ(group->GetRFRange().GetStartFreq(), 2'401'000'000);
    // Channel 11 starts at 2'401 + 50 = 2'451 MHz and is 22 MHz wide, which sets the upper edge at
    // 2'473 MHz.
    EXPECT_EQ(group->GetRFRange().GetEndFreq(), 2'473'000'000);

    bbctest::TraceCapture trace;
    BBCManager& without6 = Load(DefinitionsXml({}, {wifi24Channels(6)}));
    // Fetched again, since the group found before belonged to the manager that the second Load
    // replaced.
    group = without6.FindChannelGroup(QStringLiteral("12345678-1234-5678-9020-123456788001"));
    ASSERT_EQ(group->GetChannelIds().size(), 2u);
    // Channel 11 moves up to second place; no gap is left for the missing one.
    EXPECT_EQ(group->GetChannelIds()[1].GetString(), bbctest::WifiChannelId(11));
    // The line appears although channel 6 is not defined, so it records the attempt and does not
    // prove that the channel joined the group.
    EXPECT_TRUE(trace.Contains(QStringLiteral("...adding to channel-group 1, 6, 11 the channel WiFi Ch. 6.")));
}

TEST_F(LoaderTest, CustomPlanRecordsReplaceThePlansChannels)
{
    // Built without Load because the custom plan records must be in the settings when Init reads
    // them.
    rig = std::make_unique<bbctest::ManagerRig>(folder.Write("d.xml", DefinitionsXml({}, {wifi24Channels()})));
    BBCChannelIDList mine;
    mine.Append(BBCChannelizationID(QStringView(bbctest::WifiChannelId(1))));
    mine.Append(BBCChannelizationID(QStringView(bbctest::WifiChannelId(6))));
    rig->settings.CustomPlans().push_back({BBCChannelizationID(QStringView(bbctest::PlanId(18))), mine});
    // No plan has this id. The record changes nothing, but it is still among the 3 items reported
    // in the trace.
    rig->settings.CustomPlans().push_back({BBCChannelizationID(QStringView(bbctest::PlanId(99))), mine});
    // Applied whatever the editable flag says.
    rig->settings.CustomPlans().push_back({BBCChannelizationID(QStringView(bbctest::PlanId(14))), {}});
    bbctest::TraceCapture trace;
    ASSERT_TRUE(rig->manager->Init());
    EXPECT_EQ(rig->manager->FindChannelPlan(bbctest::PlanId(18))->GetChannelIds(), mine);
    EXPECT_TRUE(rig->manager->FindChannelPlan(bbctest::PlanId(14))->GetChannelIds().empty());
    // A plan without a record keeps the channels of its built-in table.
    EXPECT_EQ(rig->manager->FindChannelPlan(bbctest::PlanId(15))->GetChannelIds().size(), 13u);
    EXPECT_TRUE(trace.Contains(QStringLiteral("temporary custom channel plan settings currently contains 3 items")));
    // The whole list is traced as one message with line breaks in it, so it must be compared as a
    // single text.
    EXPECT_TRUE(trace.Contains(QStringLiteral("Setting channels info onto custom plan 802.11 b/g User-Defined\n"
                                              "... Custom channel plan channel being added is WiFi Ch. 1\n"
                                              "... Custom channel plan channel being added is WiFi Ch. 6")));
}

TEST(BuiltInTables, ChannelRowsFollowTheSliceRules)
{
    const std::vector<bbcbuiltin::ChannelRow>& rows = bbcbuiltin::ChannelRows();
    // 14 Wi-Fi channels at 2.4 GHz, 28 at 5 GHz, then 50 US, 14 Japanese and 10 European RFID
    // channels make 116.
    ASSERT_EQ(rows.size(), 116u);
    struct Sample {
        std::size_t row;
        const char* id;
        const char* name;
        int number;
    };
    // The samples sit mostly at the edges of the slices, where an offset error would show. Wi-Fi
    // ids run on with the row, ending in row + 14: row 41 ends in 055. RFID ids restart at 001 in
    // each region. Names from channel 34 on have no blank after the dot.
    const Sample samples[] = {
        {0, "12345678-1234-5678-9010-123456789014", "WiFi Ch. 1", 1},
        {13, "12345678-1234-5678-9010-123456789027", "WiFi Ch. 14", 14},
        {14, "12345678-1234-5678-9010-123456789028", "WiFi Ch.34", 34},
        {15, "12345678-1234-5678-9010-123456789029", "WiFi Ch.36", 36},
        {26, "12345678-1234-5678-9010-123456789040", "WiFi Ch.100", 100},
        {36, "12345678-1234-5678-9010-123456789050", "WiFi Ch.140", 140},
        {41, "12345678-1234-5678-9010-123456789055", "WiFi Ch.165", 165},
        {42, "12345678-1234-5678-9010-123456788001", "RFID US Ch. 1", 1},
        {91, "12345678-1234-5678-9010-123456788050", "RFID US Ch. 50", 50},
        {92, "12345678-1234-5678-9015-123456788001", "RFID JPN Ch. 1", 1},
        {105, "12345678-1234-5678-9015-123456788014", "RFID JPN Ch. 14", 14},
        {106, "12345678-1234-5678-9014-123456788001", "RFID EUR Ch. 1", 1},
        {115, "12345678-1234-5678-9014-123456788010", "RFID EUR Ch. 10", 10},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.row);
        EXPECT_EQ(rows[s.row].idText, QLatin1String(s.id));
        EXPECT_EQ(rows[s.row].name, QLatin1String(s.name));
        EXPECT_EQ(rows[s.row].number, s.number);
    }
    QStringList ids;
    for (const bbcbuiltin::ChannelRow& row : rows) {
        EXPECT_TRUE(BBCChannelizationID().Parse(row.idText)) << row.idText.toStdString();
        ids.append(row.idText);
    }
    // US, Japanese and European ids differ just in their fourth group when the channel number is
    // the same, so a wrong prefix would show up here as a duplicate.
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 116);
}

TEST_F(LoaderTest, PlansAndGroupsComeInTheirOrder)
{
    BBCManager& manager = Load(bbctest::DefinitionsXml({}, {}));
    struct PlanExpectation {
        int id;
        const char* name;
        std::vector<int> bands;
        bool editable;
        std::size_t channels;
    };
    // The order is part of the contract and does not follow the ids: the RFID plans come as 30,
    // 33, 32, 35, 31, 34, with the user-defined plan after the fixed one of its region.
    const PlanExpectation plans[] = {
        {14, "802.11 b/g Americas/Australia", {14}, false, 11}, {15, "802.11 b/g EMEA/Asia/Pacific", {14}, false, 13},
        {16, "802.11 b/g Japan", {14}, false, 14},              {17, "802.11 b/g ALL", {14}, false, 14},
        {18, "802.11 b/g User-Defined", {14}, true, 14},        {19, "802.11 a Americas/Australia", {16, 19}, false, 13},
        {20, "802.11 a EMEA", {16, 18}, false, 19},             {21, "802.11 a Japan", {16}, false, 4},
        {22, "802.11 a Asia / Pacific", {16}, false, 8},        {23, "802.11 a ALL", {16, 18, 19}, false, 28},
        {24, "802.11 a User-Configured", {16, 18, 19}, true, 28}, {30, "RFID EPC2 US", {20}, false, 50},
        {33, "RFID EPC2 US User-Defined", {20}, true, 50},      {32, "RFID EPC2 JAPAN", {21}, false, 14},
        {35, "RFID EPC2 JAPAN User-Defined", {21}, true, 14},   {31, "RFID EPC2 EUROPE", {22}, false, 10},
        {34, "RFID EPC2 EUROPE User-Defined", {22}, true, 10},
    };
    // Must stop the test on a mismatch, because the loop below advances the list iterator once per
    // expected plan without looking for the end.
    ASSERT_EQ(manager.GetChannelPlanList().size(), std::size(plans));
    auto plan = manager.GetChannelPlanList().begin();
    for (const PlanExpectation& expected : plans) {
        SCOPED_TRACE(expected.name);
        const BBCChannelPlan& p = **plan++;
        EXPECT_EQ(p.GetId().GetString(), bbctest::PlanId(expected.id));
        EXPECT_EQ(p.GetName(), QLatin1String(expected.name));
        EXPECT_EQ(p.IsUserEditable(), expected.editable);
        EXPECT_EQ(p.GetChannelIds().size(), expected.channels);
        ASSERT_EQ(p.GetBandIds().size(), expected.bands.size());
        for (std::size_t i = 0; i < expected.bands.size(); ++i)
            EXPECT_EQ(p.GetBandIds()[i].GetString(), bbctest::BandId(expected.bands[i]));
    }
    // Order of channels inside the mixed 5 GHz plan: the low slice, then the high one.
    const BBCChannelPlan* americas = manager.FindChannelPlan(bbctest::PlanId(19));
    // Positions 0 to 7 hold the low slice up to channel 64, and position 8 begins the high one at
    // 149. With its 5 channels this gives the 13 expected above.
    EXPECT_EQ(americas->GetChannelIds()[7].GetString(), bbctest::WifiChannelId(64));
    EXPECT_EQ(americas->GetChannelIds()[8].GetString(), bbctest::WifiChannelId(149));
    // After loading, the settings name two default plans: the first 2.4 GHz plan and the US RFID
    // plan.
    EXPECT_EQ(rig->settings.DefaultPlans().size(), 2u);
    EXPECT_EQ(rig->settings.DefaultPlans()[0].GetString(), bbctest::PlanId(14));
    EXPECT_EQ(rig->settings.DefaultPlans()[1].GetString(), bbctest::PlanId(30));

    // These are the last two digits of the group ids, in list order. 07 stands before 05 and 06,
    // so sorting by id would break the order.
    const char* groupIds[] = {"01", "02", "03", "04", "07", "05", "06", "10", "11", "12", "13", "14"};
    const char* groupNames[] = {"1, 6, 11", "1, 4, 7, 11", "1, 4, 8, 11", "1, 5, 9, 13", "1, 6, 11, 14", "2, 7, 12",
                                "3, 10, 14", "36 - 64",   "34 - 46",     "100 - 140",   "149 - 165",    "1 - 14"};
    ASSERT_EQ(manager.GetChannelGroupList().size(), 12u);
    auto group = manager.GetChannelGroupList().begin();
    for (std::size_t i = 0; i < 12; ++i, ++group) {
        EXPECT_EQ((*group)->GetId().GetString(), QStringLiteral("12345678-1234-5678-9020-1234567880") +
                                                      QLatin1String(groupIds[i]));
        EXPECT_EQ((*group)->GetName(), QLatin1String(groupNames[i]));
    }
}

TEST_F(LoaderTest, ShippedFileDefinesEveryBandAndChannelOfTheTables)
{
    // Uses the shipped file where it lies, as Load would write a file of its own.
    rig = std::make_unique<bbctest::ManagerRig>(bbctest::ShippedDefinitions());
    ASSERT_TRUE(rig->manager->Init());
    BBCManager& manager = *rig->manager;
    // Together with the lookups below, this equal count shows that the file defines no extra and
    // no repeated channels.
    EXPECT_EQ(manager.GetChannelList().size(), 116u);
    for (const bbcbuiltin::ChannelRow& row : bbcbuiltin::ChannelRows()) {
        const BBCChannel* channel = manager.FindChannel(row.idText);
        ASSERT_NE(channel, nullptr) << row.idText.toStdString();
        EXPECT_EQ(channel->GetName(), row.name);
    }
    // These seven are the bands that the built-in plans refer to.
    for (int band : {14, 16, 18, 19, 20, 21, 22})
        EXPECT_NE(manager.FindBand(bbctest::BandId(band)), nullptr) << band;
    // A group drops channels that the file lacks, so an empty one would mean that none of its ids
    // matched a definition.
    for (const BBCChannelGroup* group : manager.GetChannelGroupList())
        EXPECT_FALSE(group->GetChannelIds().empty()) << group->GetName().toStdString();
    EXPECT_TRUE(notifier.messages.empty());
}

}  // namespace
