// The devices and channels views' groups write their own elements in place of unknown ones; the
// SNMP group reads its values and writes them back unchanged from a save.

#include "SettingsTestSupport.h"

#include "settings/BLocalSettings.h"
#include "settings/BSettingsContainerSNMP.h"
#include "settings/CChannelsViewSettings.h"
#include "settings/CDevicesViewSettings.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElementCopy.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The two view groups hold only elements that the views are expected to drop, while the ten agent
// values stand directly under the root. The port, 1161, differs from the 161 written by default,
// so a value that was not read would show.
constexpr char kGroupsFile[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<LocalSettings>
  <DevicesViewSettings>
    <Columns><Column><Id>3</Id><Width>120</Width></Column><Column><Id>7</Id><Width>64</Width></Column></Columns>
    <SortColumn>3</SortColumn>
    <Filter> Café &amp; «net» </Filter>
    <Empty/>
  </DevicesViewSettings>
  <ChannelsViewSettings><ShowHidden>false</ShowHidden></ChannelsViewSettings>
  <SNMPAgentEnabled>true</SNMPAgentEnabled>
  <SNMPAgentPort>1161</SNMPAgentPort>
  <SendSNMPTraps>false</SendSNMPTraps>
  <SNMPTrapTargetIPAddr>192.0.2.4</SNMPTrapTargetIPAddr>
  <SNMP_Filter_AP_Switch>true</SNMP_Filter_AP_Switch>
  <SNMP_Channel_Util_Filter_Switch>false</SNMP_Channel_Util_Filter_Switch>
  <SNMP_ChannelUtilPct>45</SNMP_ChannelUtilPct>
  <SNMP_Power_Filter_Switch>true</SNMP_Power_Filter_Switch>
  <SNMP_Power_Absolute>-70</SNMP_Power_Absolute>
  <SNMP_Power_DeltaDB>6</SNMP_Power_DeltaDB>
</LocalSettings>
)";

// What the file says for the agent: its ten values in order.
std::vector<BXmlElementCopy> groupsOf(const QString& path)
{
    // The document ends with this function, so copies of the elements are returned rather than
    // handles into it.
    BXmlDocument document;
    const BXmlElement root = document.LoadFromFile(path);
    std::vector<BXmlElementCopy> groups;
    for (const char* name : BSettingsContainerSNMP::kValueNames)
        groups.push_back(BXmlElementCopy::Capture(root.GetChild(name)));
    return groups;
}

TEST(SettingsGroups, TheAgentComesBackUnchangedTheViewsWriteTheirOwn)
{
    QTemporaryDir folder;
    const QString settingsFolder = folder.filePath(QStringLiteral("LocalSettings"));
    const QString file = settingsFolder + QStringLiteral("/LocalSettings.xml");
    QDir().mkpath(settingsFolder);
    WriteWholeFile(file, kGroupsFile);
    // Taken before the store touches the file, as the measure for the same capture after the save.
    const std::vector<BXmlElementCopy> before = groupsOf(file);
    ASSERT_EQ(before.size(), 10u);

    BLocalSettings store(settingsFolder.toStdU16String());
    // The groups are attached to the store before Load, so that loading and saving reach them.
    CDevicesViewSettings& devices = CDevicesViewSettings::GetInstance(store);
    // A second request with the same store must give the same object, not a second group for the
    // same elements.
    EXPECT_EQ(&CDevicesViewSettings::GetInstance(store), &devices);
    CChannelsViewSettings::GetInstance(store);
    BSettingsContainerSNMP& snmp = BSettingsContainerSNMP::CreateInstance(store);
    ASSERT_TRUE(store.Load(QString(), true));
    EXPECT_EQ(snmp.GetAgentPort(), 1161);
    // The file's columns 3 and 7 use an element layout the view does not know, so loading must
    // leave the tree mode at its defaults.
    EXPECT_EQ(devices.GetColumns(CDevicesViewSettings::kTreeMode),
              CDevicesViewSettings::DefaultColumns(CDevicesViewSettings::kTreeMode));

    ASSERT_TRUE(store.Save());
    // Compares captured trees rather than bytes, so the file's layout may change but not the
    // agent's names, texts or nesting.
    EXPECT_EQ(groupsOf(file), before);
    const QByteArray written = ReadWholeFile(file);
    EXPECT_TRUE(written.contains("<DefaultViewMode>0</DefaultViewMode>"));
    // Present in the input, so finding it would mean the unknown element was carried over. The
    // closing bracket keeps the search from matching a longer name such as SortColumnId2.
    EXPECT_FALSE(written.contains("<SortColumn>"));
    EXPECT_FALSE(written.contains("<ShowHidden>"));
    // Absent from the input, so it can only come from the view's own writing.
    EXPECT_TRUE(written.contains("<WifiTypeColumns>"));
    EXPECT_EQ(RunXmllint({QStringLiteral("--noout"), file}), 0);

    // The values under the root stay in the agent's order.
    const QByteArray saved = ReadWholeFile(file);
    // indexOf gives -1 for a missing name, and -1 is not greater than this start, so even a
    // missing first element fails.
    qsizetype last = -1;
    for (const char* name : BSettingsContainerSNMP::kValueNames) {
        const qsizetype at = saved.indexOf(QByteArray("<") + name + ">");
        // Each name must stand further on than the one before it, which checks presence and order
        // together.
        EXPECT_GT(at, last) << name;
        last = at;
    }
}

TEST(SettingsGroups, AbsentGroupsWriteTheirDefaults)
{
    QTemporaryDir folder;
    // Nothing creates this folder beforehand, so the store starts without a folder or a file.
    BLocalSettings store(folder.filePath(QStringLiteral("LocalSettings")).toStdU16String());
    CDevicesViewSettings::GetInstance(store);
    CChannelsViewSettings::GetInstance(store);
    BSettingsContainerSNMP::CreateInstance(store);
    // False is the expected answer without a file, and the save after it must still succeed and
    // write the defaults of all three groups.
    EXPECT_FALSE(store.Load(QString(), true));
    ASSERT_TRUE(store.Save());
    const QByteArray saved = ReadWholeFile(store.GetSettingsFilePath());
    EXPECT_TRUE(saved.contains("<OtherTypeColumnWidth>"));
    EXPECT_TRUE(saved.contains("<SortColumnId2>8</SortColumnId2>"));
    EXPECT_TRUE(saved.contains("<SNMPAgentPort>161</SNMPAgentPort>"));
}

}  // namespace
