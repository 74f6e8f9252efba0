/*
 * Records what the state machine does to its surroundings as text entries in one shared event log,
 * so that a test can check order across objects. The fake sessions log a call and then pass it to
 * their base class, while the holder first checks that neither the machine nor the SNMP worker is
 * running and collects breaches in a list of its own. The rig's constructor builds settings,
 * sessions and ports first, then the machine, then the window and listener that refer to it. A
 * test usually calls Reach to get to a start state, acts, and reads the log through Only or
 * InOrder.
 */
#include "StateMachineRig.h"

#include "bbc/BBCSessionSource.h"
#include "support/Trace.h"
#include "ui/frames/CBaseFrame.h"

#include <Kestor/Kestor.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xercesc/util/PlatformUtils.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace smtest {

namespace {

// Drops the folder, which differs from run to run, so that expected entries can be fixed text: a
// path ending in "/rec.qrd" is logged as "rec.qrd".
std::string Base(const QString& path)
{
    return QFileInfo(path).fileName().toStdString();
}

// A null path is logged as "-", which keeps it apart from an empty one, logged as nothing between
// the brackets.
std::string Base16(const char16_t* path)
{
    return path ? Base(QString::fromUtf16(path)) : std::string("-");
}

// Xerces for the whole program and the trace log in a folder of its own.
class StateMachineEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        xercesc::XMLPlatformUtils::Initialize();
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal. If it fails, m_folder stays empty.
        char pattern[] = "/tmp/console-statemachine-logs-XXXXXX";
        if (const char* made = mkdtemp(pattern))
            m_folder = made;
        BTraceLogSingleton::GetInstance(m_folder);
    }
    // Undoes SetUp in reverse: the trace log is released before its folder is deleted, and Xerces
    // ends last.
    void TearDown() override
    {
        BTraceLogSingleton::ReleaseInstance();
        // With an error code passed in, a failed removal is ignored instead of throwing out of the
        // teardown.
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
        xercesc::XMLPlatformUtils::Terminate();
    }

private:
    std::filesystem::path m_folder;
};

// The variable exists only so that its initialiser registers the environment before main runs the
// tests. GoogleTest takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new StateMachineEnvironment);

}  // namespace

// The entry is written before the base class acts, so a start that fails still shows in the log.
int LoggingKestor::startSensor(bool* isMaster, const char16_t* address, char16_t** holder)
{
    Log("startSensor(" + Base16(address) + ")");
    return FakeKestor::startSensor(isMaster, address, holder);
}

void LoggingKestor::enableHdRtfft(bool on)
{
    Log("enableHdRtfft(" + std::to_string(on) + ")");
    FakeKestor::enableHdRtfft(on);
}

void LoggingKestor::setUnknownNetworkMode(bool on)
{
    Log("setUnknownNetworkMode(" + std::to_string(on) + ")");
    FakeKestor::setUnknownNetworkMode(on);
}

void LoggingKestor::setNetworkCategories(const NetworkCategory* categories, int count)
{
    Log("setNetworkCategories(" + std::to_string(count) + ")");
    FakeKestor::setNetworkCategories(categories, count);
}

bool LoggingKestor::monitorBands(const kestor::RfRange* ranges, int count)
{
    Log("monitorBands(" + std::to_string(count) + ")");
    return FakeKestor::monitorBands(ranges, count);
}

bool LoggingKestor::setAntenna(int antenna)
{
    Log("setAntenna(" + std::to_string(antenna) + ")");
    return FakeKestor::setAntenna(antenna);
}

bool LoggingKestor::startFifo(int intervalSeconds)
{
    Log("startFifo(" + std::to_string(intervalSeconds) + ")");
    return FakeKestor::startFifo(intervalSeconds);
}

int LoggingKestor::startRecording(const char16_t* path, const char16_t* settingsFile, int stopMode, int stopLimit,
                                  std::uint64_t headerTag, const char16_t* const* configFiles)
{
    Log("startRecording(" + Base16(path) + "," + std::to_string(stopMode) + "," + std::to_string(stopLimit) + ")");
    // Without this, a second recording would add its view files to those of the first.
    recordedViewFiles.clear();
    // The array has no count and ends at a null pointer; a null array means no files. For {a, b,
    // null} two names are kept. They are copied as strings because the caller's pointers may not
    // last beyond the call.
    for (const char16_t* const* file = configFiles; file && *file; ++file)
        recordedViewFiles.push_back(QString::fromUtf16(*file).toStdString());
    recordedHeaderTag = headerTag;
    recordedSettingsFile = settingsFile ? QString::fromUtf16(settingsFile).toStdString() : std::string();
    return FakeKestor::startRecording(path, settingsFile, stopMode, stopLimit, headerTag, configFiles);
}

void LoggingKestor::stopRecording()
{
    Log("stopRecording");
    FakeKestor::stopRecording();
}

void LoggingKestor::seek(int seconds)
{
    Log("seek(" + std::to_string(seconds) + ")");
    FakeKestor::seek(seconds);
}

void LoggingKestor::pause()
{
    Log("pause");
    FakeKestor::pause();
}

void LoggingKestor::play()
{
    Log("play");
    FakeKestor::play();
}

bool LoggingKestor::saveReplayAs(const char16_t* path)
{
    Log("saveReplayAs(" + Base16(path) + ")");
    return FakeKestor::saveReplayAs(path);
}

// Adds to the violations and lets the operation go on, so a test sees the breach at its end; one
// call can add both entries. Either pointer may be null, as both are until the rig sets them, and
// its check is then skipped.
void CheckingHolder::Check(const char* what)
{
    if (machine && machine->IsSessionRunning())
        m_violations.push_back(std::string(what) + " while running");
    if (snmpWorking && snmpWorking->load())
        m_violations.push_back(std::string(what) + " while the SNMP worker runs");
}

// Logged after the call because the entry carries the result, for example "holder.open(live)=0".
// Anything logged during the opening therefore stands before it. An empty file name is shown as
// "live".
int CheckingHolder::OpenSession(const QString& playbackFile)
{
    Check("open");
    const int result = m_holder.OpenSession(playbackFile);
    m_log.push_back("holder.open(" + (playbackFile.isEmpty() ? std::string("live") : Base(playbackFile)) +
                    ")=" + std::to_string(result));
    return result;
}

// Logged before the call, unlike an open, so entries made during the closing come after this one.
void CheckingHolder::CloseSession()
{
    Check("close");
    m_log.push_back("holder.close");
    m_holder.CloseSession();
}

// With enterReplayFails set, the real holder is not called at all and its session stays as it was;
// the attempt is still logged, with -1.
int CheckingHolder::EnterReplay(const QString& settingsFile, std::uint64_t headerTag, const QStringList& configFiles)
{
    Check("enterReplay");
    const int result = enterReplayFails ? -1 : m_holder.EnterReplay(settingsFile, headerTag, configFiles);
    m_log.push_back("holder.enterReplay(" + std::to_string(configFiles.size()) + ")=" + std::to_string(result));
    return result;
}

// Only the target state decides: with 2 in vetoes, a change from 1 to 2 is logged as "L.vote 1>2
// no" and refused, and so is a change to 2 from anywhere else.
bool LoggingListener::CanChangeState(int currentState, int newState)
{
    const bool allowed = vetoes.count(newState) == 0;
    m_log.push_back(m_name + ".vote " + std::to_string(currentState) + ">" + std::to_string(newState) +
                    (allowed ? "" : " no"));
    return allowed;
}

void LoggingListener::OnStateChanged(int oldState, int newState)
{
    m_log.push_back(m_name + ".state " + std::to_string(oldState) + ">" + std::to_string(newState));
}

void LoggingListener::OnRunningChanged(bool running)
{
    m_log.push_back(m_name + ".running " + std::to_string(running));
}

void LoggingListener::OnSensorTypeChanged(int newSensorType)
{
    m_log.push_back(m_name + ".type " + std::to_string(newSensorType));
}

// Can be called repeatedly: with no worker it only logs and clears the flag. The stop flag is
// reset after the join, or the next worker would leave its loop at once.
void ThreadedSnmp::StopAndJoin()
{
    m_log.push_back("snmp.stop");
    if (m_worker.joinable()) {
        m_stop = true;
        m_worker.join();
        m_stop = false;
    }
    // Cleared only after the join, so the holder's check still sees a worker that could be reading
    // the session.
    working = false;
}

// The call is logged even when it starts nothing. A worker starts only in the live state and only
// if none exists, since assigning to a joinable std::thread would terminate the program.
void ThreadedSnmp::ApplySettings()
{
    m_log.push_back("snmp.apply");
    if (m_worker.joinable() || !machine || !machine->IsState(BSensorStateMachine::kLive))
        return;
    // Set before the thread is created, so there is no moment when the worker reads while the flag
    // says it does not.
    working = true;
    m_worker = std::thread([this] {
        // The session pointer is a temporary that is gone before the sleep, so each pass fetches
        // it anew. The worker changes nothing but the atomic counter; it must not write to the
        // event log, which is a plain vector without a lock.
        while (!m_stop) {
            // The one thing the agent does with the session without the GUI thread: use it.
            if (BKestorPtr().Get())
                ++reads;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

CBaseFrame* TestMainFrame::CreateViewFrame(std::uint32_t viewCommand)
{
    return makeFrame ? makeFrame(viewCommand) : nullptr;
}

// Answers at once with the choice the test has set, so no dialog waits for a user.
int TestMainFrame::ShowSensorErrorDialog(int entry)
{
    m_log.push_back("window.errorDialog(" + std::to_string(entry) + ")");
    return errorDialogChoice;
}

void TestMainFrame::ShowConnectionDialog(bool skipFirstDisplay)
{
    m_log.push_back("window.connectionDialog(skip=" + std::to_string(skipFirstDisplay) + ")");
}

void TestMainFrame::ShowRecordingInformation(const CaptureInfo& info, const QString& recordingFile)
{
    m_log.push_back("window.recordingInfo(" + Base(recordingFile) + "," + std::to_string(info.sizeKB) + ")");
}

void TestMainFrame::ShowStatusMessage(int stringId)
{
    m_log.push_back("window.status(" + std::to_string(stringId) + ")");
}

void TestMainFrame::ShowMessage(int stringId)
{
    m_log.push_back("window.messageBar(" + std::to_string(stringId) + ")");
}

void TestMainFrame::ShowControlPanel(bool show)
{
    m_log.push_back("window.controlPanel(" + std::to_string(show) + ")");
}

void TestMainFrame::SetStateText(int stringId)
{
    m_log.push_back("window.stateText(" + std::to_string(stringId) + ")");
}

void TestMainFrame::ShowMessageBox(int stringId, BMessageNotifier::Icon icon)
{
    m_log.push_back("window.message(" + std::to_string(stringId) + "," + std::to_string(static_cast<int>(icon)) + ")");
}

void TestMainFrame::UpdatePlaybackPosition(const CaptureInfo& info)
{
    m_log.push_back("window.position(" + std::to_string(info.currentTime) + ")");
}

// Returns an empty string when told to save nothing or when the file can't be opened. The number
// in the name is the count of earlier saves, giving "view1-0.xml", then "view1-1.xml". Paths stay
// in savedFiles after the files are deleted, so names don't repeat and a test can look for the
// removal.
QString LoggingView::SaveToTempFile()
{
    m_log.push_back(m_name + ".save");
    if (saveNothing)
        return QString();
    const QString path = QDir(m_folder).filePath(QString::fromStdString(m_name) + QStringLiteral("-%1.xml").arg(savedFiles.size()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("<SpectrumView/>\n");
    savedFiles.push_back(path);
    return path;
}

void LoggingView::OpenViewFile(const QString& path, bool sensorTypeChanged)
{
    m_log.push_back(m_name + ".open(" + Base(path) + ",changed=" + std::to_string(sensorTypeChanged) + ")");
}

void LoggingView::LoadDefaultView()
{
    m_log.push_back(m_name + ".loadDefault");
}

// The order matters: the ports hold plain pointers to the members built before them, and the
// window and the registration need a finished machine.
Rig::Rig()
{
    const std::filesystem::path root = folder.path().toStdString();
    // The recording's own copy of the settings file: another user's sensor mode and address.
    {
        // Its sensor mode, 2, differs from the 1 of the user's store below, so a test can tell
        // which of the two files a value came from.
        BLocalSettings recorded(root / "recorded");
        recorded.SetRemoteIP(QStringLiteral("10.9.9.9"));
        recorded.SetSensorMode(2);
        recorded.Save();
    }
    store = std::make_unique<BLocalSettings>(root / "LocalSettings");
    store->SetRemoteIP(QStringLiteral("10.1.1.1"));
    store->SetSensorMode(1);
    store->Save();

    // The function asks for the machine at call time and tests it for null, because the machine is
    // made only at the end of this constructor.
    manager = std::make_unique<BBCManager>(
        bbcSettings, BBCSessionSource::Holder(), [this] { return machine && machine->IsSlave(); },
        std::filesystem::path(TEST_SOURCE_DIR) / "console-statemachine" / "fixtures" / "Definitions.bbc.all");
    monitoring = std::make_unique<BBCMonitoring>(manager.get());
    networkFilter = std::make_unique<CNetworkFilterSettings>(&holder);

    library.live = &live;
    library.playback = &playback;
    library.replay = &replay;
    // The cast relies on the library handing out only the three LoggingKestor objects set above.
    // The capture information is left alone, so a recording opened a second time reports the same
    // data.
    ON_CALL(library, Shutdown).WillByDefault([this](Kestor* session) {
        // An ended session starts from scratch when the library hands it out again.
        auto* fake = static_cast<LoggingKestor*>(session);
        fake->canned.status = 2;
        fake->canned.monitoredBands.clear();
        fake->canned.channels.clear();
        (void)this;
    });

    // The recording: a zone of its own, two view files and its settings.
    recordedView1 = QDir(folder.path()).filePath(QStringLiteral("Office.xml")).toStdU16String();
    recordedView2 = QDir(folder.path()).filePath(QStringLiteral("__unnamed2__.xml")).toStdU16String();
    recordedSettings = QString::fromStdString((root / "recorded" / BLocalSettings::kFileName).string()).toStdU16String();
    // These pointers lead into the rig's own strings, which must not be reassigned while the
    // play-back session uses them. The third element stays null and ends the list.
    recordedViews[0] = recordedView1.c_str();
    recordedViews[1] = recordedView2.c_str();
    CaptureInfo& info = playback.canned.captureInfo;
    // EST lies five hours west of UTC, 18000 seconds, and daylight time shifts it by one hour.
    info.secondsWest = 5 * 3600;
    info.daylight = 1;
    info.daylightBias = -3600;
    info.standardZoneName = "EST";
    info.daylightZoneName = "EDT";
    info.configFileCount = 2;
    info.configPaths = recordedViews;
    info.settingsPath = recordedSettings.c_str();
    info.currentTime = 1'600'000'123;
    replay.canned.captureInfo.secondsWest = -1;

    dispatcher = std::make_unique<SessionEventDispatcher>();

    SensorStatePorts ports;
    ports.holder = &holder;
    ports.monitoring = monitoring.get();
    ports.store = store.get();
    ports.ui = &ui;
    ports.views = this;
    ports.timeZone = &timeZone;
    ports.alertDefaults = &alerts;
    ports.networkCategories = networkFilter.get();
    // Four 16-bit fields, 1.2.3.4. All differ, so swapped fields would show, and the value is not
    // the program's own version.
    ports.fileVersion = 0x0001000200030004ULL;
    machine = std::make_unique<BSensorStateMachine>(ports);
    // The holder and the SNMP port are made before the machine, so they get their pointers to it
    // only now.
    holder.machine = machine.get();
    holder.snmpWorking = &snmp.working;
    snmp.machine = machine.get();
    window = std::make_unique<TestMainFrame>(*machine, snmp, *store, log);
    listener = std::make_unique<LoggingListener>("L", log);
    registration = std::make_unique<BSensorStateMachine::Registration>(*machine, listener.get());
}

// The listener is still alive while its registration is removed and the machine is destroyed. The
// worker is joined before the members go, as it reads the session. Resetting an empty pointer does
// nothing, so a test may already have taken parts down itself.
Rig::~Rig()
{
    registration.reset();
    window.reset();
    machine.reset();
    snmp.StopAndJoin();
}

// Null stands for a view that is not open, and also for a command that is neither of the two
// views.
BSpectrumViewPort* Rig::GetSpectrumView(std::uint32_t viewCommand)
{
    if (!viewsOpen)
        return nullptr;
    if (viewCommand == BSensorStateMachine::kFirstSpectrumView)
        return &view1;
    if (viewCommand == BSensorStateMachine::kSecondSpectrumView)
        return &view2;
    return nullptr;
}

// Recording and replay go through live first, while play-back starts directly; a failed step skips
// those that follow. "idle", like an unknown name, runs no operation and returns true.
bool Rig::Reach(const std::string& state)
{
    bool reached = true;
    if (state == "live" || state == "recording" || state == "replay")
        reached = machine->GoLive(QString(), false) == 0;
    if (reached && state == "recording")
        reached = machine->StartRecording(folder.filePath(QStringLiteral("rec.qrd")), 1, 30) == 0;
    if (reached && state == "replay")
        reached = machine->InstantReplay(0) == 0;
    if (state == "playback")
        reached = machine->BeginPlayback(RecordingFile()) == 0;
    // The way to the start state is forgotten, even after a failure, so the test sees only the
    // entries it causes itself.
    log.clear();
    return reached;
}

std::vector<std::string> Only(const EventLog& log, const std::string& prefix)
{
    std::vector<std::string> kept;
    for (const std::string& entry : log) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. An empty prefix keeps every entry.
        if (entry.rfind(prefix, 0) == 0)
            kept.push_back(entry);
    }
    return kept;
}

::testing::AssertionResult InOrder(const EventLog& log, const std::vector<std::string>& expected)
{
    // The position only moves forward, and each expected text takes the earliest match, which
    // leaves the most entries for the rest. With the log a, b, a, expecting b then a succeeds, but
    // b then b fails. An empty expectation succeeds.
    std::size_t at = 0;
    for (const std::string& want : expected) {
        // A final asterisk asks for a prefix: "live.seek*" matches "live.seek(5)". Without it the
        // whole entry must be equal.
        const bool prefix = !want.empty() && want.back() == '*';
        const std::string stem = prefix ? want.substr(0, want.size() - 1) : want;
        while (at < log.size() && !(prefix ? log[at].rfind(stem, 0) == 0 : log[at] == stem))
            ++at;
        if (at == log.size()) {
            std::string text;
            for (const std::string& entry : log)
                text += "\n  " + entry;
            return ::testing::AssertionFailure() << "\"" << want << "\" missing or out of order in:" << text;
        }
        // Steps past the match, so one entry can't satisfy two expectations.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace smtest
