// The pane's rules without its window: the placeholder, devices going and coming back, the
// alert levels, pictures and texts of its leaves, the device menu and the export text.

#include "FakeDeviceTree.h"
#include "PaneTestSupport.h"

#include "alerts/CAlertSettings.h"
#include "pane/DeviceAlerts.h"
#include "pane/DeviceMenu.h"
#include "pane/DevicePaneModel.h"

#include <Kestor/KestorDataSets.h>

#include <gtest/gtest.h>

#include <map>

namespace {

using panetest::Device;
using panetest::FakeDeviceTree;
using panetest::Network;

// Walks one device through closed, open, unlisted, listed, inactive and active again. The order
// matters, as each step starts from the tree the last one left.
TEST(PaneModelTest, ThePlaceholderShowsWhileNoDeviceIsListed)
{
    panetest::PaneSession session;
    FakeDeviceTree tree;
    DevicePaneModel model(tree);
    // Closed: records are freed and nothing shows.
    EXPECT_EQ(model.OnRecord(Network("Office", 1, -7), DeviceKind::Bss), nullptr);
    // Not even the placeholder shows before Open.
    EXPECT_TRUE(tree.IsEmpty());

    model.Open(session.Sources());
    EXPECT_EQ(tree.Picture(), QStringList({"No devices to show"}));
    // The first record removes it, even that of a device that is not listed.
    model.OnRecord(Network("Office", 1, -7, 0), DeviceKind::Bss);
    // The placeholder is gone although nothing took its place: it marks that no record has come
    // yet, or that the last device has left.
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_FALSE(model.PlaceholderShown());
    // First seen inactive, it shows as soon as an active record arrives.
    model.OnRecord(Network("Office", 1, -7), DeviceKind::Bss);
    EXPECT_EQ(tree.Picture(), QStringList({"Wi-Fi APs (Known) [1] *", "  Office #"}));
    // Inactive: it leaves the tree and the map; active again: it is back.
    model.OnRecord(Network("Office", 1, -7, 0), DeviceKind::Bss);
    // The count is checked besides the tree, since a device left in the map would not show in the
    // picture.
    EXPECT_EQ(model.DeviceCount(), 0u);
    EXPECT_EQ(tree.Picture(), QStringList({"No devices to show"}));
    model.OnRecord(Network("Office", 1, -7), DeviceKind::Bss);
    EXPECT_EQ(tree.Picture(), QStringList({"Wi-Fi APs (Known) [1] *", "  Office #"}));

    model.Close();
    // Closing leaves a bare tree, unlike the loss of the last device, which brings the placeholder
    // back.
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_EQ(model.DeviceCount(), 0u);
    EXPECT_EQ(model.Groups().Size(), 0u);
}

// Branches carry one plus sign for each level and leaves carry none, so a leaf's depth has to be
// read from the branch line above it.
TEST(PaneModelTest, TheExportWritesTheTitleAnEmptyLineAndTheTreeWithDepthMarks)
{
    panetest::PaneSession session;
    FakeDeviceTree tree;
    DevicePaneModel model(tree);
    model.Open(session.Sources());
    model.OnRecord(Network("AP1", 1, -7), DeviceKind::Bss);
    EXPECT_EQ(model.ExportText(), "Devices\n\n+ Wi-Fi APs (Known) [1]\nAP1\n");
    // One record yields two transmitter leaves, and every branch above them shows 2. The new
    // branch is written before the Wi-Fi one although its record came later, so the export doesn't
    // follow arrival order.
    model.OnRecord(Device(7, panetest::kNetworkClassifier, 2), DeviceKind::Interferer);
    EXPECT_EQ(model.ExportText(), "Devices\n\n+ S [2]\n++ C [2]\n+++ N 7 [2]\nTransmitter 1\nTransmitter 2\n"
                                  "+ Wi-Fi APs (Known) [1]\nAP1\n");
}

// Sets an alarm threshold of 50 % and a warning threshold of 25 %, and offers summaries for two
// channels: 3, left at its defaults, and 4, with one in-network access point. Tests pick the
// channel to choose between the two cases.
class AlertLevelTest : public ::testing::Test {
protected:
    AlertLevelTest()
    {
        // Fixes the sensor type, which the settings ask of this source; another type can silence
        // alerts, as the security test shows.
        alerts.SetSensorTypeSource([] { return CAlertSettings::kSensorTypeWifi; });
        alerts.SetValue(AlertValue::DeviceAlertEnabled, 1);
        alerts.SetValue(AlertValue::InterfererDutyCycleHigh, 50);
        alerts.SetValue(AlertValue::InterfererDutyCycleLow, 25);
        trusted.inNetworkApCount = 1;
        // The map holds pointers to members of the fixture, so they stay valid for the whole test.
        summaries[3] = &untrusted;
        summaries[4] = &trusted;
    }

    // The duty cycle counts only with its flag set, so both are filled in; a test clears the flag
    // to make the value invalid.
    Interferer OnChannel(std::uint32_t channel, float dutyCycle)
    {
        Interferer record = testcommon::MakeInterferer(1, {channel});
        record.level16 = dutyCycle;
        record.hasLevel16 = 1;
        return record;
    }

    // Rates the record as an interferer and passes text through for the reason. Without summaries
    // the lookup stays empty, which is a different case from a lookup that returns null for a
    // channel it doesn't know.
    int Level(const Interferer& record, QString& text, bool withSummaries = true)
    {
        devicealerts::SummaryLookup lookup;
        if (withSummaries) {
            lookup = [this](std::uint32_t id) -> const ChannelSummary* {
                const auto found = summaries.find(id);
                return found != summaries.end() ? found->second : nullptr;
            };
        }
        return devicealerts::GetDeviceAlertLevel(record, DeviceKind::Interferer, alerts, lookup, text);
    }

    CAlertSettings alerts;
    ChannelSummary untrusted;
    ChannelSummary trusted;
    std::map<std::uint32_t, const ChannelSummary*> summaries;
};

// The same 60 % is rated on two channels: on 3 it gives level 0, on 4 it passes the 50 % threshold
// and gives level 2.
TEST_F(AlertLevelTest, PerChannelOnlyAChannelWithAnInNetworkAccessPointRatesTheDutyCycle)
{
    alerts.SetValue(AlertValue::DeviceAlertOnBssEnabled, 1);
    // A non-empty start value shows that a level of 0 leaves the caller's text alone.
    QString text = QStringLiteral("kept");
    EXPECT_EQ(Level(OnChannel(3, 60.0f), text), 0);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(Level(OnChannel(4, 60.0f), text), 2);
    EXPECT_EQ(text, "Interferer duty cycle at or above the alarm threshold of 50%");
    EXPECT_EQ(devicealerts::StateImage(2, 0), devicealerts::kDeviceAlertImage);
    // Without a valid duty cycle, or without the view's summaries, nothing rates.
    Interferer invalid = OnChannel(4, 60.0f);
    invalid.hasLevel16 = 0;
    EXPECT_EQ(Level(invalid, text), 0);
    EXPECT_EQ(Level(OnChannel(4, 60.0f), text, false), 0);
    Interferer noChannels = OnChannel(4, 60.0f);
    // A negative count has to be taken as no channels, even though the channel list itself still
    // holds channel 4.
    noChannels.channelCount = -1;
    EXPECT_EQ(Level(noChannels, text), 0);
}

// Nothing here turns the per-channel mode on, so the test relies on it being off by default. With
// no lookup that mode would rate every record 0.
TEST_F(AlertLevelTest, WithoutThePerChannelModeTheDutyCycleRatesAnywhereRoundedHalfUp)
{
    QString text;
    EXPECT_EQ(Level(OnChannel(3, 60.0f), text, false), 2);
    // 24.5 rounds to 25 and reaches the warning threshold; 24.4 below rounds to 24 and misses it.
    EXPECT_EQ(Level(OnChannel(3, 24.5f), text, false), 1);
    EXPECT_EQ(text, "Interferer duty cycle at or above the warning threshold of 25%");
    EXPECT_EQ(Level(OnChannel(3, 24.4f), text, false), 0);
    // A network never rates.
    const Bss network = testcommon::MakeBss("AP1");
    EXPECT_EQ(devicealerts::GetDeviceAlertLevel(network, DeviceKind::Bss, alerts, {}, text), 0);
    // The main switch silences even a duty cycle above the alarm threshold.
    alerts.SetValue(AlertValue::DeviceAlertEnabled, 0);
    EXPECT_EQ(Level(OnChannel(3, 60.0f), text, false), 0);
}

// A category has to be selected, the alerts enabled and the sensor type right; each condition is
// broken once while the others hold, apart from the first check, made before the alerts are
// enabled.
TEST_F(AlertLevelTest, SecurityAlertsMarkSelectedCategoriesWhileEnabled)
{
    // Starts from an empty selection, so categories selected by default can't affect the results.
    alerts.ClearSelectedCategories();
    alerts.AddSelectedCategory(-3);
    EXPECT_EQ(alerts.GetSecurityAlertLevel(-3), 0);
    alerts.SetValue(AlertValue::SecurityAlertEnabled, 1);
    EXPECT_EQ(alerts.GetSecurityAlertLevel(-3), 2);
    EXPECT_EQ(alerts.GetSecurityAlertLevel(-7), 0);
    // The selection and the switch stay as they were, so the new sensor type alone brings the
    // level back to 0.
    alerts.SetSensorTypeSource([] { return 2; });
    EXPECT_EQ(alerts.GetSecurityAlertLevel(-3), 0);
}

// The picture tells which kinds of alert are present, while the background follows the higher
// level. A device warning of 1 with a security level of 2 gives the picture for both and the alarm
// background.
TEST(LeafLookTest, StatePicturesBackgroundsAndTooltipsFollowBothLevels)
{
    struct Case {
        int device;
        int security;
        int image;
        std::optional<std::uint32_t> background;
    };
    const Case cases[] = {
        {0, 0, devicealerts::kNoStateImage, std::nullopt},
        {0, 2, devicealerts::kSecurityImage, devicealerts::kAlarmBackground},
        {1, 0, devicealerts::kDeviceAlertImage, devicealerts::kWarningBackground},
        {2, 0, devicealerts::kDeviceAlertImage, devicealerts::kAlarmBackground},
        {1, 2, devicealerts::kBothImage, devicealerts::kAlarmBackground},
    };
    for (const Case& c : cases) {
        // Puts both levels into one number for the failure message: device 1 with security 2 reads
        // 12.
        SCOPED_TRACE(c.device * 10 + c.security);
        EXPECT_EQ(devicealerts::StateImage(c.device, c.security), c.image);
        EXPECT_EQ(devicealerts::AlertBackground(c.device, c.security), c.background);
    }
    const QString security = QStringLiteral("Security alert: the device's category is selected for security alerts");
    // With no device text the security line stands alone, without a leading line break; with one,
    // the device text comes first.
    EXPECT_EQ(devicealerts::ToolTipText(QString(), 2), security);
    EXPECT_EQ(devicealerts::ToolTipText("High", 2), "High\n" + security);
    EXPECT_EQ(devicealerts::ToolTipText("High", 0), "High");
}

// Reduces a menu to its command numbers in order, separators included, so one comparison checks
// what is there and where.
std::vector<int> Commands(const std::vector<devicemenu::Entry>& entries)
{
    std::vector<int> commands;
    for (const devicemenu::Entry& entry : entries)
        commands.push_back(entry.command);
    return commands;
}

// Returns the first entry of the command, or null when the menu has none. The pointer leads into
// the vector passed in: for a menu built inside the same expression it must be used before that
// expression ends.
const devicemenu::Entry* EntryOf(const std::vector<devicemenu::Entry>& entries, int command)
{
    for (const devicemenu::Entry& entry : entries) {
        if (entry.command == command)
            return &entry;
    }
    return nullptr;
}

// An entry can be left out, greyed or checked, and the three are tested apart: each case copies an
// earlier input and changes a field or two, so a failure points to that field.
TEST(DeviceMenuTest, TheMenuFollowsTheDeviceAndWhereTheDataComesFrom)
{
    using namespace devicemenu;
    Input network{DeviceKind::Bss, -6, true, true};
    std::vector<Entry> menu = Build(network);
    EXPECT_EQ(Commands(menu), (std::vector<int>{kFindDevice, kClassifierSummary, kSeparator, kKnownCategory,
                                                 kInNetworkCategory, kUnknownCategory, kSeparator, kExportData}));
    EXPECT_TRUE(EntryOf(menu, kInNetworkCategory)->checked);
    EXPECT_FALSE(EntryOf(menu, kKnownCategory)->checked);
    EXPECT_TRUE(EntryOf(menu, kFindDevice)->enabled);
    Input other = network;
    // 12 is none of the three categories in the menu, so Unknown takes the check mark.
    other.category = 12;
    EXPECT_TRUE(EntryOf(Build(other), kUnknownCategory)->checked);

    // An interferer (or an ad-hoc network) has no categories nor the separator before them.
    const Input interferer{DeviceKind::Interferer, 3, true, false};
    menu = Build(interferer);
    EXPECT_EQ(Commands(menu), (std::vector<int>{kFindDevice, kClassifierSummary, kSeparator, kExportData}));
    EXPECT_FALSE(EntryOf(menu, kFindDevice)->enabled);  // not findable
    Input adHoc{DeviceKind::Bss, kAdHocCategory, true, false};
    // An unavailable finder removes the entry altogether, whereas a device that can't be found, as
    // above, keeps it greyed.
    adHoc.finderAvailable = false;
    EXPECT_EQ(Commands(Build(adHoc)), (std::vector<int>{kClassifierSummary, kSeparator, kExportData}));

    // An inactive device cannot be found.
    Input inactive = network;
    inactive.active = false;
    EXPECT_FALSE(EntryOf(Build(inactive), kFindDevice)->enabled);
    // Play-back: the finder is unavailable and the categories are greyed.
    Input playback = network;
    playback.playback = true;
    playback.finderAvailable = false;
    menu = Build(playback);
    EXPECT_EQ(EntryOf(menu, kFindDevice), nullptr);
    EXPECT_FALSE(EntryOf(menu, kKnownCategory)->enabled);
    // Greyed categories still show which one applies.
    EXPECT_TRUE(EntryOf(menu, kInNetworkCategory)->checked);
    // A remote sensor or a slave session leave the entry as the menu gives it.
    for (const bool remote : {true, false}) {
        // Starts from the inactive device, whose find entry was greyed above, so an enabled entry
        // can only come from the remote or slave flag. The two passes set one flag each.
        Input elsewhere = inactive;
        elsewhere.remoteSensor = remote;
        elsewhere.slaveSession = !remote;
        EXPECT_TRUE(EntryOf(Build(elsewhere), kFindDevice)->enabled);
    }
    EXPECT_EQ(CategoryOf(kKnownCategory), -7);
    EXPECT_EQ(CategoryOf(kInNetworkCategory), -6);
    EXPECT_EQ(CategoryOf(kUnknownCategory), -3);
    // A command that is no category maps to 0.
    EXPECT_EQ(CategoryOf(kExportData), 0);
}

}  // namespace
