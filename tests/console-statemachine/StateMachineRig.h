#pragma once
// The state machine wired to fakes that write one ordered event log: the listeners' votes and
// notifications, the holder's opens and closes, the calls on the three fake sessions, the
// spectrum views, the UI, the alert defaults and the main window's SNMP port. A real settings
// store in a temporary folder and a real band and channel manager on a small file.

#include "bbc/BBCManager.h"
#include "bbc/BBCSettings.h"
#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"
#include "format/DisplayTimeZone.h"
#include "ports/AlertDefaultsPort.h"
#include "ports/CNetworkFilterSettings.h"
#include "ports/SnmpAgentPort.h"
#include "ports/BSpectrumViewPort.h"
#include "session/BSensorStateMachine.h"
#include "session/SessionEventDispatcher.h"
#include "settings/BLocalSettings.h"
#include "ui/ports/CMainFrameBase.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace smtest {

using EventLog = std::vector<std::string>;

// A fake session whose state-changing calls are logged as "<name>.<call>".
class LoggingKestor : public testcommon::FakeKestor {
public:
    LoggingKestor(std::string name, EventLog& log) : m_name(std::move(name)), m_log(log) {}

    int startSensor(bool* isMaster, const char16_t* address, char16_t** holder) override;
    void enableHdRtfft(bool on) override;
    void setUnknownNetworkMode(bool on) override;
    void setNetworkCategories(const NetworkCategory* categories, int count) override;
    bool monitorBands(const kestor::RfRange* ranges, int count) override;
    bool setAntenna(int antenna) override;
    bool startFifo(int intervalSeconds) override;
    int startRecording(const char16_t* path, const char16_t* settingsFile, int stopMode, int stopLimit,
                       std::uint64_t headerTag, const char16_t* const* configFiles) override;
    void stopRecording() override;
    void seek(int seconds) override;
    void pause() override;
    void play() override;
    bool saveReplayAs(const char16_t* path) override;

    // What the last startRecording was handed.
    std::vector<std::string> recordedViewFiles;
    std::uint64_t recordedHeaderTag = 0;
    std::string recordedSettingsFile;

private:
    void Log(const std::string& call) { m_log.push_back(m_name + "." + call); }

    std::string m_name;
    EventLog& m_log;
};

// The holder: the console's own, with every open, replay and close logged and checked against
// the running flag and the SNMP worker.
class CheckingHolder : public SensorSessionHolder {
public:
    CheckingHolder(EventLog& log, std::vector<std::string>& violations) : m_log(log), m_violations(violations) {}

    Kestor* Session() const override { return m_holder.Session(); }
    int OpenSession(const QString& playbackFile) override;
    void CloseSession() override;
    int EnterReplay(const QString& settingsFile, std::uint64_t headerTag, const QStringList& configFiles) override;
    bool OpenedUnfinishedRecording() const override { return m_holder.OpenedUnfinishedRecording(); }
    QStringList UnfinishedRecordingMissingKinds() const override { return m_holder.UnfinishedRecordingMissingKinds(); }

    const BSensorStateMachine* machine = nullptr;
    const std::atomic<bool>* snmpWorking = nullptr;
    bool enterReplayFails = false;

private:
    void Check(const char* what);

    BKestorHolder m_holder;
    EventLog& m_log;
    std::vector<std::string>& m_violations;
};

// A listener that logs everything and vetoes the states it is told to.
class LoggingListener : public SensorStateCallback {
public:
    LoggingListener(std::string name, EventLog& log) : m_name(std::move(name)), m_log(log) {}

    bool CanChangeState(int currentState, int newState) override;
    void OnStateChanged(int oldState, int newState) override;
    void OnRunningChanged(bool running) override;
    void OnSensorTypeChanged(int newSensorType) override;

    std::set<int> vetoes;

private:
    std::string m_name;
    EventLog& m_log;
};

// The SNMP agent's port with a real worker thread that reads the session pointer.
class ThreadedSnmp : public SnmpAgentPort {
public:
    explicit ThreadedSnmp(EventLog& log) : m_log(log) {}
    ~ThreadedSnmp() override { StopAndJoin(); }

    void StopAndJoin() override;
    void ApplySettings() override;

    const BSensorStateMachine* machine = nullptr;
    std::atomic<bool> working{false};
    std::atomic<long> reads{0};

private:
    EventLog& m_log;
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
};

// The console's main window as far as the foundation asks: dialogs logged.
class TestMainFrame : public CMainFrameBase {
public:
    TestMainFrame(BSensorStateMachine& machine, SnmpAgentPort& snmp, BLocalSettings& store, EventLog& log)
        : CMainFrameBase(machine, snmp, &store), m_log(log)
    {
    }

    int errorDialogChoice = 1;
    std::function<CBaseFrame*(std::uint32_t)> makeFrame;

    // FrameHost: what views ask of the pane.
    void ShowMessage(int stringId) override;
    void ShowControlPanel(bool show) override;

protected:
    CBaseFrame* CreateViewFrame(std::uint32_t viewCommand) override;
    int ShowSensorErrorDialog(int entry) override;
    void ShowConnectionDialog(bool skipFirstDisplay) override;
    void ShowRecordingInformation(const CaptureInfo& info, const QString& recordingFile) override;
    void ShowStatusMessage(int stringId) override;
    void SetStateText(int stringId) override;
    void ShowMessageBox(int stringId, BMessageNotifier::Icon icon) override;
    void UpdatePlaybackPosition(const CaptureInfo& info) override;

private:
    EventLog& m_log;
};

// A spectrum view whose saves write real files (so their removal shows) and whose calls are logged.
class LoggingView : public BSpectrumViewPort {
public:
    LoggingView(std::string name, EventLog& log, QString folder) : m_name(std::move(name)), m_log(log), m_folder(folder) {}

    QString SaveToTempFile() override;
    void OpenViewFile(const QString& path, bool sensorTypeChanged) override;
    void LoadDefaultView() override;

    std::vector<QString> savedFiles;
    bool saveNothing = false;

private:
    std::string m_name;
    EventLog& m_log;
    QString m_folder;
};

class LoggingUi : public SensorStateUi {
public:
    explicit LoggingUi(EventLog& log) : m_log(log) {}
    void PumpMessages() override
    {
        m_log.push_back("ui.pump");
        if (onPump)
            onPump();
    }
    std::function<void()> onPump;
    void BeginWaitCursor() override { ++depth; }
    void EndWaitCursor() override { --depth; }
    int depth = 0;

private:
    EventLog& m_log;
};

class LoggingAlerts : public AlertDefaultsPort {
public:
    explicit LoggingAlerts(EventLog& log) : m_log(log) {}
    void SelectDefaultCategories() override { m_log.push_back("alerts.defaults"); }

private:
    EventLog& m_log;
};

// Everything together; the machine is made last and destroyed first.
class Rig : public SpectrumViewSource {
public:
    Rig();
    ~Rig() override;

    BSpectrumViewPort* GetSpectrumView(std::uint32_t viewCommand) override;

    // Drives the machine into a start state through its own operations: "idle", "live",
    // "recording", "playback", "replay". False when an operation failed.
    bool Reach(const std::string& state);
    // The recording the play-back session plays.
    QString RecordingFile() const { return folder.filePath(QStringLiteral("capture.qrd")); }
    QString OtherRecordingFile() const { return folder.filePath(QStringLiteral("other.qrd")); }

    EventLog log;
    std::vector<std::string> violations;
    QTemporaryDir folder;
    std::unique_ptr<BLocalSettings> store;
    BBCSettings bbcSettings;
    std::unique_ptr<BBCManager> manager;
    std::unique_ptr<BBCMonitoring> monitoring;
    format::DisplayTimeZone timeZone;
    LoggingUi ui{log};
    LoggingAlerts alerts{log};
    CheckingHolder holder{log, violations};
    std::unique_ptr<CNetworkFilterSettings> networkFilter;
    LoggingView view1{"view1", log, folder.path()};
    LoggingView view2{"view2", log, folder.path()};
    bool viewsOpen = true;
    ::testing::NiceMock<LoggingKestor> live{"live", log};
    ::testing::NiceMock<LoggingKestor> playback{"play", log};
    ::testing::NiceMock<LoggingKestor> replay{"replay", log};
    ::testing::NiceMock<testcommon::FakeSessionLibrary> library;
    std::unique_ptr<SessionEventDispatcher> dispatcher;
    ThreadedSnmp snmp{log};
    std::unique_ptr<BSensorStateMachine> machine;
    std::unique_ptr<TestMainFrame> window;
    std::unique_ptr<LoggingListener> listener;
    std::unique_ptr<BSensorStateMachine::Registration> registration;

    // Recording's zone and view files, as the play-back session reports them.
    std::u16string recordedView1;
    std::u16string recordedView2;
    std::u16string recordedSettings;
    const char16_t* recordedViews[3] = {nullptr, nullptr, nullptr};
};

// The log entries of one kind (prefix), in order.
std::vector<std::string> Only(const EventLog& log, const std::string& prefix);
// True when `expected` appears in `log` in order (other entries may come between).
::testing::AssertionResult InOrder(const EventLog& log, const std::vector<std::string>& expected);

}  // namespace smtest
