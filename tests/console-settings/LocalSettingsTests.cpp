// The local settings store: defaults, clamps, full and partial loads, the crossed default
// views, the plot colours, a settings folder that cannot be made, play-back copies that must
// not replace the user's choices, and two consoles saving into one file.

#include "SettingsTestSupport.h"

#include "alerts/CAlertSettings.h"
#include "bbc/BBCChannelPlan.h"
#include "common/BbcManagerRig.h"
#include "ports/CNetworkFilterSettings.h"
#include "settings/BLocalSettings.h"
#include "settings/BSettingsContainerSNMP.h"
#include "settings/CChannelsViewSettings.h"
#include "settings/CDevicesViewSettings.h"
#include "support/AppPaths.h"
#include "support/ConsoleRegEntry.h"
#include "support/StringTable.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlNodeList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A band and channel group that keeps one plan name, as the real group keeps its choices.
class PlanGroup : public BSettingsContainer {
public:
    // Returns what ReadString returns. Without a ChannelSettings element in the file the plan
    // keeps its earlier text, which the load tests rely on when they expect "old plan".
    bool Read(const BXmlElement& root) override
    {
        ++reads;
        return root.GetChild("ChannelSettings").ReadString(plan, "Plan");
    }
    bool Write(BXmlDocument& document) override
    {
        document.BeginElement("ChannelSettings");
        document.WriteString(plan, "Plan");
        document.EndElement("ChannelSettings");
        return true;
    }

    QString plan;
    int reads = 0;
};

// A group that counts its reads and logs its end.
class CountingGroup : public BSettingsContainer {
public:
    // The ends list belongs to the caller and must outlive the group, since the destructor still
    // writes to it. Null means that nobody wants the log.
    CountingGroup(std::string name, std::vector<std::string>* ends) : m_name(std::move(name)), m_ends(ends) {}
    ~CountingGroup() override
    {
        if (m_ends != nullptr)
            m_ends->push_back(m_name);
    }
    bool Read(const BXmlElement&) override
    {
        ++reads;
        return true;
    }
    bool Write(BXmlDocument& document) override
    {
        // The element is empty and bears the group's name, so the order of groups in a saved file
        // can be read from the element names alone.
        document.WriteEmptyElement(m_name.c_str());
        return true;
    }

    int reads = 0;

private:
    std::string m_name;
    std::vector<std::string>* m_ends;
};

class LocalSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The registry's user root lives in the temporary folder.
        const QByteArray config = folder.filePath(QStringLiteral("config")).toUtf8();
        // Set before the store is made, so that the registry calls of a test find their values in
        // this test's folder and not in the real user's configuration.
        setenv("XDG_CONFIG_HOME", config.constData(), 1);
        store = std::make_unique<BLocalSettings>(settingsFolder().toStdU16String());
    }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    QString settingsFolder() const { return folder.filePath(QStringLiteral("LocalSettings")); }
    QString settingsFile() const { return settingsFolder() + QStringLiteral("/LocalSettings.xml"); }
    QString otherFile(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // Makes the parent folder if it is missing and wraps the body in the root element, so a case
    // needs to give only the children. A body with an unclosed tag makes a damaged file.
    void writeSettingsFile(const QString& path, const QByteArray& body)
    {
        QDir().mkpath(QFileInfo(path).path());
        WriteWholeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LocalSettings>\n" + body + "</LocalSettings>\n");
    }

    // The saved file's root, read by a document the caller keeps.
    BXmlElement savedRoot(BXmlDocument& document) { return document.LoadFromFile(settingsFile()); }

    // Dates the file back a day, so that a rewrite shows in its time; the time set.
    std::filesystem::file_time_type ageFile()
    {
        const std::filesystem::path path = settingsFile().toStdU16String();
        // A rewrite straight after a save could get the same time stamp on a coarse file system.
        // With the file a full day older, a rewrite moves the time by about 24 hours and cannot be
        // missed.
        const auto aged = std::filesystem::last_write_time(path) - std::chrono::hours(24);
        std::filesystem::last_write_time(path, aged);
        return aged;
    }

    std::filesystem::file_time_type fileTime() const
    {
        return std::filesystem::last_write_time(std::filesystem::path(settingsFile().toStdU16String()));
    }

    QTemporaryDir folder;
    RecordingNotifier notifier;
    std::unique_ptr<BLocalSettings> store;
};

// Every element a full save writes, in order, as path/under/the/root.
QStringList elementPaths(const BXmlElement& element, const QString& prefix = QString())
{
    QStringList paths;
    // A null name asks for the children whatever they are called. Each parent is listed before its
    // own children, so SensorSettings comes first, then SensorSettings/RFID, then
    // SensorSettings/RFID/IsDefaultViewSet. Comparing two such lists therefore compares structure
    // and order, but not the values.
    const BXmlNodeList children = element.GetChildren(nullptr);
    for (int i = 0; i < children.GetCount(); ++i) {
        const QString path = prefix + children.GetItem(i).GetName();
        paths << path;
        paths << elementPaths(children.GetItem(i), path + QLatin1Char('/'));
    }
    return paths;
}

TEST_F(LocalSettingsTest, FirstStartWithoutAFileGivesTheDefaultsAndTheFirstSaveWritesEveryElement)
{
    // There is no file yet, so the load reports false. The store still has to hold a full set of
    // defaults afterwards, which the checks below go through.
    EXPECT_FALSE(store->Load(QString(), true));
    EXPECT_EQ(store->GetSensorMode(), 0);
    EXPECT_TRUE(store->GetPromptAtStartup());
    EXPECT_EQ(store->GetCaptureFile(), QString());
    EXPECT_EQ(store->GetRemoteIP(), QString());
    EXPECT_EQ(store->GetDateFormats(), StringTable::Instance().Text(149));
    EXPECT_FALSE(store->GetDateFormats().isEmpty());
    EXPECT_EQ(store->GetDefaultView(), 0);
    EXPECT_EQ(store->GetKeepCurrentView(), 0);
    EXPECT_EQ(store->GetDefaultToUnknownAP(), 0);
    EXPECT_EQ(store->GetShowWhitePlot(), 0);
    EXPECT_FALSE(store->GetUseHdRtfft());
    EXPECT_EQ(store->GetControlPanelStatus(), 0);
    EXPECT_EQ(store->GetStopCriteria(), 0);
    EXPECT_EQ(store->GetStopParam(), 1);
    EXPECT_TRUE(store->GetFifoEnabled());
    EXPECT_EQ(store->GetFifoInterval(), 1);
    EXPECT_EQ(store->GetSnapshotBufferDir(), QString());
    EXPECT_FALSE(store->IsDefaultViewSet(BLocalSettings::kSensorTypeWifi));
    EXPECT_FALSE(store->IsDefaultViewSet(BLocalSettings::kSensorTypeRfid));

    ASSERT_TRUE(store->Save());
    EXPECT_EQ(RunXmllint({QStringLiteral("--noout"), settingsFile()}), 0);
    BXmlDocument document;
    const BXmlElement root = savedRoot(document);
    ASSERT_TRUE(root.IsNamed("LocalSettings"));
    const QStringList expected = {
        "GlobalSensorSettings", "GlobalSensorSettings/SensorMode", "GlobalSensorSettings/PromptAtStartup",
        "GlobalSensorSettings/CaptureFile", "GlobalSensorSettings/RemoteIP", "DateFormats", "DateFormats/List",
        "SensorSettings", "SensorSettings/RFID", "SensorSettings/RFID/IsDefaultViewSet",
        "SensorSettings/RFID/DefaultSpectrumView", "SensorSettings/RFID/DefaultSpectrumView2", "SensorSettings/WIFI",
        "SensorSettings/WIFI/IsDefaultViewSet", "SensorSettings/WIFI/DefaultSpectrumView",
        "SensorSettings/WIFI/DefaultSpectrumView2", "DefaultView", "KeepCurrentView", "DefaultToUnknownAP",
        "ShowWhitePlot", "UseHdRtfft", "ControlPanelStatus", "StopCriteria", "StopParam", "FifoEnabled",
        "FifoInterval", "SnapshotBufferDir"};
    // The whole list is compared, so a new, missing or moved element fails the test. No groups are
    // registered here, and the list ends with the last single value.
    EXPECT_EQ(elementPaths(root), expected);
    QString text;
    EXPECT_TRUE(root.GetChild("GlobalSensorSettings").ReadString(text, "PromptAtStartup"));
    EXPECT_EQ(text, QStringLiteral("true"));
    EXPECT_TRUE(root.GetChild("SensorSettings").GetChild("WIFI").ReadString(text, "IsDefaultViewSet"));
    EXPECT_EQ(text, QStringLiteral("0"));
    // Neither the missing file nor the first save is worth a message to the user: a first start is
    // no failure.
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(LocalSettingsTest, OutOfRangeValuesAreClamped)
{
    struct Case {
        const char* element;
        const char* text;
        // A pointer to the getter lets one loop check different settings; the loop calls it on the
        // store with the ->* form's equivalent, (*store).*c.get.
        std::int32_t (BLocalSettings::*get)() const;
        std::int32_t expected;
    };
    // Two kinds of limit are covered. FifoInterval goes to the nearest bound of 1 to 60, so 75
    // becomes 60 and 0 becomes 1. StopCriteria falls back to 0 from either side, so 5 becomes 0
    // and not 2. StopParam has a lower bound of 1, and 90 passes unchanged.
    const Case cases[] = {
        {"FifoInterval", "0", &BLocalSettings::GetFifoInterval, 1},
        {"FifoInterval", "75", &BLocalSettings::GetFifoInterval, 60},
        {"FifoInterval", "60", &BLocalSettings::GetFifoInterval, 60},
        {"StopCriteria", "5", &BLocalSettings::GetStopCriteria, 0},
        {"StopCriteria", "-1", &BLocalSettings::GetStopCriteria, 0},
        {"StopCriteria", "2", &BLocalSettings::GetStopCriteria, 2},
        {"StopParam", "-3", &BLocalSettings::GetStopParam, 1},
        {"StopParam", "90", &BLocalSettings::GetStopParam, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.text);
        // Each case replaces the file with one that holds a single element, so a value from the
        // case before cannot stand in for the one under test.
        writeSettingsFile(settingsFile(), QByteArray("<") + c.element + ">" + c.text + "</" + c.element + ">\n");
        ASSERT_TRUE(store->Load(QString(), true));
        EXPECT_EQ(((*store).*c.get)(), c.expected);
    }
}

TEST_F(LocalSettingsTest, FullAndPartialLoadsTakeTheirOwnShareOfTheFile)
{
    auto plans = std::make_unique<PlanGroup>();
    // The store takes ownership of the group in the next call. The reference stays valid because
    // the object itself does not move, only the unique_ptr to it.
    PlanGroup& planGroup = *plans;
    store->SetBandChannelSettings(std::move(plans));
    auto devices = std::make_unique<CountingGroup>("Devices", nullptr);
    CountingGroup& devicesGroup = *devices;
    store->SetDevicesViewSettings(std::move(devices));

    const QByteArray everything =
        "<GlobalSensorSettings><SensorMode>2</SensorMode><PromptAtStartup>false</PromptAtStartup>"
        "<CaptureFile>/data/rec.qrd</CaptureFile><RemoteIP>10.1.2.3</RemoteIP></GlobalSensorSettings>\n"
        "<DateFormats><List>%c</List></DateFormats>\n"
        "<SensorSettings><WIFI><IsDefaultViewSet>1</IsDefaultViewSet><DefaultSpectrumView>v1</DefaultSpectrumView>"
        "</WIFI></SensorSettings>\n"
        "<DefaultView>3</DefaultView><KeepCurrentView>1</KeepCurrentView><DefaultToUnknownAP>1</DefaultToUnknownAP>"
        "<ShowWhitePlot>1</ShowWhitePlot><UseHdRtfft>true</UseHdRtfft><ControlPanelStatus>2</ControlPanelStatus>"
        "<StopCriteria>1</StopCriteria><StopParam>30</StopParam><FifoEnabled>false</FifoEnabled>"
        "<FifoInterval>9</FifoInterval><SnapshotBufferDir>/snap</SnapshotBufferDir>\n"
        "<ChannelSettings><Plan>file plan</Plan></ChannelSettings>\n";
    // Holds one value only, to show what a load does with settings that the file does not mention.
    const QByteArray onlyHd = "<UseHdRtfft>true</UseHdRtfft>\n";

    struct Values {
        std::int32_t sensorMode;
        QString remoteIP;
        bool useHdRtfft;
        bool prompt;
        QString captureFile;
        QString dateFormats;
        std::int32_t defaultView;
        std::int32_t stopParam;
        bool fifoEnabled;
        QString snapshotDir;
        QString rfidView;
        QString plan;
        int deviceReads;
    };
    struct Case {
        const char* what;
        const QByteArray* body;
        bool full;
        Values expected;
    };
    // The state before each load: every value set away from its default.
    const Values before{1, "192.168.0.1", false, true, "/old.qrd", "%x", 5, 7, true, "/before", "old view", "old plan", 0};
    // A partial load takes the sensor mode, the address, UseHdRtfft and the band and channel
    // group, and nothing else. If the file lacks mode or address they go to 0 and empty and do not
    // keep 1 and 192.168.0.1. A full load also returns the other single values to their defaults,
    // except the snapshot folder and the default view, which stay when the file has none.
    const Case cases[] = {
        {"full", &everything, true,
         {2, "10.1.2.3", true, false, "/data/rec.qrd", "%c", 3, 30, false, "/snap", "v1", "file plan", 1}},
        {"partial", &everything, false,
         {2, "10.1.2.3", true, true, "/old.qrd", "%x", 5, 7, true, "/before", "old view", "file plan", 0}},
        {"partial without the sensor values", &onlyHd, false,
         {0, "", true, true, "/old.qrd", "%x", 5, 7, true, "/before", "old view", "old plan", 0}},
        {"full without anything", &onlyHd, true,
         {0, "", true, true, "", StringTable::Instance().Text(149), 0, 1, true, "/before", "old view", "old plan", 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same store serves all cases, so everything a load could touch is set again first;
        // otherwise a value left by the full load would hide what the partial one did.
        store->SetSensorMode(before.sensorMode);
        store->SetRemoteIP(before.remoteIP);
        store->SetUseHdRtfft(before.useHdRtfft);
        store->SetPromptAtStartup(before.prompt);
        store->SetCaptureFile(before.captureFile);
        store->SetDateFormats(before.dateFormats);
        store->SetDefaultView(before.defaultView);
        store->SetStopParam(before.stopParam);
        store->SetFifoEnabled(before.fifoEnabled);
        store->SetSnapshotBufferDir(before.snapshotDir);
        // The view for RFID is kept in the record named WIFI, which is why the file's WIFI element
        // with v1 is what a full load brings back through this type.
        store->SetDefaultSpectrumView(before.rfidView, 0, BLocalSettings::kSensorTypeRfid);
        // A load has to clear this flag in each case, full or partial, as the last check in the
        // loop expects.
        store->SetRestartRequired(true);
        planGroup.plan = before.plan;
        // The counter starts from 0 for each case, so 1 after a load means that the group was read
        // in it. Only full loads read the devices group.
        devicesGroup.reads = 0;

        writeSettingsFile(settingsFile(), *c.body);
        ASSERT_TRUE(store->Load(QString(), c.full));
        const Values& e = c.expected;
        EXPECT_EQ(store->GetSensorMode(), e.sensorMode);
        EXPECT_EQ(store->GetRemoteIP(), e.remoteIP);
        EXPECT_EQ(store->GetUseHdRtfft(), e.useHdRtfft);
        EXPECT_EQ(store->GetPromptAtStartup(), e.prompt);
        EXPECT_EQ(store->GetCaptureFile(), e.captureFile);
        EXPECT_EQ(store->GetDateFormats(), e.dateFormats);
        EXPECT_EQ(store->GetDefaultView(), e.defaultView);
        EXPECT_EQ(store->GetStopParam(), e.stopParam);
        EXPECT_EQ(store->GetFifoEnabled(), e.fifoEnabled);
        EXPECT_EQ(store->GetSnapshotBufferDir(), e.snapshotDir);
        EXPECT_EQ(store->GetDefaultSpectrumView(0, BLocalSettings::kSensorTypeRfid), e.rfidView);
        EXPECT_EQ(planGroup.plan, e.plan);
        EXPECT_EQ(devicesGroup.reads, e.deviceReads);
        EXPECT_FALSE(store->GetRestartRequired());
    }
}

TEST_F(LocalSettingsTest, DefaultViewsOfEachSensorTypeAreStoredUnderTheOtherTypesName)
{
    BLocalSettings::CSensorSettings& record =
        store->SetDefaultSpectrumView(QStringLiteral("Wi-Fi view"), 0, BLocalSettings::kSensorTypeWifi);
    // The record returned for the Wi-Fi type bears the RFID name. The names are crossed on purpose
    // in the file format this test fixes: whoever straightens them would make existing files load
    // their views for the wrong sensor type.
    EXPECT_EQ(record.GetName(), BLocalSettings::kSensorTypeRfid);
    // Index 1 is the second view of a type and is saved as DefaultSpectrumView2. This one is set
    // for RFID and so has to turn up below the WIFI element.
    store->SetDefaultSpectrumView(QStringLiteral("RFID second"), 1, BLocalSettings::kSensorTypeRfid);
    EXPECT_TRUE(store->IsDefaultViewSet(BLocalSettings::kSensorTypeWifi));
    ASSERT_TRUE(store->Save());

    BXmlDocument document;
    const BXmlElement sensors = savedRoot(document).GetChild("SensorSettings");
    QString text;
    // The Wi-Fi view is looked for under RFID, the crossed name. Its set flag is written as the
    // digit 1, not as the word true that PromptAtStartup uses.
    EXPECT_TRUE(sensors.GetChild("RFID").ReadString(text, "DefaultSpectrumView"));
    EXPECT_EQ(text, QStringLiteral("Wi-Fi view"));
    EXPECT_TRUE(sensors.GetChild("RFID").ReadString(text, "IsDefaultViewSet"));
    EXPECT_EQ(text, QStringLiteral("1"));
    EXPECT_TRUE(sensors.GetChild("WIFI").ReadString(text, "DefaultSpectrumView2"));
    EXPECT_EQ(text, QStringLiteral("RFID second"));

    // A second store on the same folder has only the file to go by, so the checks below prove that
    // reading crosses the names back in the same way as writing crossed them.
    BLocalSettings reloaded(settingsFolder().toStdU16String());
    ASSERT_TRUE(reloaded.Load(QString(), true));
    EXPECT_EQ(reloaded.GetDefaultSpectrumView(0, BLocalSettings::kSensorTypeWifi), QStringLiteral("Wi-Fi view"));
    // Only the first Wi-Fi view was set. An empty second one shows that the RFID view at index 1
    // did not leak into the Wi-Fi record.
    EXPECT_EQ(reloaded.GetDefaultSpectrumView(1, BLocalSettings::kSensorTypeWifi), QString());
    EXPECT_EQ(reloaded.GetDefaultSpectrumView(1, BLocalSettings::kSensorTypeRfid), QStringLiteral("RFID second"));
    EXPECT_TRUE(reloaded.IsDefaultViewSet(BLocalSettings::kSensorTypeRfid));
}

TEST_F(LocalSettingsTest, WhitePlotsInvertTheColourComponents)
{
    constexpr std::uint32_t black = 0xFF000000, white = 0xFFFFFFFF, red = 0xFFFF0000, cyan = 0xFF00FFFF;
    // With white plots off, the default, colours pass through unchanged.
    EXPECT_EQ(store->MapPlotColor(red), red);
    store->SetShowWhitePlot(1);
    EXPECT_EQ(store->MapPlotColor(black), white);
    EXPECT_EQ(store->MapPlotColor(red), cyan);
    // Each component becomes 0xFF minus itself while the alpha byte stays: 0x10 gives 0xEF, 0x20
    // gives 0xDF, 0x30 gives 0xCF, and 0x80 in front is kept. The colours above all have alpha
    // 0xFF and would not show an alpha that was inverted as well or forced to full.
    EXPECT_EQ(store->MapPlotColor(0x80102030), 0x80EFDFCFu);
}

TEST_F(LocalSettingsTest, RemoteSensorIsAllowedOnlyByANonZeroRegistryValue)
{
    // A missing value counts as no, just like the stored 0 that follows.
    EXPECT_FALSE(store->IsRemoteSensorAllowed());
    ASSERT_TRUE(BConsoleRegEntry_CU().SetDWord(regvalue::kAllowRemoteSensor, 0));
    EXPECT_FALSE(store->IsRemoteSensorAllowed());
    ASSERT_TRUE(BConsoleRegEntry_CU().SetDWord(regvalue::kAllowRemoteSensor, 1));
    EXPECT_TRUE(store->IsRemoteSensorAllowed());
    // Mode 2 counts as a remote sensor here, where the registry value set above allows one.
    store->SetSensorMode(2);
    EXPECT_TRUE(store->IsRemoteSensor());
}

TEST_F(LocalSettingsTest, ASaveThatFailsSaysWhereWhyAndThatTheFileStays)
{
    // A folder in the settings file's place: the write beside it cannot replace it.
    ASSERT_TRUE(QDir().mkpath(settingsFolder() + QStringLiteral("/LocalSettings.xml")));
    // Gives the store a change of its own, since a store that has nothing to save would not need
    // to touch the file.
    store->SetShowWhitePlot(1);
    EXPECT_FALSE(store->Save());
    ASSERT_EQ(notifier.messages.size(), 1u);
    // The message has four parts to check: the path, the system's reason, the opening text and the
    // statement about the file. They are looked for separately, so their order is fixed only for
    // the opening.
    const QString& text = notifier.messages[0].first;
    EXPECT_TRUE(text.contains(settingsFolder() + QStringLiteral("/LocalSettings.xml"))) << text.toStdString();
    // The reason is compared with the system's own text for EISDIR and not with a fixed sentence,
    // since that text depends on the platform and the locale.
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(EISDIR)))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(StringTable::Instance().Text(3109))) << text.toStdString();
    EXPECT_TRUE(text.contains(StringTable::Instance().Text(3182))) << text.toStdString();
    EXPECT_EQ(notifier.messages[0].second, BMessageNotifier::Icon::Exclamation);

    // Going idle and then the exit save the same settings again: the same failure is told once.
    EXPECT_FALSE(store->SaveTellingNewFailuresOnly());
    EXPECT_FALSE(store->SaveTellingNewFailuresOnly());
    // Still the single message from the failed Save: neither quiet save added one, though both
    // returned false.
    EXPECT_EQ(notifier.messages.size(), 1u);
    // A new change that cannot be saved either is told again, as is every save the user asks for;
    // a save that succeeds ends it.
    store->SetShowWhitePlot(0);
    // Setting the value back to 0 makes the unsaved settings differ from those of the last
    // reported failure, so even the quiet save speaks up again and the count goes from 1 to 2.
    EXPECT_FALSE(store->SaveTellingNewFailuresOnly());
    EXPECT_EQ(notifier.messages.size(), 2u);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(notifier.messages.size(), 3u);
    // With the folder out of the way the target path is free, and the next save can put its file
    // there.
    ASSERT_TRUE(QDir(settingsFolder() + QStringLiteral("/LocalSettings.xml")).removeRecursively());
    store->SetShowWhitePlot(1);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(notifier.messages.size(), 3u);
}

TEST_F(LocalSettingsTest, AFileWhereTheFolderShouldBeIsReportedAndNothingIsSaved)
{
    // A plain file takes the name of the settings folder, so the folder can be neither made nor
    // used.
    WriteWholeFile(settingsFolder(), "not a folder");
    EXPECT_FALSE(store->Save());
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].first, StringTable::Instance().Text(346));
    EXPECT_FALSE(notifier.messages[0].first.isEmpty());
    EXPECT_EQ(notifier.messages[0].second, BMessageNotifier::Icon::Exclamation);
    // The failed save must not have removed or overwritten what stands in its way.
    EXPECT_EQ(ReadWholeFile(settingsFolder()), QByteArray("not a folder"));
    // Loading from the same place fails as well, and the store falls back to its defaults, of
    // which the interval 1 stands as a sample.
    EXPECT_FALSE(store->Load(QString(), true));
    EXPECT_EQ(store->GetFifoInterval(), 1);
}

TEST_F(LocalSettingsTest, ADamagedFileIsKeptBesideItselfAndWhatWasReadWholeIsUsed)
{
    auto plans = std::make_unique<PlanGroup>();
    PlanGroup& planGroup = *plans;
    store->SetBandChannelSettings(std::move(plans));
    // The capture file's name is split into two literals after its last escape. In C++ a hex
    // escape takes as many hex digits as follow, so the letter c would otherwise be read as part
    // of it. The two bytes are the UTF-8 form of the accented letter that the cases expect.
    const QByteArray whole =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LocalSettings>\n"
        "<GlobalSensorSettings><CaptureFile>/data/r\xc3\xa9" "c.qrd</CaptureFile></GlobalSensorSettings>\n"
        "<ChannelSettings><Plan>file plan</Plan></ChannelSettings>\n"
        "<StopParam>30</StopParam>\n<FifoInterval>9</FifoInterval>\n</LocalSettings>\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        bool someKept;
        QString captureFile;
        QString plan;
        std::int32_t stopParam;
    };
    // What counts is whether an element was closed before the damage. The first case ends after
    // the 3 of 30: a StopParam of 3 would be wrong, so the default 1 is expected. The second ends
    // inside ChannelSettings, so the plan stays empty. In the third, StopParam is closed before
    // the broken tag and its 30 is used. The length given for the binary case is needed because
    // its first byte is zero and would end a C string at once.
    const Case cases[] = {
        {"cut inside a value", whole.left(whole.indexOf("30") + 1), true, "/data/r\u00e9c.qrd", "file plan", 1},
        {"cut inside a group", whole.left(whole.indexOf("file")), true, "/data/r\u00e9c.qrd", "", 1},
        {"a broken tag", whole.left(whole.indexOf("<FifoInterval>")) + "<broken>\n</LocalSettings>\n", true,
         "/data/r\u00e9c.qrd", "file plan", 30},
        {"binary", QByteArray("\x00\x8f\xff\x01PK\x03\x04\x00\x00", 11), false, "", "", 1},
        {"empty", QByteArray(), false, "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file, and above all the damaged copy of the case before, so that exactly one
        // copy can be expected below.
        QDir(settingsFolder()).removeRecursively();
        QDir().mkpath(settingsFolder());
        WriteWholeFile(settingsFile(), c.bytes);
        notifier.messages.clear();
        // The group keeps its plan when it finds nothing to read, so a plan left from the case
        // before would look as if it came from the damaged file.
        planGroup.plan.clear();

        // False means that nothing could be used. A damaged file with some whole elements still
        // counts as loaded.
        EXPECT_EQ(store->Load(QString(), true), c.someKept);
        EXPECT_EQ(store->GetCaptureFile(), c.captureFile);
        EXPECT_EQ(planGroup.plan, c.plan);
        EXPECT_EQ(store->GetStopParam(), c.stopParam);
        // No case has a closed FifoInterval element: it is cut off or replaced each time. The
        // file's 9 must therefore never appear.
        EXPECT_EQ(store->GetFifoInterval(), 1);

        const QStringList copies = FilesIn(settingsFolder()).filter(QStringLiteral(".damaged-"));
        ASSERT_EQ(copies.size(), 1);
        const QString copy = settingsFolder() + QLatin1Char('/') + copies[0];
        // The copy has to be byte for byte what was found, so that the user's settings could still
        // be recovered from it by hand.
        EXPECT_EQ(ReadWholeFile(copy), c.bytes);
        ASSERT_EQ(notifier.messages.size(), 1u);
        const QString& message = notifier.messages[0].first;
        EXPECT_EQ(notifier.messages[0].second, BMessageNotifier::Icon::Exclamation);
        // The user is told the full path of the copy, and that default settings stand in for what
        // was lost.
        EXPECT_TRUE(message.contains(copy)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("default settings"), Qt::CaseInsensitive)) << message.toStdString();

        // The next save writes a good file and leaves the copy alone.
        ASSERT_TRUE(store->Save());
        EXPECT_EQ(RunXmllint({QStringLiteral("--noout"), settingsFile()}), 0);
        // The copy is not touched by the save that makes a good file in the old place.
        EXPECT_EQ(ReadWholeFile(copy), c.bytes);
    }
}

TEST_F(LocalSettingsTest, ADamagedRecordingCopyIsReportedButNotCopied)
{
    const QString recorded = otherFile("recorded.xml");
    // SensorMode is closed but its group is not, so the 3 is not taken and the mode stays 0.
    WriteWholeFile(recorded, "<LocalSettings><GlobalSensorSettings><SensorMode>3</SensorMode>");
    EXPECT_FALSE(store->Load(recorded, false));
    EXPECT_EQ(store->GetSensorMode(), 0);
    ASSERT_EQ(notifier.messages.size(), 1u);
    // A recording's settings are not the user's own file, so the damage is reported but no copy is
    // made, and the message must not speak of one.
    EXPECT_FALSE(notifier.messages[0].first.contains(QStringLiteral("kept as")));
    EXPECT_EQ(FilesIn(folder.path()).filter(QStringLiteral(".damaged-")).size(), 0);
}

TEST_F(LocalSettingsTest, APlayBackCopyNeverReplacesTheUsersChoicesInTheirFile)
{
    auto plans = std::make_unique<PlanGroup>();
    PlanGroup& planGroup = *plans;
    store->SetBandChannelSettings(std::move(plans));
    writeSettingsFile(settingsFile(),
                      "<GlobalSensorSettings><SensorMode>1</SensorMode><RemoteIP>10.0.0.5</RemoteIP>"
                      "</GlobalSensorSettings><UseHdRtfft>true</UseHdRtfft><FifoInterval>4</FifoInterval>"
                      "<ChannelSettings><Plan>user plan</Plan></ChannelSettings>\n");
    writeSettingsFile(otherFile("recording.xml"),
                      "<GlobalSensorSettings><SensorMode>2</SensorMode><RemoteIP>192.168.7.7</RemoteIP>"
                      "</GlobalSensorSettings><UseHdRtfft>false</UseHdRtfft>"
                      "<ChannelSettings><Plan>recorded plan</Plan></ChannelSettings>\n");
    // This recording has no UseHdRtfft, and its address differs from both the user's and the first
    // recording's. Whatever reaches the saved file can therefore be traced to its source.
    writeSettingsFile(otherFile("second.xml"),
                      "<GlobalSensorSettings><SensorMode>2</SensorMode><RemoteIP>172.16.0.1</RemoteIP>"
                      "</GlobalSensorSettings><ChannelSettings><Plan>second plan</Plan></ChannelSettings>\n");
    // The user's choices are loaded first. They are what the saves below must write, whatever the
    // recordings put into the store afterwards.
    ASSERT_TRUE(store->Load(QString(), true));

    // The play-back runs on the recording's values.
    ASSERT_TRUE(store->Load(otherFile("recording.xml"), false));
    EXPECT_EQ(store->GetSensorMode(), 2);
    EXPECT_EQ(store->GetRemoteIP(), QStringLiteral("192.168.7.7"));
    EXPECT_EQ(planGroup.plan, QStringLiteral("recorded plan"));
    // A second recording does not make the first one's values the user's.
    ASSERT_TRUE(store->Load(otherFile("second.xml"), false));

    struct Expected {
        const char* sensorMode;
        const char* remoteIP;
        const char* useHdRtfft;
        const char* plan;
    };
    // Saves and reads the result back from the file, not from the store, which during play-back
    // holds the recording's values. FifoInterval is not part of the cases, since a partial load
    // leaves it alone: it has to be the user's 4 each time.
    const auto expectSaved = [&](const Expected& e) {
        ASSERT_TRUE(store->Save());
        BXmlDocument document;
        const BXmlElement root = savedRoot(document);
        QString text;
        EXPECT_TRUE(root.GetChild("GlobalSensorSettings").ReadString(text, "SensorMode"));
        EXPECT_EQ(text, QString::fromLatin1(e.sensorMode));
        EXPECT_TRUE(root.GetChild("GlobalSensorSettings").ReadString(text, "RemoteIP"));
        EXPECT_EQ(text, QString::fromLatin1(e.remoteIP));
        EXPECT_TRUE(root.ReadString(text, "UseHdRtfft"));
        EXPECT_EQ(text, QString::fromLatin1(e.useHdRtfft));
        EXPECT_TRUE(root.GetChild("ChannelSettings").ReadString(text, "Plan"));
        EXPECT_EQ(text, QString::fromLatin1(e.plan));
        EXPECT_TRUE(root.ReadString(text, "FifoInterval"));
        EXPECT_EQ(text, QStringLiteral("4"));
    };
    {
        SCOPED_TRACE("during play-back");
        expectSaved({"1", "10.0.0.5", "true", "user plan"});
    }
    {
        SCOPED_TRACE("the user changes the address during play-back");
        // A value set by hand during play-back is the user's choice, not the recording's. It alone
        // joins the saved settings, while mode and plan stay the user's earlier ones.
        store->SetRemoteIP(QStringLiteral("10.0.0.9"));
        expectSaved({"1", "10.0.0.9", "true", "user plan"});
    }
    {
        SCOPED_TRACE("after the default file is loaded again");
        // An empty path means the store's own file. Loading it ends the play-back: the address is
        // the one saved a moment ago and the plan is the user's again.
        ASSERT_TRUE(store->Load(QString(), false));
        EXPECT_EQ(store->GetRemoteIP(), QStringLiteral("10.0.0.9"));
        EXPECT_EQ(planGroup.plan, QStringLiteral("user plan"));
        // From here on changes are ordinary ones. Both a single value and an edit made directly in
        // the group, without a call to the store, have to reach the file.
        store->SetSensorMode(0);
        planGroup.plan = QStringLiteral("edited plan");
        expectSaved({"0", "10.0.0.9", "true", "edited plan"});
    }
}

TEST_F(LocalSettingsTest, TheSingleStoreKeepsItsFileInTheDataFolderGivenAtStartUp)
{
    const QString data = folder.filePath(QStringLiteral("data"));
    // The paths are given before the first GetInstance, which makes the store and settles its
    // folder.
    BLocalSettings::UsePaths(AppPaths::ForFolders(folder.path().toStdU16String(), data.toStdU16String()));
    BLocalSettings& single = BLocalSettings::GetInstance();
    EXPECT_EQ(&BLocalSettings::GetInstance(), &single);
    EXPECT_EQ(single.GetSettingsFilePath(), data + QStringLiteral("/LocalSettings/LocalSettings.xml"));
    EXPECT_TRUE(single.Save());
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/LocalSettings/LocalSettings.xml")));
    // The single store outlives a test unless it is released, and this folder is deleted with the
    // fixture.
    BLocalSettings::ReleaseInstance();
}

// Test programs make and release the single store case after case: a released store's folder
// must not carry over to the next one, which would otherwise load and save an earlier case's file.
TEST_F(LocalSettingsTest, ReleasingTheSingleStoreForgetsItsFolder)
{
    const std::filesystem::path program = folder.path().toStdU16String();
    const std::filesystem::path first = folder.filePath(QStringLiteral("first")).toStdU16String();
    BLocalSettings::UsePaths(AppPaths::ForFolders(program, first));
    // Only asks for the folder. Nothing is saved, so the last check of this test can expect that
    // the folder was never made.
    EXPECT_EQ(BLocalSettings::GetInstance().GetSettingsFolder(), first / "LocalSettings");
    BLocalSettings::ReleaseInstance();

    // Made without paths: not in the released store's folder (nothing is loaded or saved here).
    EXPECT_NE(BLocalSettings::GetInstance().GetSettingsFolder(), first / "LocalSettings");
    // This store was made without paths and has to go as well, or the next GetInstance would hand
    // it out again in place of one made for the second folder.
    BLocalSettings::ReleaseInstance();

    const std::filesystem::path second = folder.filePath(QStringLiteral("second")).toStdU16String();
    BLocalSettings::UsePaths(AppPaths::ForFolders(program, second));
    EXPECT_EQ(BLocalSettings::GetInstance().GetSettingsFolder(), second / "LocalSettings");
    BLocalSettings::ReleaseInstance();
    // The later stores must not have gone back to the first folder and created it.
    EXPECT_FALSE(std::filesystem::exists(first / "LocalSettings"));
}

TEST_F(LocalSettingsTest, AStoreMadeForOtherPathsMovesToTheConsolesPathsBeforeItLoads)
{
    // Made before start-up knew its paths, as the program's own folder's store, and changed.
    const QString early = folder.filePath(QStringLiteral("early"));
    BLocalSettings::UsePaths(AppPaths::ForFolders(folder.path().toStdU16String(), early.toStdU16String()));
    BLocalSettings& made = BLocalSettings::GetInstance();
    // Differs from the default true, so that the load further down shows whether it really starts
    // afresh.
    made.SetFifoEnabled(false);

    const QString data = folder.filePath(QStringLiteral("data"));
    BLocalSettings& store =
        BLocalSettings::InstanceFor(AppPaths::ForFolders(folder.path().toStdU16String(), data.toStdU16String()));
    // The address is compared, not the contents: InstanceFor has to move the existing store
    // instead of making a new one, or references such as this one would dangle.
    EXPECT_EQ(&store, &made);  // kept: whatever holds it goes on working
    EXPECT_EQ(store.GetSettingsFilePath(), data + QStringLiteral("/LocalSettings/LocalSettings.xml"));
    // The new folder has no file, so the load returns false, which is no failure here. Being a
    // full load it resets the interval flag set above to its default.
    store.Load(QString(), true);
    EXPECT_TRUE(store.GetFifoEnabled());
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/LocalSettings/LocalSettings.xml")));
    // Nothing may have been written to the early folder, neither when the store moved nor by the
    // save.
    EXPECT_FALSE(QFileInfo::exists(early + QStringLiteral("/LocalSettings/LocalSettings.xml")));
    BLocalSettings::ReleaseInstance();
}

TEST_F(LocalSettingsTest, TheStoreOwnsItsGroupsAndEndsThemInOrder)
{
    // Declared outside the block so that it is still there when the store ends and its groups
    // write their names into it.
    std::vector<std::string> ends;
    {
        BLocalSettings owner(settingsFolder().toStdU16String());
        owner.SetBandChannelSettings(std::make_unique<CountingGroup>("BandChannel", &ends));
        owner.SetSnmpSettings(std::make_unique<CountingGroup>("Snmp", &ends));
        owner.SetNetworkFilterSettings(std::make_unique<CountingGroup>("NetworkFilter", &ends));
        owner.SetAlertSettings(std::make_unique<CountingGroup>("Alerts", &ends));
        owner.SetChannelsViewSettings(std::make_unique<CountingGroup>("ChannelsView", &ends));
        // Setting a group a second time destroys the first one at once, and the log holds its name
        // before the store ends. It is cleared afterwards so that only the store's own end is left
        // to check.
        owner.SetDevicesViewSettings(std::make_unique<CountingGroup>("Replaced", &ends));
        owner.SetDevicesViewSettings(std::make_unique<CountingGroup>("DevicesView", &ends));
        ASSERT_EQ(ends, std::vector<std::string>{"Replaced"});
        ends.clear();

        ASSERT_TRUE(owner.Save());
        BXmlDocument document;
        const BXmlElement root = savedRoot(document);
        const QStringList paths = elementPaths(root);
        // Groups are written after the last single value, so whatever follows SnapshotBufferDir is
        // the groups in their order. The groups are empty elements and add no paths below
        // themselves.
        const QStringList groups = paths.mid(paths.indexOf(QStringLiteral("SnapshotBufferDir")) + 1);
        EXPECT_EQ(groups, (QStringList{"BandChannel", "DevicesView", "ChannelsView", "Alerts", "NetworkFilter", "Snmp"}));
    }
    // The order of ending is not the order of writing: BandChannel is written first but ends last,
    // and the other five end in the order in which they are written.
    EXPECT_EQ(ends, (std::vector<std::string>{"DevicesView", "ChannelsView", "Alerts", "NetworkFilter", "Snmp",
                                              "BandChannel"}));
}

// Two consoles on one installation: each has its own store, with its band and channel group, on
// the same folder; the file starts as a save left it.
class TwoConsolesTest : public LocalSettingsTest {
protected:
    // One console as the tests need it: a store and a direct pointer to its group. The store owns
    // the group, so the pointer is good as long as the console is.
    struct Console {
        explicit Console(const QString& folder) : store(folder.toStdU16String())
        {
            auto group = std::make_unique<PlanGroup>();
            plans = group.get();
            store.SetBandChannelSettings(std::move(group));
        }
        BLocalSettings store;
        PlanGroup* plans = nullptr;
    };

    void SetUp() override
    {
        LocalSettingsTest::SetUp();
        startConsoles();
    }

    // A file as a console saved it, and consoles a and b started on it.
    void startConsoles()
    {
        // Starts from an empty folder, so a case in a loop does not inherit files or damaged
        // copies from the one before.
        QDir(settingsFolder()).removeRecursively();
        Console seed(settingsFolder());
        // Finds no file and is not checked for that reason. It gives the seed its defaults, and
        // the save below then writes every element.
        seed.store.Load(QString(), true);
        seed.plans->plan = QStringLiteral("user plan");
        ASSERT_TRUE(seed.store.Save());
        a = std::make_unique<Console>(settingsFolder());
        b = std::make_unique<Console>(settingsFolder());
        // Both consoles load the same file before either changes anything. Each one's later
        // changes are measured against this common start.
        ASSERT_TRUE(start(*a));
        ASSERT_TRUE(start(*b));
    }

    // A console's start: its file loaded, its starting values kept.
    static bool start(Console& console)
    {
        const bool loaded = console.store.Load(QString(), true);
        // Called even when the load failed. What the console holds at this point is its start and
        // not a change of its own, which matters most when there is no whole file to compare with.
        console.store.KeepStartingValues();
        return loaded;
    }

    // The text at path (names joined by '/') in the saved file, or "(none)".
    QString saved(const char* path)
    {
        BXmlDocument document;
        BXmlElement element = savedRoot(document);
        for (const QString& name : QString::fromLatin1(path).split(QLatin1Char('/'))) {
            // Stops at the first name that is missing, so a path with an absent parent gives
            // "(none)" instead of walking on from an empty element.
            if (!element)
                break;
            element = element.GetChild(name.toUtf8().constData());
        }
        QString text = QStringLiteral("(none)");
        if (element)
            element.ReadString(text, nullptr);
        return text;
    }

    std::unique_ptr<Console> a;
    std::unique_ptr<Console> b;
};

TEST_F(TwoConsolesTest, AnIdleConsoleLeavesWhatAnotherSavedSinceItsStart)
{
    a->store.SetShowWhitePlot(1);
    ASSERT_TRUE(a->store.Save());
    ASSERT_EQ(saved("ShowWhitePlot"), QStringLiteral("1"));
    const QByteArray bytes = ReadWholeFile(settingsFile());
    // Taken after the bytes were read and before the save under test. Bytes and time are both
    // compared, since a rewrite with the same contents would show only in the time.
    const auto time = ageFile();

    // Succeeds without writing. Console b still holds ShowWhitePlot 0 from its start; had it
    // written all its values, a's 1 would be lost.
    EXPECT_TRUE(b->store.Save());
    EXPECT_EQ(saved("ShowWhitePlot"), QStringLiteral("1"));
    EXPECT_TRUE(ReadWholeFile(settingsFile()) == bytes);
    EXPECT_EQ(fileTime(), time);
    // A console started later sees a's value, so the setting really survived b's exit.
    BLocalSettings next(settingsFolder().toStdU16String());
    ASSERT_TRUE(next.Load(QString(), true));
    EXPECT_EQ(next.GetShowWhitePlot(), 1);
}

TEST_F(TwoConsolesTest, AStoreThatChangedNothingNeverRewritesTheFile)
{
    writeSettingsFile(otherFile("recording.xml"),
                      "<GlobalSensorSettings><SensorMode>2</SensorMode><RemoteIP>192.168.7.7</RemoteIP>"
                      "</GlobalSensorSettings><UseHdRtfft>true</UseHdRtfft>"
                      "<ChannelSettings><Plan>recorded plan</Plan></ChannelSettings>\n");
    struct Case {
        const char* what;
        std::function<void(Console&)> before;
    };
    // The save compares values, not calls. An interval set to 30 and back to 1 is no change, and
    // neither is a setter called with the present value. The restart flag is not part of the file,
    // and a recording's values belong to the play-back. After its own save the console's 30 is
    // already in the file, so a second save has nothing to add.
    const Case cases[] = {
        {"just started", [](Console&) {}},
        {"values set to what they were, as a dialog's OK does",
         [](Console& console) {
             console.store.SetShowWhitePlot(console.store.GetShowWhitePlot());
             console.store.SetRemoteIP(console.store.GetRemoteIP());
             console.plans->plan = QStringLiteral("user plan");
         }},
        {"a value changed and changed back",
         [](Console& console) {
             console.store.SetFifoInterval(30);
             console.store.SetFifoInterval(1);
         }},
        {"only the flag that is never saved", [](Console& console) { console.store.SetRestartRequired(true); }},
        {"after its own save",
         [](Console& console) {
             console.store.SetFifoInterval(30);
             ASSERT_TRUE(console.store.Save());
         }},
        {"playing a recording back",
         [this](Console& console) { ASSERT_TRUE(console.store.Load(otherFile("recording.xml"), false)); }},
        {"after the play-back",
         [this](Console& console) {
             ASSERT_TRUE(console.store.Load(otherFile("recording.xml"), false));
             ASSERT_TRUE(console.store.Load(QString(), false));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh consoles and a fresh file for each case, since some cases save and others leave a
        // recording loaded.
        startConsoles();
        c.before(*b);
        // Read after the case's own steps, because one of them saves: only the save below must
        // leave the file alone.
        const QByteArray bytes = ReadWholeFile(settingsFile());
        const auto time = ageFile();
        EXPECT_TRUE(b->store.Save());
        EXPECT_TRUE(ReadWholeFile(settingsFile()) == bytes);
        EXPECT_EQ(fileTime(), time);
    }
}

TEST_F(TwoConsolesTest, EachConsolesChangesJoinInTheFileAndTheLaterSaveWinsOnOneValue)
{
    struct Edit {
        std::function<void(Console&)> apply;
        const char* path;
        const char* text;
    };
    const Edit whitePlots{[](Console& c) { c.store.SetShowWhitePlot(1); }, "ShowWhitePlot", "1"};
    const Edit fifo9{[](Console& c) { c.store.SetFifoInterval(9); }, "FifoInterval", "9"};
    const Edit fifo20{[](Console& c) { c.store.SetFifoInterval(20); }, "FifoInterval", "20"};
    const Edit address{[](Console& c) { c.store.SetRemoteIP(QStringLiteral("10.0.0.7")); },
                       "GlobalSensorSettings/RemoteIP", "10.0.0.7"};
    const Edit recording{[](Console& c) { c.store.SetCaptureFile(QStringLiteral("/rec/b.qrd")); },
                         "GlobalSensorSettings/CaptureFile", "/rec/b.qrd"};
    // The path lies under RFID although the view is set for Wi-Fi, since the names of the two
    // types are crossed in the file.
    const Edit wifiView{[](Console& c) { c.store.SetDefaultSpectrumView(QStringLiteral("Wide"), 0, BLocalSettings::kSensorTypeWifi); },
                        "SensorSettings/RFID/DefaultSpectrumView", "Wide"};
    const Edit plan{[](Console& c) { c.plans->plan = QStringLiteral("edited plan"); }, "ChannelSettings/Plan",
                    "edited plan"};
    struct Case {
        const char* what;
        // References to the edits above, which live until the end of the test.
        const Edit& first;
        const Edit& second;
    };
    // The pairs mix single values, values inside one shared parent, views and groups. Address and
    // recording both lie in GlobalSensorSettings, so the merge has to work below the parent:
    // taking b's whole element would undo a's address. In the last pair b saves 20 after a's 9,
    // and 20 stays.
    const Case cases[] = {
        {"two single values", whitePlots, fifo9},
        {"two values of the sensor choice", address, recording},
        {"a group and a value", plan, whitePlots},
        {"a value and a default view", whitePlots, wifiView},
        {"a default view and a group", wifiView, plan},
        {"the same value", fifo9, fifo20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startConsoles();
        // The list of elements before any change. Joining two consoles' changes must alter texts
        // only, and neither add, drop nor move an element.
        QStringList layout;
        {
            BXmlDocument document;
            layout = elementPaths(savedRoot(document));
        }
        c.first.apply(*a);
        ASSERT_TRUE(a->store.Save());
        // Console b has not read the file since its start and does not know of a's save. Its own
        // save has to find a's change in the file and leave it there.
        c.second.apply(*b);
        ASSERT_TRUE(b->store.Save());
        const auto expectBoth = [&] {
            EXPECT_EQ(saved(c.second.path), QString::fromUtf8(c.second.text));
            // The comparison goes through QByteArray and so by text, where two plain pointers
            // would be compared by address. With one path for both edits, the first text has been
            // replaced and is not looked for.
            if (QByteArray(c.first.path) != c.second.path)
                EXPECT_EQ(saved(c.first.path), QString::fromUtf8(c.first.text));
        };
        expectBoth();
        EXPECT_EQ(RunXmllint({QStringLiteral("--noout"), settingsFile()}), 0);
        {
            BXmlDocument document;
            EXPECT_EQ(elementPaths(savedRoot(document)), layout);
        }
        // Neither console changed anything since: their next saves (at exit) keep both.
        EXPECT_TRUE(b->store.Save());
        EXPECT_TRUE(a->store.Save());
        expectBoth();
    }
}

// A fresh installation where the second console starts before the first ever saved, or two
// consoles that start on a damaged file: the idle one gives the file nothing, and a change of
// its own joins what the other saved.
TEST_F(TwoConsolesTest, AConsoleThatStartedWithoutAWholeFileWritesOnlyItsOwnChanges)
{
    struct Case {
        const char* what;
        QByteArray file;
        // b loads the file again after its start, as a play-back that cannot start does.
        bool loadedAgain;
    };
    // The damaged file ends in the middle of a tag, but its interval of 5 is closed before that
    // and is used. Loading again after the start must not turn the values read, or the defaults,
    // into changes of b's own.
    const Case cases[] = {
        {"no file", QByteArray(), false},
        {"a damaged file", "<?xml version=\"1.0\"?>\n<LocalSettings>\n<FifoInterval>5</FifoInterval>\n<ShowWhi", false},
        {"no file, loaded again", QByteArray(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(settingsFolder()).removeRecursively();
        if (!c.file.isEmpty()) {
            QDir().mkpath(settingsFolder());
            WriteWholeFile(settingsFile(), c.file);
        }
        a = std::make_unique<Console>(settingsFolder());
        b = std::make_unique<Console>(settingsFolder());
        // The result is not checked, because without a file a start reports false.
        start(*a);
        start(*b);
        // Shows that b really took the 5 from the damaged file, and the default 1 where there was
        // none.
        ASSERT_EQ(b->store.GetFifoInterval(), c.file.isEmpty() ? 1 : 5);
        if (c.loadedAgain)
            b->store.Load(QString(), true);

        // Each of these values differs from what b holds. If b wrote its defaults at exit, at
        // least one of the checks below would show it.
        a->store.SetSensorMode(2);
        a->store.SetRemoteIP(QStringLiteral("10.0.0.7"));
        a->store.SetPromptAtStartup(false);
        a->store.SetDefaultSpectrumView(QStringLiteral("Overview"), 0, BLocalSettings::kSensorTypeWifi);
        a->store.SetFifoInterval(9);
        a->plans->plan = QStringLiteral("user plan");
        ASSERT_TRUE(a->store.Save());
        const QByteArray bytes = ReadWholeFile(settingsFile());
        const auto time = ageFile();

        // b's exit.
        EXPECT_TRUE(b->store.SaveTellingNewFailuresOnly());
        EXPECT_TRUE(ReadWholeFile(settingsFile()) == bytes);
        EXPECT_EQ(fileTime(), time);

        // Now b has one change of its own. It has to join the file as it stands, with all of a's
        // values, and not replace it with b's defaults plus this one value.
        b->store.SetShowWhitePlot(1);
        ASSERT_TRUE(b->store.Save());
        const std::pair<const char*, const char*> both[] = {
            {"ShowWhitePlot", "1"},
            {"GlobalSensorSettings/SensorMode", "2"},
            {"GlobalSensorSettings/RemoteIP", "10.0.0.7"},
            {"GlobalSensorSettings/PromptAtStartup", "false"},
            {"SensorSettings/RFID/DefaultSpectrumView", "Overview"},
            {"SensorSettings/RFID/IsDefaultViewSet", "1"},
            {"FifoInterval", "9"},
            {"ChannelSettings/Plan", "user plan"},
        };
        // IsDefaultViewSet is among the pairs because it is never set directly: it follows from
        // a's default view and has to stay together with it.
        for (const auto& [path, text] : both)
            EXPECT_EQ(saved(path), QString::fromUtf8(text)) << path;
        EXPECT_EQ(RunXmllint({QStringLiteral("--noout"), settingsFile()}), 0);
    }
}

// Elements of the file that this console does not write (a later version's, a group it does not
// have) are no changes of its own either.
TEST_F(TwoConsolesTest, ElementsTheStoreDoesNotWriteStay)
{
    // Later and LaterGroup are names this store does not write itself. One sits inside a known
    // parent and the other directly below the root, so both levels of the merge are covered.
    writeSettingsFile(settingsFile(),
                      "<GlobalSensorSettings><SensorMode>1</SensorMode><Later>kept</Later></GlobalSensorSettings>\n"
                      "<LaterGroup><Value>7</Value></LaterGroup>\n");
    // Console b was started on the file made by SetUp; it starts again so that its values come
    // from this one.
    ASSERT_TRUE(start(*b));
    // One real change is needed, as without it the save would not rewrite the file and the check
    // would prove nothing.
    b->store.SetShowWhitePlot(1);
    ASSERT_TRUE(b->store.Save());
    EXPECT_EQ(saved("GlobalSensorSettings/Later"), QStringLiteral("kept"));
    EXPECT_EQ(saved("GlobalSensorSettings/SensorMode"), QStringLiteral("1"));
    EXPECT_EQ(saved("LaterGroup/Value"), QStringLiteral("7"));
    EXPECT_EQ(saved("ShowWhitePlot"), QStringLiteral("1"));
}

TEST_F(TwoConsolesTest, AfterAPlayBackAConsoleKeepsTheSensorChoiceAnotherSaved)
{
    writeSettingsFile(otherFile("recording.xml"),
                      "<GlobalSensorSettings><SensorMode>1</SensorMode><RemoteIP>192.168.7.7</RemoteIP>"
                      "</GlobalSensorSettings><ChannelSettings><Plan>recorded plan</Plan></ChannelSettings>\n");
    // From here b holds the recording's mode, address and plan, while the file still has the
    // user's.
    ASSERT_TRUE(b->store.Load(otherFile("recording.xml"), false));
    a->store.SetSensorMode(2);
    a->store.SetRemoteIP(QStringLiteral("10.1.1.1"));
    a->store.SetShowWhitePlot(1);
    ASSERT_TRUE(a->store.Save());

    // The play-back ends as the state machine ends it: the user's file read again, the
    // recording stored as the last one, and a save. What b read back is the file's, not b's
    // own change: a newer address from a stays.
    ASSERT_TRUE(b->store.Load(QString(), false));
    EXPECT_EQ(b->store.GetSensorMode(), 2);
    EXPECT_EQ(b->store.GetRemoteIP(), QStringLiteral("10.1.1.1"));
    EXPECT_EQ(b->plans->plan, QStringLiteral("user plan"));
    a->store.SetRemoteIP(QStringLiteral("10.2.2.2"));
    ASSERT_TRUE(a->store.Save());
    // The one thing b changes itself. It shares its parent element with the mode and the address,
    // which have to stay as a saved them.
    b->store.SetCaptureFile(otherFile("recording.qrd"));
    ASSERT_TRUE(b->store.Save());
    EXPECT_EQ(saved("GlobalSensorSettings/CaptureFile"), otherFile("recording.qrd"));
    EXPECT_EQ(saved("GlobalSensorSettings/SensorMode"), QStringLiteral("2"));
    EXPECT_EQ(saved("GlobalSensorSettings/RemoteIP"), QStringLiteral("10.2.2.2"));
    EXPECT_EQ(saved("ShowWhitePlot"), QStringLiteral("1"));
    EXPECT_EQ(saved("ChannelSettings/Plan"), QStringLiteral("user plan"));
}

TEST_F(TwoConsolesTest, AFileDamagedOrRemovedSinceTheLoadIsReplacedOnlyByAChangeAndKeptBesideIt)
{
    struct Case {
        const char* what;
        bool damaged;
    };
    for (const Case& c : {Case{"damaged", true}, Case{"removed", false}}) {
        SCOPED_TRACE(c.what);
        startConsoles();
        notifier.messages.clear();
        // Far shorter than a full save, so the cut leaves elements unclosed and the file counts as
        // damaged.
        const QByteArray damage = ReadWholeFile(settingsFile()).left(120);
        if (c.damaged)
            WriteWholeFile(settingsFile(), damage);
        else
            QFile::remove(settingsFile());

        // With no change of its own b writes nothing, whatever has become of the file: a damaged
        // one stays as it is, a removed one is not made again, and nobody is told.
        EXPECT_TRUE(b->store.Save());
        EXPECT_EQ(QFileInfo::exists(settingsFile()), c.damaged);
        EXPECT_TRUE(notifier.messages.empty());

        b->store.SetFifoInterval(9);
        // A change has to be saved, and there is no whole file left to join it to. The new file is
        // therefore made from all that b holds, as the plan and the prompt flag below show, not
        // from the interval alone.
        ASSERT_TRUE(b->store.Save());
        EXPECT_EQ(RunXmllint({QStringLiteral("--noout"), settingsFile()}), 0);
        EXPECT_EQ(saved("FifoInterval"), QStringLiteral("9"));
        EXPECT_EQ(saved("ChannelSettings/Plan"), QStringLiteral("user plan"));
        EXPECT_EQ(saved("GlobalSensorSettings/PromptAtStartup"), QStringLiteral("true"));
        const QStringList copies = FilesIn(settingsFolder()).filter(QStringLiteral(".damaged-"));
        if (!c.damaged) {
            EXPECT_TRUE(copies.isEmpty());
            EXPECT_TRUE(notifier.messages.empty());
            // A removed file leaves nothing to copy or to report, so the rest of the checks
            // concern only the damaged one.
            continue;
        }
        ASSERT_EQ(copies.size(), 1);
        const QString copy = settingsFolder() + QLatin1Char('/') + copies[0];
        // Compared with the damaged bytes, not with the file as it was first saved: the copy keeps
        // what the save found.
        EXPECT_TRUE(ReadWholeFile(copy) == damage);
        ASSERT_EQ(notifier.messages.size(), 1u);
        const QString& message = notifier.messages[0].first;
        EXPECT_TRUE(message.contains(copy)) << message.toStdString();
        EXPECT_TRUE(message.contains(StringTable::Instance().Text(3107))) << message.toStdString();
        // Two different texts are told apart here. In this case the settings in use were not lost,
        // since b still held them, so the message must be 3107's and not 3103's.
        EXPECT_FALSE(message.contains(StringTable::Instance().Text(3103))) << message.toStdString();
    }
}

// A console as it starts: the groups it registers, its file loaded, then the band and channel
// manager with the shipped plans, whose editable plans the band and channel group then writes.
struct ConsoleWithItsGroups {
    explicit ConsoleWithItsGroups(const QString& folder) : store(folder.toStdU16String())
    {
        auto alertGroup = std::make_unique<CAlertSettings>();
        // The raw pointers are taken before the groups move into the store, which owns them from
        // then on. They serve the tests for edits made directly in a group.
        alerts = alertGroup.get();
        store.SetAlertSettings(std::move(alertGroup));
        devices = &CDevicesViewSettings::GetInstance(store);
        CChannelsViewSettings::GetInstance(store);
        auto planGroup = std::make_unique<BBCSettings>();
        plans = planGroup.get();
        store.SetBandChannelSettings(std::move(planGroup));
        store.SetNetworkFilterSettings(std::make_unique<CNetworkFilterSettings>());
        auto snmpGroup = std::make_unique<BSettingsContainerSNMP>();
        snmp = snmpGroup.get();
        store.SetSnmpSettings(std::move(snmpGroup));
        // Loaded only after every group is registered, so that each gets its share of the file.
        // The result is not used, since a console may start without a file.
        store.Load(QString(), true);
        // Made after the load, because it works on the plans group that the load has just filled.
        manager = std::make_unique<BBCManager>(*plans, source, [] { return false; }, testcommon::ShippedDefinitions());
        EXPECT_TRUE(manager->Init());
        // Comes after Init on purpose. The manager's start can alter what the plans group writes;
        // kept any earlier, the starting values would make that look like a change of this
        // console's, and an idle one would rewrite the file.
        store.KeepStartingValues();
    }

    BLocalSettings store;
    CAlertSettings* alerts = nullptr;
    CDevicesViewSettings* devices = nullptr;
    BBCSettings* plans = nullptr;
    BSettingsContainerSNMP* snmp = nullptr;
    testcommon::TestSessionSource source;
    // Declared last and so destroyed first. It was given the plans group, which the store owns,
    // and the session source, and both have to be there until it is gone.
    std::unique_ptr<BBCManager> manager;
};

// The second console starts after the first saved, before it ever saved (a fresh installation),
// or both on a damaged file.
TEST_F(LocalSettingsTest, AnIdleConsoleWithItsOwnGroupsLeavesWhatAnotherSaved)
{
    enum class Start { AfterTheFirstSave, WithoutAFile, OnADamagedFile };
    for (const Start startsOn : {Start::AfterTheFirstSave, Start::WithoutAFile, Start::OnADamagedFile}) {
        SCOPED_TRACE(static_cast<int>(startsOn));
        QDir(settingsFolder()).removeRecursively();
        // The helper still adds the closing root tag, but the sensor group inside is cut off, so
        // the file is damaged all the same.
        if (startsOn == Start::OnADamagedFile)
            writeSettingsFile(settingsFile(), "<GlobalSensorSettings><SensorMode>0</Sens");
        ConsoleWithItsGroups first(settingsFolder());
        std::unique_ptr<ConsoleWithItsGroups> second;
        // In these two cases the second console starts before the first has saved, and so knows
        // none of its values.
        if (startsOn != Start::AfterTheFirstSave)
            second = std::make_unique<ConsoleWithItsGroups>(settingsFolder());

        // Changes something in the single values, the views and several groups, so that a group
        // which compares or writes itself wrongly shows in the second console's save.
        first.store.SetSensorMode(2);
        first.store.SetRemoteIP(QStringLiteral("10.0.0.7"));
        first.store.SetDefaultSpectrumView(QStringLiteral("Overview"), 0, BLocalSettings::kSensorTypeWifi);
        first.alerts->SetValue(AlertValue::TotalDutyCycleHigh, 77);
        first.alerts->AddSelectedCategory(5);
        first.devices->SetColumnWidth(3, 140);
        first.snmp->SetAgentPort(1161);
        first.snmp->SetSendTraps(true);
        first.snmp->SetTrapTarget(QStringLiteral("127.0.0.1"));
        const BBCChannelPlan* plan = *first.manager->GetChannelPlanList().begin();
        first.plans->SelectedPlans(BBCSettings::Block::Wifi).Append(plan->GetId());
        // Cuts the first editable plan that has channels down to its first channel. Editable plans
        // are written with the band and channel group, so the second console's manager, which
        // starts from the shipped plans, is a likely place for an unwanted change.
        for (const BBCChannelPlan* editable : first.manager->GetChannelPlanList()) {
            if (editable->IsUserEditable() && !editable->GetChannelIds().empty()) {
                BBCChannelIDList fewer;
                fewer.Append(*editable->GetChannelIds().begin());
                ASSERT_TRUE(first.manager->SetNewCustomChannelPlanChannels(editable->GetId().GetString(), fewer));
                break;
            }
        }
        ASSERT_TRUE(first.store.Save());

        // In the remaining case the second console loads the file that was just saved, with all
        // the edits above in it.
        if (!second)
            second = std::make_unique<ConsoleWithItsGroups>(settingsFolder());
        // One more save after the second console's start in every case, so the file holds at least
        // one value that it has not read. Writing its whole state would set ShowWhitePlot back to
        // 0.
        first.store.SetShowWhitePlot(1);
        ASSERT_TRUE(first.store.Save());
        const QByteArray bytes = ReadWholeFile(settingsFile());
        const auto time = ageFile();

        // The idle console's exit: a success that leaves both the bytes and the time of the file
        // as they were.
        EXPECT_TRUE(second->store.SaveTellingNewFailuresOnly());
        EXPECT_TRUE(ReadWholeFile(settingsFile()) == bytes);
        EXPECT_EQ(fileTime(), time);
    }
}

}  // namespace
