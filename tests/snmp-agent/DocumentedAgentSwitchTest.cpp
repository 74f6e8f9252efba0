// The words that tell a user how to switch the agent on (the README and the SNMP help page) are
// followed literally: the settings file they give is read by the console's settings store, the
// agent starts on the port they name, and their snmpwalk line gets the tables. A renamed key, a
// changed default community or a moved folder fails here, not in a user's walk.

#include "AgentPeers.h"
#include "AgentTestSupport.h"

#include "common/ProgramRun.h"
#include "common/TestRun.h"
#include "common/ToolFolder.h"
#include "settings/BLocalSettings.h"
#include "settings/BSettingsContainerSNMP.h"
#include "support/AppPaths.h"

#include "platform/net/Socket.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace agent_test;

struct Instructions {
    const char* name;
    QString settingsFile;  // the whole file the words give for a settings file not there yet
    QString edit;          // the command line that switches the agent on in the console's file
    QString walk;          // the snmpwalk command line
    QString text;
};

QString ReadSource(const char* relativePath)
{
    QFile file(QStringLiteral(PROJECT_SOURCE_DIR "/") + QString::fromLatin1(relativePath));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The README's indented blocks and the help page's <pre> blocks, as plain text.
Instructions FromReadme()
{
    const QString text = ReadSource("README.md");
    const qsizetype section = text.indexOf(QStringLiteral("## The SNMP agent"));
    const QString words = section < 0 ? QString() : text.mid(section);
    Instructions found{"README.md", {}, {}, {}, words};
    static const QRegularExpression file(QStringLiteral("\n( +)(<\\?xml[^\n]*\n(?:\\1[^\n]*\n)*?\\1</LocalSettings>)"));
    if (const QRegularExpressionMatch match = file.match(words); match.hasMatch())
        found.settingsFile = match.captured(2).replace(QStringLiteral("\n") + match.captured(1), QStringLiteral("\n"));
    static const QRegularExpression walk(QStringLiteral("\n +(snmpwalk [^\n]+)"));
    found.walk = walk.match(words).captured(1);
    static const QRegularExpression edit(QStringLiteral("\n +(sed -i [^\n]+)"));
    found.edit = edit.match(words).captured(1);
    return found;
}

Instructions FromHelpPage()
{
    QString text = ReadSource("Lumerin/res/help/61.html");
    Instructions found{"help page 61", {}, {}, {}, text};
    static const QRegularExpression pre(QStringLiteral("<pre>(.*?)</pre>"), QRegularExpression::DotMatchesEverythingOption);
    for (QRegularExpressionMatchIterator blocks = pre.globalMatch(text); blocks.hasNext();) {
        QString block = blocks.next().captured(1);
        block.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        block.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        if (block.startsWith(QStringLiteral("<?xml")))
            found.settingsFile = block;
        else if (block.startsWith(QStringLiteral("snmpwalk ")))
            found.walk = block.trimmed();
        else if (block.startsWith(QStringLiteral("sed -i ")))
            found.edit = block.trimmed();
    }
    return found;
}

std::vector<std::string> Words(const QString& line)
{
    std::vector<std::string> words;
    std::istringstream stream(line.toStdString());
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// The console's host as the settings group feeds it, over the fake session's tables, with the
// communities the registry gives (none set here: the defaults).
class DocumentedHost : public FakeHost {
public:
    explicit DocumentedHost(BSettingsContainerSNMP& group) : m_group(group) {}
    SnmpAgentSettings GetAgentSettings() override { return m_group.GetAgentSettings(); }
    SnmpCommunities GetCommunities() override { return ReadSnmpCommunities(); }

private:
    BSettingsContainerSNMP& m_group;
};

class DocumentedAgentSwitch : public ::testing::Test {
protected:
    void TearDown() override
    {
        BSnmpAgent::Stop();
        BSnmpAgent::SetHost(nullptr);
    }
};

TEST_F(DocumentedAgentSwitch, BothTextsGiveTheSameWordsAndNameTheSettingsFile)
{
    const Instructions readme = FromReadme();
    const Instructions help = FromHelpPage();
    ASSERT_FALSE(readme.settingsFile.isEmpty());
    ASSERT_FALSE(readme.walk.isEmpty());
    ASSERT_FALSE(readme.edit.isEmpty());
    EXPECT_EQ(help.settingsFile.toStdString(), readme.settingsFile.toStdString());
    EXPECT_EQ(help.walk.toStdString(), readme.walk.toStdString());
    EXPECT_EQ(help.edit.toStdString(), readme.edit.toStdString());

    // The folder and file they name are those the console reads.
    const AppPaths paths = AppPaths::ForFolders("/program", "/data");
    const QString file = QString::fromStdString(paths.LocalSettingsFolder().filename().string()) + u'/' +
                         QString::fromLatin1(BLocalSettings::kFileName);
    for (const Instructions* words : {&readme, &help}) {
        EXPECT_TRUE(words->text.contains(file)) << words->name << " does not name " << file.toStdString();
        EXPECT_TRUE(words->text.contains(QStringLiteral("~/.local/share/Lumerin/") + file)) << words->name;
        for (const char* key : {BSettingsContainerSNMP::kValueNames[0], BSettingsContainerSNMP::kValueNames[1],
                                regvalue::kSnmpReadCommunity})
            EXPECT_TRUE(words->text.contains(QString::fromLatin1(key))) << words->name << " lacks " << key;
    }
}

// The agent's values a settings folder holds after the documented step, read as the console
// reads them at start.
SnmpAgentSettings ReadBack(const std::filesystem::path& folder)
{
    BLocalSettings store(folder);
    BSettingsContainerSNMP& group = BSettingsContainerSNMP::CreateInstance(store);
    EXPECT_TRUE(store.Load(QString(), true));
    return group.GetAgentSettings();
}

TEST_F(DocumentedAgentSwitch, TheDocumentedStepsStartTheAgentAndTheDocumentedWalkGetsTheTables)
{
    TESTS_REQUIRE_TOOLS("snmpwalk", "sed");
    const Instructions words = FromReadme();
    ASSERT_FALSE(words.settingsFile.isEmpty());
    ASSERT_FALSE(words.edit.isEmpty());
    const std::vector<std::string> walk = Words(words.walk);
    ASSERT_GE(walk.size(), 2u) << words.walk.toStdString();

    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const AppPaths paths = AppPaths::ForFolders(data.filePath(QStringLiteral("program")).toStdString(),
                                                data.path().toStdString());
    const QString folder = QString::fromStdString(paths.LocalSettingsFolder().string());
    ASSERT_TRUE(QDir().mkpath(folder));

    // A file the console wrote with the agent off, then the documented command in its folder.
    {
        BLocalSettings written(paths.LocalSettingsFolder());
        BSettingsContainerSNMP::CreateInstance(written);
        ASSERT_TRUE(written.Save());
    }
    const testcommon::ProgramRun edited = testcommon::RunProgram(
        {"sh", "-c", "cd '" + folder.toStdString() + "' && " + words.edit.toStdString()});
    ASSERT_EQ(edited.status, 0) << edited.errors;
    const SnmpAgentSettings afterEdit = ReadBack(paths.LocalSettingsFolder());
    EXPECT_TRUE(afterEdit.enabled);

    // The four lines of a file not there yet give the same.
    QFile file(folder + u'/' + QString::fromLatin1(BLocalSettings::kFileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(words.settingsFile.toUtf8() + '\n');
    file.close();
    const SnmpAgentSettings made = ReadBack(paths.LocalSettingsFolder());
    EXPECT_TRUE(made.enabled);
    EXPECT_EQ(made.port, afterEdit.port);

    BLocalSettings store(paths.LocalSettingsFolder());
    BSettingsContainerSNMP& group = BSettingsContainerSNMP::CreateInstance(store);
    ASSERT_TRUE(store.Load(QString(), true));
    const int port = group.GetAgentPort();
    // The walk asks the documented port on this machine.
    EXPECT_EQ(walk.at(walk.size() - 2), "127.0.0.1:" + std::to_string(port));
    EXPECT_GE(port, 1024) << "an ordinary user cannot take a port below 1024";

    {
        int error = 0;
        const platform::net::Socket probe =
            platform::net::udpBind(platform::net::Endpoint{0, static_cast<std::uint16_t>(port)}, &error);
        if (!probe.valid())
            GTEST_SKIP() << "UDP port " << port << " is taken on this machine";
    }
    auto host = std::make_shared<DocumentedHost>(group);
    FillChannels(*host->source);
    host->source->SetStartTime(1700000000);
    BSnmpAgent::SetHost(host);
    BSnmpAgent::SetActive(true);
    ASSERT_TRUE(BSnmpAgent::IsRunning());
    EXPECT_EQ(BSnmpAgent::GetRunningPort(), port);

    // The documented line, with numeric names and no MIB files so that the output is plain.
    std::vector<std::string> line = {walk.front(), "-On", "-m", "", "-t", "2"};
    line.insert(line.end(), walk.begin() + 1, walk.end());
    testcommon::ToolFolder tools;
    const testcommon::ProgramRun run = tools.Run(line);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find(".1.3.6.1.4.1.49307.1.2.1 = Gauge32: 1700000000\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(".1.3.6.1.4.1.49307.1.3.1.1.2.0 = INTEGER: 2412\n"), std::string::npos) << run.output;
}

}  // namespace
