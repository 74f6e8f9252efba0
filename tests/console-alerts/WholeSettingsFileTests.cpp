// The whole settings file with every group of the console registered as start-up registers
// them: band and channel settings, the views' stand-ins, alerts, the network filter and SNMP.
// Checked with xmllint.

#include "AlertTestSupport.h"

#include "bbc/BBCSettings.h"
#include "ports/CNetworkFilterSettings.h"
#include "settings/BLocalSettings.h"
#include "settings/CChannelsViewSettings.h"
#include "settings/CDevicesViewSettings.h"
#include "settings/BSettingsContainerSNMP.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The console's own values, in the order the file holds them.
const QStringList kConsoleElements = {"GlobalSensorSettings", "DateFormats",   "SensorSettings",     "DefaultView",
                                      "KeepCurrentView",      "DefaultToUnknownAP", "ShowWhitePlot", "UseHdRtfft",
                                      "ControlPanelStatus",   "StopCriteria",  "StopParam",          "FifoEnabled",
                                      "FifoInterval",         "SnapshotBufferDir"};
// The SNMP group's values, written directly under the root.
const QStringList kSnmpElements = {"SNMPAgentEnabled",         "SNMPAgentPort",        "SendSNMPTraps",
                                   "SNMPTrapTargetIPAddr",     "SNMP_Filter_AP_Switch", "SNMP_Channel_Util_Filter_Switch",
                                   "SNMP_ChannelUtilPct",      "SNMP_Power_Filter_Switch", "SNMP_Power_Absolute",
                                   "SNMP_Power_DeltaDB"};

class WholeSettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const QByteArray config = folder.filePath(QStringLiteral("config")).toUtf8();
        setenv("XDG_CONFIG_HOME", config.constData(), 1);
        store = std::make_unique<BLocalSettings>(settingsFolder().toStdU16String());
        // Start-up's order: the groups register before the store loads.
        CAlertSettings::CreateInstance(*store);
        CDevicesViewSettings::GetInstance(*store);
        CChannelsViewSettings::GetInstance(*store);
        BBCSettings::CreateInstance(*store);
        CNetworkFilterSettings::GetInstance(*store);
        BSettingsContainerSNMP::CreateInstance(*store);
    }
    void TearDown() override
    {
        store.reset();
        unsetenv("XDG_CONFIG_HOME");
    }

    QString settingsFolder() const { return folder.filePath(QStringLiteral("LocalSettings")); }
    QString settingsFile() const { return settingsFolder() + QStringLiteral("/LocalSettings.xml"); }

    QTemporaryDir folder;
    std::unique_ptr<BLocalSettings> store;
};

TEST_F(WholeSettingsFileTest, TheFirstSaveOfAFreshStartHoldsEveryElementInOrder)
{
    EXPECT_FALSE(store->Load(QString(), true));
    ASSERT_TRUE(store->Save());

    // The devices and channels views write their defaults, the network filter its three lists,
    // empty.
    QStringList expected = kConsoleElements;
    expected << "ChannelSettings" << "DevicesViewSettings" << "ChannelsViewSettings" << "AlertSettings"
             << "NetworkFilterSettings" << kSnmpElements;
    EXPECT_EQ(ChildNames(settingsFile(), "/LocalSettings"), expected);
    EXPECT_EQ(ChildNames(settingsFile(), "/LocalSettings/AlertSettings").size(), 28);
    EXPECT_EQ(XPath(settingsFile(), "string(/LocalSettings/AlertSettings/TotalDutyCyleHighThreshold)"),
              QStringLiteral("50"));
    EXPECT_EQ(XPath(settingsFile(), "count(/LocalSettings/AlertSettings/SelectedCategories/*)"), QStringLiteral("0"));
}

TEST_F(WholeSettingsFileTest, EveryGroupsElementComesBackInTheGroupOrder)
{
    QDir().mkpath(settingsFolder());
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The groups' elements in an order of their own; the save puts them in the store's order.
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LocalSettings>"
               "<NetworkFilterSettings><IN_NetworkDevices><Device>00:11</Device><Device>4660</Device>"
               "</IN_NetworkDevices></NetworkFilterSettings>"
               "<AlertSettings><TotalDutyCyleHighThreshold>70</TotalDutyCyleHighThreshold>"
               "<SelectedCategories><CategoryId>3</CategoryId></SelectedCategories></AlertSettings>"
               "<ChannelsViewSettings><Columns>5</Columns></ChannelsViewSettings>"
               "<DevicesViewSettings><Columns>7</Columns></DevicesViewSettings>"
               "<SNMPAgentPort>1161</SNMPAgentPort>"
               "</LocalSettings>\n");
    file.close();
    ASSERT_TRUE(store->Load(QString(), true));
    ASSERT_TRUE(store->Save());

    QStringList expected = kConsoleElements;
    expected << "ChannelSettings" << "DevicesViewSettings" << "ChannelsViewSettings" << "AlertSettings"
             << "NetworkFilterSettings" << kSnmpElements;
    EXPECT_EQ(ChildNames(settingsFile(), "/LocalSettings"), expected);
    EXPECT_EQ(XPath(settingsFile(), "string(/LocalSettings/AlertSettings/TotalDutyCyleHighThreshold)"),
              QStringLiteral("70"));
    EXPECT_EQ(XPath(settingsFile(), "string(/LocalSettings/AlertSettings/SelectedCategories/CategoryId)"),
              QStringLiteral("3"));
    // A device that is no network id is skipped; the rest of the file loads.
    EXPECT_EQ(XPath(settingsFile(), "string(/LocalSettings/NetworkFilterSettings/IN_NetworkDevices/Device)"),
              QStringLiteral("4660"));
    EXPECT_EQ(XPath(settingsFile(), "count(/LocalSettings/NetworkFilterSettings/*/Device)"), QStringLiteral("1"));
    EXPECT_EQ(XPath(settingsFile(), "string(/LocalSettings/SNMPAgentPort)"), QStringLiteral("1161"));
    // The devices view's group writes its own elements; an unknown one is not kept.
    EXPECT_EQ(ChildNames(settingsFile(), "/LocalSettings/DevicesViewSettings"),
              (QStringList{"DefaultViewMode", "SortColumnId1", "SortDirection1", "SortColumnId2", "SortDirection2",
                           "TreeModeColumns", "ListModeColumns", "ColumnWidthArray"}));
    EXPECT_EQ(XPath(settingsFile(), "count(/LocalSettings/DevicesViewSettings/ColumnWidthArray/ColumnWidth)"),
              QStringLiteral("12"));
    // So does the channels view's group: the unknown <Columns> goes.
    EXPECT_EQ(ChildNames(settingsFile(), "/LocalSettings/ChannelsViewSettings"),
              (QStringList{"SortColumnId", "SortDirection", "WifiTypeColumns", "OtherTypeColumns",
                           "WifiTypeColumnWidth", "OtherTypeColumnWidth"}));
    EXPECT_EQ(XPath(settingsFile(), "count(/LocalSettings/ChannelsViewSettings/WifiTypeColumns/ColumnId)"),
              QStringLiteral("11"));
}

}  // namespace
