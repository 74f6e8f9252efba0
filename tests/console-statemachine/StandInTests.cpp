// The console shell's side of the foundation: the network filter's settings group in the store
// and before the session, and the order in which the application brings the foundation up and
// down.

#include "StateMachineRig.h"

#include "ports/ConsoleLifecycle.h"
#include "session/BKestorPtr.h"
#include "support/AppPaths.h"
#include "support/Trace.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using ::testing::_;
using ::testing::NiceMock;

// A file that cannot be opened reads as empty, so a missing file makes the caller's comparison
// fail instead of stopping the test.
QByteArray ReadFile(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The element's text with the writer's indentation between tags taken out.
QByteArray Element(const QByteArray& text, const QByteArray& name)
{
    // The search is for the plain opening tag, so an element written in the short empty form is
    // not found and gives an empty result.
    const qsizetype begin = text.indexOf("<" + name + ">");
    const qsizetype end = text.indexOf("</" + name + ">");
    if (begin < 0 || end < begin)
        return QByteArray();
    // The closing tag is included: its length is the name plus three characters, 21 + 3 = 24 for
    // NetworkFilterSettings.
    QString element = QString::fromUtf8(text.mid(begin, end - begin + name.size() + 3));
    // Only white space that lies wholly between two tags goes; text inside a value keeps its
    // spaces.
    element.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
    return element.toUtf8();
}

// Feeds a handwritten file through Load and Save and compares the element as text, so the order of
// the ids and the form of an empty list are checked along with the values.
TEST(NetworkFilterGroup, KeepsItsListsAcrossARoundTrip)
{
    QTemporaryDir folder;
    const std::filesystem::path settingsFolder = folder.path().toStdString();
    // The ids are 64-bit values written as signed numbers. -1 has every bit set and stands ahead
    // of 4660 here, so the written order below can show the sorting; the third id has the top bit
    // alone.
    const QByteArray element =
        "<NetworkFilterSettings><IN_NetworkDevices><Device>-1</Device><Device>4660</Device></IN_NetworkDevices>"
        "<OUT_NetworkDevices></OUT_NetworkDevices><NEW_NetworkDevices><Device>-9223372036854775808</Device>"
        "</NEW_NetworkDevices></NetworkFilterSettings>";
    {
        // The inner block ends the file object's life, which flushes and closes the file before
        // the store reads it.
        QFile file(QString::fromStdString((settingsFolder / BLocalSettings::kFileName).string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LocalSettings>" + element + "</LocalSettings>\n");
    }
    BLocalSettings store(settingsFolder);
    CNetworkFilterSettings& group = CNetworkFilterSettings::GetInstance(store);
    EXPECT_EQ(&CNetworkFilterSettings::GetInstance(store), &group);
    ASSERT_TRUE(store.Load(QString(), true));
    // Two ids from the first list and one from the last make three; the empty list adds none.
    EXPECT_EQ(group.GetCategories().size(), 3U);
    ASSERT_TRUE(store.Save());
    const QByteArray written = ReadFile(settingsFolder / BLocalSettings::kFileName);
    // Written in id order: 4660 before the ids whose high bit is set.
    EXPECT_EQ(Element(written, "NetworkFilterSettings").toStdString(),
              "<NetworkFilterSettings><IN_NetworkDevices><Device>4660</Device><Device>-1</Device></IN_NetworkDevices>"
              "<OUT_NetworkDevices/><NEW_NetworkDevices><Device>-9223372036854775808</Device>"
              "</NEW_NetworkDevices></NetworkFilterSettings>");
}

TEST(NetworkFilterGroup, HandsTheOpenSessionItsMarks)
{
    NiceMock<testcommon::FakeKestor> session;
    NiceMock<testcommon::FakeSessionLibrary> library;
    library.live = &session;
    BKestorHolder holder;
    CNetworkFilterSettings group(&holder);
    // Each phase's expectation is verified and cleared before the next is set, so a call in one
    // phase cannot satisfy the count of another.
    EXPECT_CALL(session, setNetworkCategories(_, _)).Times(0);
    group.ApplyToSession();  // no session: nothing
    ::testing::Mock::VerifyAndClearExpectations(&session);
    ASSERT_EQ(holder.OpenSession(QString()), 0);
    // An empty group is still sent, with count 0, once a session is open; after one category is
    // set the count is 1.
    EXPECT_CALL(session, setNetworkCategories(_, 0)).Times(1);
    group.ApplyToSession();
    ::testing::Mock::VerifyAndClearExpectations(&session);
    group.SetNetworkCategory(12, -6);
    EXPECT_CALL(session, setNetworkCategories(_, 1)).Times(1);
    group.ApplyToSession();
}

// The SNMP agent's port as the application's exit sees it.
class ExitSnmp : public SnmpAgentPort {
public:
    // Keeps a reference to the test's log, which must outlive this object. The listener and the
    // release callbacks write to the same log, so it gives one order across them all.
    explicit ExitSnmp(std::vector<std::string>& log) : m_log(log) {}
    void StopAndJoin() override { m_log.push_back("snmp.stop"); }
    void ApplySettings() override { m_log.push_back("snmp.apply"); }
    void Shutdown() override { m_log.push_back("snmp.shutdown"); }

private:
    std::vector<std::string>& m_log;
};

class ExitListener : public SensorStateCallback {
public:
    ExitListener(std::vector<std::string>& log, std::filesystem::path settingsFile)
        : m_log(log), m_settingsFile(std::move(settingsFile))
    {
    }
    // Notes at the moment of the stop whether the settings file exists, which is how the test sees
    // that saving comes before stopping. The start is left out, so going live adds nothing to the
    // log.
    void OnRunningChanged(bool running) override
    {
        if (!running)
            m_log.push_back(std::string("machine.stop, settings saved=") +
                            (std::filesystem::exists(m_settingsFile) ? "1" : "0"));
    }

private:
    std::vector<std::string>& m_log;
    std::filesystem::path m_settingsFile;
};

// Brings the program's own singletons up in temporary folders, goes live on a fake session and
// takes everything down again. The log must match in full, so an extra agent call or a second stop
// fails the test as surely as a wrong order.
TEST(ConsoleLifecycle, StartsAndExitsInOrder)
{
    QTemporaryDir program;
    QTemporaryDir data;
    const std::filesystem::path programFolder = program.path().toStdString();
    std::filesystem::create_directories(programFolder / "rfDefinitions");
    // The band count of 1 checked after going live comes from these definitions, so changing the
    // fixture can change that number.
    std::filesystem::copy_file(
        std::filesystem::path(TEST_SOURCE_DIR) / "console-statemachine" / "fixtures" / "Definitions.bbc.all",
        programFolder / "rfDefinitions" / "Definitions.bbc.all");
    const AppPaths paths = AppPaths::ForFolders(programFolder, data.path().toStdString());
    const std::filesystem::path settingsFile = paths.LocalSettingsFolder() / BLocalSettings::kFileName;
    // Start-up may point the trace log at the temporary data folder, so the present folder is
    // remembered here and set again at the end.
    const std::filesystem::path previousLogs = BTraceLogSingleton::GetInstance().FilePath().parent_path();

    // The fake session logs to a list of its own, which keeps its calls out of the exact
    // comparison of the exit order.
    std::vector<std::string> sessionCalls;
    NiceMock<smtest::LoggingKestor> session("live", sessionCalls);
    NiceMock<testcommon::FakeSessionLibrary> library;
    library.live = &session;

    std::vector<std::string> log;
    bool registered = false;
    ASSERT_TRUE(ConsoleLifecycle::StartUp(paths, [&](BLocalSettings&) { registered = true; }));
    EXPECT_TRUE(registered);
    EXPECT_NE(BLocalSettings::GetInstance().GetNetworkFilterSettings(), nullptr);
    // No file may exist yet: only then does its presence at the stop prove that the exit wrote it.
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    // Changed in memory with no Save here, so finding the address in the file at the end shows
    // that the exit stored the current values.
    BLocalSettings::GetInstance().SetRemoteIP(QStringLiteral("192.168.7.7"));

    // The program's machine on the program's holder, manager and store.
    BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
    ExitListener listener(log, settingsFile);
    // The listener is not removed again; it is declared in this scope and so outlives the machine,
    // which is gone once Exit returns.
    machine.AddListener(&listener);
    ASSERT_EQ(machine.GoLive(QString(), false), 0);
    EXPECT_EQ(BBCManager::GetInstance()->GetMonitoredBandCount(), 1);

    ExitSnmp snmp(log);
    ConsoleLifecycle::Exit(
        &snmp, [&] { log.push_back("agent released"); }, [&] { log.push_back("ui released"); });
    EXPECT_EQ(log, (std::vector<std::string>{"snmp.shutdown", "machine.stop, settings saved=1", "agent released",
                                             "ui released"}));
    EXPECT_EQ(BSensorStateMachine::Existing(), nullptr);
    EXPECT_EQ(BKestorPtr().Get(), nullptr);
    EXPECT_TRUE(ReadFile(settingsFile).contains("192.168.7.7"));

    // The other tests of this program trace on.
    BTraceLogSingleton::GetInstance(previousLogs);
}

}  // namespace
