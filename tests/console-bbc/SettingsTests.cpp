// The band and channel settings group: reading, writing, and the user's plans across a
// play-back that brings its own settings.

#include "BbcTestSupport.h"

#include "bbc/BBCChannelPlan.h"
#include "common/FakeKestor.h"
#include "console-base/LogFile.h"
#include "settings/BLocalSettings.h"
#include "support/Trace.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlNodeList.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using Block = BBCSettings::Block;

// Reads the group from a settings file whose root holds `body`.
void ReadInto(BBCSettings& settings, const std::string& body)
{
    BXmlDocument document;
    const BXmlElement root =
        document.LoadFromMemory(QByteArray::fromStdString("<LocalSettings>" + body + "</LocalSettings>"), "test");
    ASSERT_TRUE(root);
    ASSERT_TRUE(settings.Read(root));
}

// Checks with EXPECT, since a function that returns a value cannot use ASSERT.
QByteArray Written(BBCSettings& settings)
{
    BXmlDocument document("LocalSettings");
    EXPECT_TRUE(settings.Write(document));
    return document.SaveToMemory();
}

BBCChannelizationID id(const QString& text)
{
    return BBCChannelizationID(QStringView(text));
}

const std::string kPlan14 = bbctest::PlanId(14).toStdString();
const std::string kPlan18 = bbctest::PlanId(18).toStdString();
const std::string kBand14 = bbctest::BandId(14).toStdString();

// Writes the numbers as given, repeats included, so a test can check what reading does with them.
// The caller adds the enclosing CustomChannelPlans element.
std::string customPlan(const std::string& plan, const std::vector<int>& channels)
{
    std::string xml = "<Plan><PlanID>" + plan + "</PlanID><ChannelIDs>";
    for (int channel : channels)
        xml += "<ID>" + bbctest::WifiChannelId(channel).toStdString() + "</ID>";
    return xml + "</ChannelIDs></Plan>";
}

// A missing group counts as a successful read, which ReadInto asserts, and the settings keep their
// initial state: empty lists and a false follow flag.
TEST(BandChannelSettings, FileWithoutTheGroupChangesNothing)
{
    BBCSettings settings;
    ReadInto(settings, "<Other/>");
    for (Block block : {Block::Wifi, Block::Rfid}) {
        EXPECT_TRUE(settings.SelectedPlans(block).empty());
        EXPECT_TRUE(settings.SelectedBands(block).empty());
        EXPECT_FALSE(settings.GetBandsFollowChannelPlan(block));
    }
    EXPECT_TRUE(settings.CustomPlans().empty());
}

TEST(BandChannelSettings, OnlyTheExactTextTrueFollowsThePlans)
{
    // The first row has the RFID block but no flag element, and that reads as true. A block that
    // is missing altogether leaves the flag at its initial false, so the two cases must not be
    // merged.
    const std::pair<const char*, bool> cases[] = {
        {"", true}, {"<BandsFollowChannelPlan>true</BandsFollowChannelPlan>", true},
        {"<BandsFollowChannelPlan>TRUE</BandsFollowChannelPlan>", false},
        {"<BandsFollowChannelPlan>1</BandsFollowChannelPlan>", false},
        {"<BandsFollowChannelPlan>false</BandsFollowChannelPlan>", false}};
    for (const auto& [element, expected] : cases) {
        SCOPED_TRACE(element);
        BBCSettings settings;
        ReadInto(settings, std::string("<ChannelSettings><RFID>") + element + "</RFID></ChannelSettings>");
        EXPECT_EQ(settings.GetBandsFollowChannelPlan(Block::Rfid), expected);
        EXPECT_FALSE(settings.GetBandsFollowChannelPlan(Block::Wifi));  // no WIFI block: as made
    }
}

TEST(BandChannelSettings, BlockPartsAreReadEachOnItsOwn)
{
    // The file names band 14 twice and band 16 once, and the custom plan lists channels 1, 6, 1.
    // Both lists end with two entries in the order of the file. The empty SelectedPlans element
    // does not stop the parts after it from being read.
    BBCSettings settings;
    ReadInto(settings, "<ChannelSettings><WIFI><SelectedPlans/><SelectedBands><band>" + kBand14 +
                           "</band><anything>" + kBand14 + "</anything><band>" + bbctest::BandId(16).toStdString() +
                           "</band></SelectedBands><CustomChannelPlans>" + customPlan(kPlan18, {1, 6, 1}) +
                           "</CustomChannelPlans></WIFI></ChannelSettings>");
    EXPECT_TRUE(settings.SelectedPlans(Block::Wifi).empty());
    ASSERT_EQ(settings.SelectedBands(Block::Wifi).size(), 2u);  // the repeated id once
    EXPECT_EQ(settings.SelectedBands(Block::Wifi)[1], id(bbctest::BandId(16)));
    ASSERT_EQ(settings.CustomPlans().size(), 1u);
    EXPECT_EQ(settings.CustomPlans()[0].planId, id(bbctest::PlanId(18)));
    EXPECT_EQ(settings.CustomPlans()[0].channelIds.size(), 2u);
}

// Here the parts stand directly in the group, with no WIFI or RFID element around them. Each block
// gets the same plans, bands and flag, and the single custom plan is recorded once for each block,
// hence two records.
TEST(BandChannelSettings, LayoutWithoutTypeBlocksServesBoth)
{
    BBCSettings settings;
    ReadInto(settings, "<ChannelSettings><SelectedPlans><channel_plan>" + kPlan14 +
                           "</channel_plan></SelectedPlans><SelectedBands><band>" + kBand14 +
                           "</band></SelectedBands><BandsFollowChannelPlan>false</BandsFollowChannelPlan>"
                           "<CustomChannelPlans>" + customPlan(kPlan18, {2}) +
                           "</CustomChannelPlans></ChannelSettings>");
    for (Block block : {Block::Wifi, Block::Rfid}) {
        EXPECT_EQ(settings.SelectedPlans(block).size(), 1u);
        EXPECT_EQ(settings.SelectedBands(block)[0], id(bbctest::BandId(14)));
        EXPECT_FALSE(settings.GetBandsFollowChannelPlan(block));
    }
    EXPECT_EQ(settings.CustomPlans().size(), 2u);
}

// Works on the shipped definitions, so the counts in its test depend on that file.
class SettingsWithPlansTest : public ::testing::Test {
protected:
    // EXPECT, because the ASSERT macros cannot be used in a constructor. Init has to run first:
    // writing takes the editable plans from the loaded ones.
    SettingsWithPlansTest() : rig(bbctest::ShippedDefinitions()) { EXPECT_TRUE(rig.manager->Init()); }

    BBCChannelPlan& Plan(int suffix) { return *rig.manager->FindChannelPlan(bbctest::PlanId(suffix)); }

    bbctest::ManagerRig rig;
};

// Sends the settings through a full round: change, write, inspect the XML, read into new settings,
// and apply those to a second manager.
TEST_F(SettingsWithPlansTest, EveryEditablePlanIsWrittenUnderBothBlocksAndReadBackTwice)
{
    rig.settings.SelectedPlans(Block::Wifi).Append(id(bbctest::PlanId(14)));
    rig.settings.SetBandsFollowChannelPlan(Block::Rfid, true);
    // An empty list is a valid choice of the user. It has to survive as an empty list and not turn
    // into the plan's shipped channels.
    BBCChannelIDList none;
    ASSERT_TRUE(rig.manager->SetNewCustomChannelPlanChannels(bbctest::PlanId(24), none));
    const QByteArray xml = Written(rig.settings);

    BXmlDocument document;
    const BXmlElement root = document.LoadFromMemory(xml, "written");
    const BXmlElement group = root.GetChild("ChannelSettings");
    ASSERT_TRUE(group);
    for (const char* block : {"WIFI", "RFID"}) {
        // GetChildren gives the entries inside the named element, here the plans themselves, while
        // GetChild gives the element itself. The order of the plans comes from the definitions,
        // not from their numbers.
        const BXmlNodeList plans = group.GetChild(block).GetChildren("CustomChannelPlans");
        ASSERT_EQ(plans.GetCount(), 5) << block;  // plans 18, 24, 33, 35, 34
        EXPECT_EQ(plans.GetItem(0).GetChild("PlanID").GetText(), bbctest::PlanId(18));
        // Plan 18 was not edited and is written all the same, with its full list of 14 channels.
        EXPECT_EQ(plans.GetItem(0).GetChildren("ChannelIDs").GetCount(), 14);
        EXPECT_EQ(plans.GetItem(1).GetChild("PlanID").GetText(), bbctest::PlanId(24));
        // The empty element must be present, as it is what records that the plan has no channels.
        EXPECT_TRUE(plans.GetItem(1).GetChild("ChannelIDs"));  // written, and empty
        EXPECT_EQ(plans.GetItem(1).GetChildren("ChannelIDs").GetCount(), 0);
    }
    // Only the RFID flag was set, so the two blocks must differ; one shared value would fail one
    // of these lines.
    EXPECT_EQ(group.GetChild("WIFI").GetChild("BandsFollowChannelPlan").GetText(), QStringLiteral("false"));
    EXPECT_EQ(group.GetChild("RFID").GetChild("BandsFollowChannelPlan").GetText(), QStringLiteral("true"));

    BBCSettings readBack;
    ASSERT_TRUE(readBack.Read(root));
    EXPECT_EQ(readBack.SelectedPlans(Block::Wifi), rig.settings.SelectedPlans(Block::Wifi));
    EXPECT_TRUE(readBack.GetBandsFollowChannelPlan(Block::Rfid));
    // Five plans under each of two blocks. Reading appends the records of both blocks and does not
    // merge them.
    ASSERT_EQ(readBack.CustomPlans().size(), 10u);
    EXPECT_TRUE(readBack.LastCustomPlan(id(bbctest::PlanId(24)))->channelIds.empty());

    // Applying the empty record empties the plan.
    bbctest::ManagerRig again(bbctest::ShippedDefinitions());
    // The records are put in place before Init, which applies them to the plans it loads. Plan 24
    // ends up empty and plan 18 keeps its 14 channels.
    again.settings.CustomPlans() = readBack.CustomPlans();
    ASSERT_TRUE(again.manager->Init());
    EXPECT_TRUE(again.manager->FindChannelPlan(bbctest::PlanId(24))->GetChannelIds().empty());
    EXPECT_EQ(again.manager->FindChannelPlan(bbctest::PlanId(18))->GetChannelIds().size(), 14u);
}

TEST(BandChannelSettings, WithoutLoadedPlansTheRecordsAreKept)
{
    ::RecordingNotifier notifier;
    // No definitions file at this path, so Init fails and there are no plans to write from. The
    // records read from the file are then the only source, and saving must not lose them.
    bbctest::ManagerRig rig("/nonexistent/Definitions.bbc.all");
    EXPECT_FALSE(rig.manager->Init());
    // The two blocks disagree on plan 18: WIFI lists channel 1 and RFID channel 6.
    ReadInto(rig.settings, "<ChannelSettings><WIFI><CustomChannelPlans>" + customPlan(kPlan18, {1}) +
                               "</CustomChannelPlans></WIFI><RFID><CustomChannelPlans>" + customPlan(kPlan18, {6}) +
                               "</CustomChannelPlans></RFID></ChannelSettings>");
    const QByteArray written = Written(rig.settings);
    BBCSettings readBack;
    BXmlDocument document;
    ASSERT_TRUE(readBack.Read(document.LoadFromMemory(written, "written")));
    // One record under each block, both now with channel 6, since the later record wins for the
    // whole plan.
    ASSERT_EQ(readBack.CustomPlans().size(), 2u);
    for (const BBCSettings::CustomPlanRecord& record : readBack.CustomPlans()) {
        ASSERT_EQ(record.channelIds.size(), 1u);
        EXPECT_EQ(record.channelIds[0], id(bbctest::WifiChannelId(6)));  // the last record read
    }
}

// The console's settings store in a folder of its own, with the band and channel group and a
// manager on the shipped definitions over a fake session.
struct StoreWithManager {
    StoreWithManager() { source.session = &session; }
    bbctest::TempFolder folder;
    BLocalSettings store{folder.Path() / "LocalSettings"};
    // Made through the store, so that the store's Load and Save carry this group along with the
    // rest of the file.
    BBCSettings& settings = BBCSettings::CreateInstance(store);
    ::testing::NiceMock<testcommon::FakeKestor> session;
    bbctest::TestSessionSource source;
    BBCManager manager{settings, source, [] { return false; }, bbctest::ShippedDefinitions()};
};

// The user edits a plan; a play-back brings settings with another list for it; after the
// play-back the saved file holds the user's list, although the plans still hold the
// recording's until the next set-up.
TEST(BandChannelSettings, PlaybackDoesNotReplaceTheUsersPlan)
{
    StoreWithManager rig;
    bbctest::TempFolder& folder = rig.folder;
    BLocalSettings& store = rig.store;
    BBCManager& manager = rig.manager;
    // An empty path means the store's own settings file.
    store.Load(QString(), true);
    ASSERT_TRUE(manager.SetupMonitoring(false));

    BBCChannelIDList mine;
    mine.Append(id(bbctest::WifiChannelId(1)));
    mine.Append(id(bbctest::WifiChannelId(6)));
    ASSERT_TRUE(manager.SetNewCustomChannelPlanChannels(bbctest::PlanId(18), mine));
    // This save puts channels 1 and 6 into the store's own file, the only place they survive while
    // the recording's settings are loaded.
    ASSERT_TRUE(store.Save());  // leaving live saves the settings

    const std::filesystem::path recordingSettings = folder.Write(
        "recording.xml", "<LocalSettings><ChannelSettings><WIFI><CustomChannelPlans>" + customPlan(kPlan18, {3}) +
                             "</CustomChannelPlans></WIFI></ChannelSettings></LocalSettings>");
    store.Load(QString::fromStdString(recordingSettings.string()), false);
    // The set-up applies the records to the plans, so plan 18 now holds only the recording's
    // channel 3.
    ASSERT_TRUE(manager.SetupMonitoring(false));
    ASSERT_EQ(manager.FindChannelPlan(bbctest::PlanId(18))->GetChannelIds().size(), 1u);  // the recording's list

    store.Load(QString(), false);  // the play-back ends
    // Saved on purpose without a set-up in between. The records are the user's again while the
    // plan still holds channel 3, so writing the list from the plan would put the recording's
    // channel into the user's file.
    ASSERT_TRUE(store.Save());
    BBCSettings saved;
    BXmlDocument document;
    ASSERT_TRUE(saved.Read(document.LoadFromFile(QString::fromStdString(
        (folder.Path() / "LocalSettings" / BLocalSettings::kFileName).string()))));
    const BBCSettings::CustomPlanRecord* record = saved.LastCustomPlan(id(bbctest::PlanId(18)));
    // Asserted, because the next line reads through the pointer.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->channelIds, mine);
}

// Plans of the settings file that lose channel ids are named once, with what they lose: a plan
// the console does not know loses all of its ids, a known plan those that name no channel; a plan
// whose ids all name channels is not named. Set-ups of monitoring and the file read again after a
// play-back tell nothing more.
TEST(BandChannelSettings, APlanThatLosesChannelIdsIsToldOnceWhenRead)
{
    ::RecordingNotifier notifier;
    StoreWithManager rig;
    bbctest::TempFolder& folder = rig.folder;
    BLocalSettings& store = rig.store;
    BBCManager& manager = rig.manager;
    const std::string unknownPlan = "5ca1ab1e-0000-4000-8000-000000000001";
    // All five entries have the same length, which the cut below relies on.
    std::string unknownIds;
    for (int i = 0; i < 5; ++i)
        unknownIds += "<ID>0000000" + std::to_string(i + 1) + "-0000-0000-0000-000000000000</ID>";
    // Three plans with different outcomes: the unknown one loses all 5 ids, plan 14 loses none,
    // and plan 18 loses 3 of 4. Those are the text that is no id and the first two unknown
    // entries, cut out as two fifths of the string; channel 1 remains.
    const std::string plans = "<CustomChannelPlans><Plan><PlanID>" + unknownPlan + "</PlanID><ChannelIDs>" +
                              unknownIds + "</ChannelIDs></Plan>" + customPlan(kPlan14, {1, 6, 11}) + "<Plan><PlanID>" +
                              kPlan18 + "</PlanID><ChannelIDs><ID>" + bbctest::WifiChannelId(1).toStdString() +
                              "</ID><ID>not an id</ID>" + unknownIds.substr(0, unknownIds.size() / 5 * 2) +
                              "</ChannelIDs></Plan></CustomChannelPlans>";
    // The file has to be in the store's folder before Load. Both blocks hold the same plans, so a
    // message made for each record would name every plan twice.
    std::filesystem::create_directories(folder.Path() / "LocalSettings");
    folder.Write("LocalSettings/" + std::string(BLocalSettings::kFileName),
                 "<LocalSettings><ChannelSettings><WIFI>" + plans + "</WIFI><RFID>" + plans +
                     "</RFID></ChannelSettings></LocalSettings>");
    store.Load(QString(), true);
    ASSERT_TRUE(manager.SetupMonitoring(false));

    // One message covers all plans that lose ids, not one message for each.
    ASSERT_EQ(notifier.messages.size(), 1u);
    const QString& message = notifier.messages[0].first;
    EXPECT_EQ(notifier.messages[0].second, BMessageNotifier::Icon::Exclamation);
    EXPECT_TRUE(message.contains(QStringLiteral("The channel plan 5ca1ab1e-0000-4000-8000-000000000001 is not a plan "
                                                "of this console. Its 5 channel ids are not used")))
        << qPrintable(message);
    EXPECT_TRUE(message.contains(QStringLiteral("\"802.11 b/g User-Defined\" lists 3 channel ids (of its 4)")))
        << qPrintable(message);
    EXPECT_FALSE(message.contains(manager.FindChannelPlan(bbctest::PlanId(14))->GetName())) << qPrintable(message);
    // The phrase begins the entry of each plan named. Two of them means that the RFID copies added
    // nothing and that plan 14 is absent.
    EXPECT_EQ(message.count(QStringLiteral("The channel plan")), 2) << qPrintable(message);

    // The plans still lose the same ids in this set-up and after the reload; what has been told
    // once must not be told again.
    ASSERT_TRUE(manager.SetupMonitoring(false));
    store.Load(QString(), false);  // a play-back ends: the file is read again
    ASSERT_TRUE(manager.SetupMonitoring(false));
    EXPECT_EQ(notifier.messages.size(), 1u);
}

// A plan's channel ids are traced as one line with their count however many it lists (a line per
// id held start-up for as long as the log took to write them); a long list only by its count.
TEST(BandChannelSettings, APlansChannelIdsAreTracedAsOneLineWithTheirCount)
{
    // The program's log when the run has one, else one of the test's own; only what this test
    // adds to it counts.
    QTemporaryDir dir;
    // A log that the run already has is used as it is and is not released below, because other
    // tests still write to it.
    const bool ownLog = !BTraceLogSingleton::GetInstance().HasFile();
    if (ownLog)
        BTraceLogSingleton::GetInstance(std::filesystem::path(dir.path().toStdString()) / "logs");
    ASSERT_TRUE(BTraceLogSingleton::GetInstance().HasFile());
    const std::filesystem::path file = BTraceLogSingleton::GetInstance().FilePath();
    // Text already in the log is skipped by its length, so lines from earlier tests cannot disturb
    // the counts.
    const qsizetype before = testlog::ReadLog(file).size();
    std::vector<int> many;
    // Goes round channels 1 to 13, giving 3000 entries but only 13 different ids.
    for (int i = 0; i < 3000; ++i)
        many.push_back(1 + i % 13);
    BBCSettings settings;
    ReadInto(settings, "<ChannelSettings><WIFI><CustomChannelPlans>" + customPlan(kPlan14, {1, 6, 11}) +
                           customPlan(kPlan18, many) + "</CustomChannelPlans></WIFI></ChannelSettings>");
    const QString log = testlog::ReadLog(file).mid(before);
    // Released before the checks, so that a failing ASSERT below cannot leave the log open in a
    // folder that is about to be removed.
    if (ownLog)
        BTraceLogSingleton::ReleaseInstance();

    // One line for each of the two plans, since only the WIFI block is present.
    EXPECT_EQ(log.count(QStringLiteral("Reading channels for custom plan")), 2) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("3 channel IDs: ") + bbctest::WifiChannelId(1) + QStringLiteral(", ") +
                             bbctest::WifiChannelId(6) + QStringLiteral(", ") + bbctest::WifiChannelId(11) +
                             QStringLiteral("\r\n")));
    // The count is the number of ids listed in the file, taken before repeats are dropped.
    const qsizetype longLine = log.indexOf(QStringLiteral("3000 channel IDs: "));
    ASSERT_GE(longLine, 0);
    const qsizetype end = log.indexOf(QStringLiteral("\r\n"), longLine);
    // A dashed id of 36 characters takes 38 with its separator, so 3000 of them would need about
    // 114 000 characters. The limit shows that the line is cut, and the dots at its end mark the
    // cut.
    EXPECT_LT(end - longLine, 2200);
    EXPECT_TRUE(log.mid(longLine, end - longLine).endsWith(QStringLiteral(", ...")));
    ASSERT_NE(settings.LastCustomPlan(id(bbctest::PlanId(18))), nullptr);
    // Shortening affects the trace only: the record holds all 13 different channels, each once.
    EXPECT_EQ(settings.LastCustomPlan(id(bbctest::PlanId(18)))->channelIds.size(), 13u);
}

}  // namespace
