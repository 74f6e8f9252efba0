// The SNMP settings group: its defaults, how it reads and writes LocalSettings.xml, and what
// reading and writing tell the trap manager and the agent.

#include "AgentPeers.h"
#include "AgentTestSupport.h"

#include "common/ProgramRun.h"
#include "settings/BLocalSettings.h"
#include "settings/BSettingsContainerSNMP.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "common/XercesTestEnvironment.h"

namespace {

using namespace agent_test;

// Stands in for the trap manager and counts the group's notifications, so a test can tell exactly
// how many came. The group reaches it through the raw pointer given to SetTrapManager, while the
// test keeps it on its own stack.
class CountingTrapManager : public SnmpTrapSettingsListener {
public:
    void ReloadSettings() override { ++reloads; }
    int reloads = 0;
};

// The console's host as the group feeds it: the agent's values come from the group.
class GroupHost : public FakeHost {
public:
    // Keeps only a reference, so the group has to outlive this host and any agent that still uses
    // it.
    explicit GroupHost(BSettingsContainerSNMP& group) : m_group(group) {}
    // Asks the group on every call, so a port or switch changed through the setters is seen the
    // next time the settings are asked for.
    SnmpAgentSettings GetAgentSettings() override { return m_group.GetAgentSettings(); }

private:
    BSettingsContainerSNMP& m_group;
};

// Gives each test a temporary folder of its own, with a settings store on its LocalSettings
// subfolder. SetUp creates that subfolder, because QFile does not create missing directories when
// WriteFile opens the file.
class SnmpSettingsGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_settingsFolder = m_folder.filePath(QStringLiteral("LocalSettings"));
        QDir().mkpath(m_settingsFolder);
    }
    void TearDown() override
    {
        // The agent and its host are static state shared by all tests in the process. The agent is
        // stopped first, so it is no longer running when its host is taken away.
        BSnmpAgent::Stop();
        BSnmpAgent::SetHost(nullptr);
    }

    QString FilePath() const { return m_settingsFolder + QStringLiteral("/LocalSettings.xml"); }
    // Replaces the whole file with the given elements wrapped in the root. QFile's destructor
    // closes the file on return, so the text is on disk before a following Load. ASSERT_TRUE here
    // returns only from this helper, not from the test that called it.
    void WriteFile(const QByteArray& body)
    {
        QFile file(FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LocalSettings>\n" + body + "</LocalSettings>\n");
    }
    // Gives an empty array when the file cannot be opened, the same result as for an empty file.
    QByteArray ReadFile() const
    {
        QFile file(FilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_folder;
    QString m_settingsFolder;
    // Declared after m_folder, because its initializer uses that folder. It builds the path again
    // instead of using m_settingsFolder, which stays empty until SetUp runs.
    BLocalSettings m_store{m_folder.filePath(QStringLiteral("LocalSettings")).toStdU16String()};
};

TEST_F(SnmpSettingsGroupTest, AFileWithoutSnmpKeysLeavesTheDefaults)
{
    // The file is valid and holds a key of another kind, so the defaults below are what remains
    // after a successful load, not after a failed one.
    WriteFile("  <SensorMode>0</SensorMode>\n");
    BSettingsContainerSNMP& group = BSettingsContainerSNMP::CreateInstance(m_store);
    EXPECT_EQ(BSettingsContainerSNMP::GetInstance(), &group);
    // Creating the group again for the same store hands back the existing one.
    EXPECT_EQ(&BSettingsContainerSNMP::CreateInstance(m_store), &group);
    ASSERT_TRUE(m_store.Load(QString(), true));
    EXPECT_FALSE(group.IsAgentEnabled());
    EXPECT_EQ(group.GetAgentPort(), 161);
    EXPECT_FALSE(group.IsSendTraps());
    EXPECT_TRUE(group.GetTrapTarget().isEmpty());
    EXPECT_FALSE(group.GetApFilterSwitch());
    EXPECT_TRUE(group.GetChannelUtilFilterSwitch());
    EXPECT_EQ(group.GetChannelUtilPct(), 10);
    EXPECT_TRUE(group.GetPowerFilterSwitch());
    EXPECT_EQ(group.GetPowerAbsolute(), -70);
    EXPECT_EQ(group.GetPowerDeltaDB(), 16);
}

TEST_F(SnmpSettingsGroupTest, ValuesAreReadAsTheFileSpellsThem)
{
    // The generic lambdas capture nothing, so each converts to this plain function pointer.
    struct Case {
        const char* element;
        bool (*check)(const BSettingsContainerSNMP&);
    };
    // Only the exact spelling "true" switches something on: "1" and "TRUE" read as false. "yes"
    // turns off a switch that is on by default, which shows that an unknown spelling means false
    // and does not fall back to the default. Numbers are taken without a range check, so port
    // 99999 is kept although UDP ports end at 65535.
    const Case cases[] = {
        {"<SNMPAgentEnabled>true</SNMPAgentEnabled>", [](const auto& g) { return g.IsAgentEnabled(); }},
        {"<SNMPAgentEnabled>1</SNMPAgentEnabled>", [](const auto& g) { return !g.IsAgentEnabled(); }},
        {"<SNMPAgentEnabled>TRUE</SNMPAgentEnabled>", [](const auto& g) { return !g.IsAgentEnabled(); }},
        {"<SNMP_Channel_Util_Filter_Switch>yes</SNMP_Channel_Util_Filter_Switch>",
         [](const auto& g) { return !g.GetChannelUtilFilterSwitch(); }},
        {"<SNMP_Power_Absolute>-70</SNMP_Power_Absolute>", [](const auto& g) { return g.GetPowerAbsolute() == -70; }},
        {"<SNMP_Power_Absolute>-85</SNMP_Power_Absolute>", [](const auto& g) { return g.GetPowerAbsolute() == -85; }},
        {"<SNMPAgentPort>1161</SNMPAgentPort>", [](const auto& g) { return g.GetAgentPort() == 1161; }},
        {"<SNMPAgentPort>99999</SNMPAgentPort>", [](const auto& g) { return g.GetAgentPort() == 99999; }},
        {"<SNMPTrapTargetIPAddr>192.0.2.4</SNMPTrapTargetIPAddr>",
         [](const auto& g) { return g.GetTrapTarget() == QStringLiteral("192.0.2.4"); }},
        {"<SNMP_ChannelUtilPct>45</SNMP_ChannelUtilPct>", [](const auto& g) { return g.GetChannelUtilPct() == 45; }},
        {"<SNMP_Power_DeltaDB>6</SNMP_Power_DeltaDB>", [](const auto& g) { return g.GetPowerDeltaDB() == 6; }},
    };
    for (const Case& c : cases) {
        // A new store and group for each case, so a value read in one case cannot make a later one
        // pass.
        BLocalSettings store(m_settingsFolder.toStdU16String());
        BSettingsContainerSNMP& group = BSettingsContainerSNMP::CreateInstance(store);
        WriteFile(QByteArray("  ") + c.element + "\n");
        ASSERT_TRUE(store.Load(QString(), true));
        EXPECT_TRUE(c.check(group)) << c.element;
    }
}

TEST_F(SnmpSettingsGroupTest, WritingPutsEveryKeyUnderTheRootInItsOrderAndNoCommunity)
{
    // Nothing is loaded first: four values are set, and the other six keys must still be written,
    // with their defaults.
    BSettingsContainerSNMP& group = BSettingsContainerSNMP::CreateInstance(m_store);
    group.SetAgentEnabled(true);
    group.SetAgentPort(1161);
    group.SetTrapTarget(QStringLiteral("192.0.2.4"));
    group.SetPowerAbsolute(-75);
    ASSERT_TRUE(m_store.Save());

    // xmllint lists the root's children in document order.
    const testcommon::ProgramRun run = testcommon::RunProgram(
        {"xmllint", "--xpath", "/LocalSettings/*[starts-with(name(), 'SNMP') or name() = 'SendSNMPTraps']",
         FilePath().toStdString()});
    // xmllint also exits with an error when the expression matches nothing, so a file without
    // these keys stops the test here.
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output,
              "<SNMPAgentEnabled>true</SNMPAgentEnabled>\n"
              "<SNMPAgentPort>1161</SNMPAgentPort>\n"
              "<SendSNMPTraps>false</SendSNMPTraps>\n"
              "<SNMPTrapTargetIPAddr>192.0.2.4</SNMPTrapTargetIPAddr>\n"
              "<SNMP_Filter_AP_Switch>false</SNMP_Filter_AP_Switch>\n"
              "<SNMP_Channel_Util_Filter_Switch>true</SNMP_Channel_Util_Filter_Switch>\n"
              "<SNMP_ChannelUtilPct>10</SNMP_ChannelUtilPct>\n"
              "<SNMP_Power_Filter_Switch>true</SNMP_Power_Filter_Switch>\n"
              "<SNMP_Power_Absolute>-75</SNMP_Power_Absolute>\n"
              "<SNMP_Power_DeltaDB>16</SNMP_Power_DeltaDB>\n");
    // Searches the whole file rather than the elements picked by the expression above, so neither
    // text can go unnoticed under another name.
    EXPECT_FALSE(ReadFile().contains("tesvor"));
    EXPECT_FALSE(ReadFile().contains("Community"));

    // And the file reads back into the same values.
    BLocalSettings again(m_settingsFolder.toStdU16String());
    BSettingsContainerSNMP& reread = BSettingsContainerSNMP::CreateInstance(again);
    ASSERT_TRUE(again.Load(QString(), true));
    EXPECT_TRUE(reread.IsAgentEnabled());
    EXPECT_EQ(reread.GetAgentPort(), 1161);
    EXPECT_EQ(reread.GetTrapTarget(), QStringLiteral("192.0.2.4"));
    EXPECT_EQ(reread.GetPowerAbsolute(), -75);
}

TEST_F(SnmpSettingsGroupTest, ReadingAndWritingTellTheTrapManager)
{
    BSettingsContainerSNMP& group = BSettingsContainerSNMP::CreateInstance(m_store);
    CountingTrapManager manager;
    group.SetTrapManager(&manager);
    WriteFile("  <SendSNMPTraps>true</SendSNMPTraps>\n");
    ASSERT_TRUE(m_store.Load(QString(), true));
    // One load gives one reload, and the save below gives the second.
    EXPECT_EQ(manager.reloads, 1);
    ASSERT_TRUE(m_store.Save());
    EXPECT_EQ(manager.reloads, 2);
    // The group must save without a manager too. Clearing the pointer also matters because m_store
    // is a fixture member and outlives the local manager.
    group.SetTrapManager(nullptr);
    ASSERT_TRUE(m_store.Save());
    EXPECT_EQ(manager.reloads, 2);
}

TEST_F(SnmpSettingsGroupTest, WritingWhileLiveRestartsTheAgentOnItsNewPort)
{
    BSettingsContainerSNMP& group = BSettingsContainerSNMP::CreateInstance(m_store);
    auto host = std::make_shared<GroupHost>(group);
    BSnmpAgent::SetHost(host);
    group.SetAgentEnabled(true);
    group.SetAgentPort(FreeUdpPort());
    // Saving is what starts the agent; the setters alone do not, and the test never starts it
    // directly.
    ASSERT_TRUE(m_store.Save());
    ASSERT_TRUE(BSnmpAgent::IsRunning());
    EXPECT_EQ(BSnmpAgent::GetRunningPort(), group.GetAgentPort());

    // In play-back the agent is left as it is.
    host->live = false;
    // Remembers the port in use, because the group is about to report the new one while the agent
    // stays on the old.
    const int first = group.GetAgentPort();
    group.SetAgentPort(FreeUdpPort());
    ASSERT_TRUE(m_store.Save());
    EXPECT_EQ(BSnmpAgent::GetRunningPort(), first);

    host->live = true;
    // No setting has changed since the last save, yet this one moves the agent to the port it
    // passed over during play-back.
    ASSERT_TRUE(m_store.Save());
    EXPECT_EQ(BSnmpAgent::GetRunningPort(), group.GetAgentPort());

    group.SetAgentEnabled(false);
    // Saving with the agent disabled stops the running one.
    ASSERT_TRUE(m_store.Save());
    EXPECT_FALSE(BSnmpAgent::IsRunning());
}

}  // namespace
