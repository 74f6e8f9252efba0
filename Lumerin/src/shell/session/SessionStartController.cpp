/*
 * Ties session start to the main window by joining the starter, its dialog host and the status
 * panes, and by receiving the notifications of the session and the state machine. Connects and
 * restarts go through single-shot timers, so their modal dialogs run from the event loop and not
 * inside the caller. A status update takes a fresh snapshot of facts, turns it into texts, hands
 * these to the panes and then tells the window through a hook. The callback hooks are optional and
 * tested before each call.
 */
#include "session/SessionStartController.h"

#include "bbc/BBCManager.h"
#include "session/BKestorPtr.h"
#include "session/BSensorStateMachine.h"
#include "session/PredefinedViews.h"
#include "settings/BLocalSettings.h"
#include "support/Trace.h"
#include "ui/ShellPrompts.h"

#include <QMainWindow>
#include <QTimer>

namespace {

// The facts of the status texts from the program's state machine, session and bands.
StatusFacts ProgramStatusFacts()
{
    StatusFacts facts;
    const BLocalSettings& settings = BLocalSettings::GetInstance();
    // Read before the state machine is looked up, since the idle text also names a stored remote
    // address.
    facts.sensorMode = settings.GetSensorMode();
    facts.remoteAddress = settings.GetRemoteIP();
    if (const BSensorStateMachine* machine = BSensorStateMachine::Existing()) {
        facts.state = machine->GetState();
        facts.paused = machine->IsPaused();
        facts.slave = machine->IsSlave();
        facts.sensorType = machine->GetSensorType();
        if (facts.state != BSensorStateMachine::kIdle) {
            // Held only for this block. The state and the session are fetched separately, so the
            // session is tested even though the state is not idle.
            const BKestorPtr session;
            if (session) {
                // Both times are made signed before the subtraction, so a data time before the
                // start gives a negative number, which the elapsed text shows as zero, and not a
                // huge wrapped one.
                facts.elapsedSeconds = static_cast<std::int64_t>(machine->GetDataTime()) -
                                       static_cast<std::int64_t>(session->getStartTime());
                facts.wifiSupported = session->isWifiSupported();
                facts.hasWifiNic = session->hasWifiNic();
            }
        }
    }
    // Idle shows no bands, so the manager is not made for it.
    const BBCManager* bands = facts.state != BSensorStateMachine::kIdle ? BBCManager::GetInstance() : nullptr;
    if (bands != nullptr) {
        for (const BBCBand* band : bands->GetMonitoredBands()) {
            const BBCRFRange& range = band->GetRFRange();
            // A negative frequency is raised to 0 before the cast; -1 would otherwise become about
            // 1.8e19 Hz.
            facts.bands.push_back({static_cast<std::uint64_t>(std::max<std::int64_t>(range.GetStartFreq(), 0)),
                                   static_cast<std::uint64_t>(std::max<std::int64_t>(range.GetEndFreq(), 0))});
        }
    }
    return facts;
}

}  // namespace

// The starter keeps a reference to the host, so m_host has to stay declared before m_starter. The
// host's status callback reaches m_panes, which is built after both, so it may run only once
// construction is done.
SessionStartController::SessionStartController(QMainWindow& frame, CXTPColoredStatusBar& bar, SensorControl& sensor,
                                               bool debug, Hooks hooks)
    : m_frame(&frame),
      m_sensor(sensor),
      m_hooks(std::move(hooks)),
      m_host(&frame, [this](bool keep) { UpdateStatus(keep); }),
      m_starter(sensor, m_host, debug),
      m_panes(bar),
      m_statusRefresh(new QTimer(this))
{
    m_host.SetRestartScheduler([this] { ScheduleRestart(); });
    // The elapsed time and the adapter warning between changes; the indicators stay.
    connect(m_statusRefresh, &QTimer::timeout, this, [this] { UpdateStatus(true); });
    // The elapsed text counts whole minutes, so a refresh each 20 seconds keeps it less than half
    // a minute behind.
    m_statusRefresh->start(kStatusRefreshMs);
}

void SessionStartController::ScheduleStartupConnect(bool skipDialog)
{
    // With this object as the timer's context, Qt drops the call if the controller is destroyed
    // first.
    QTimer::singleShot(kStartupConnectMs, this, [this, skipDialog] { m_starter.Connect(skipDialog); });
}

void SessionStartController::ScheduleRestart()
{
    // The delay lets the settings command return before the restart, which may open the set-up
    // dialog.
    QTimer::singleShot(kRestartMs, this, [this] { m_starter.OnRestart(); });
}

// Every status change ends here, whether from the refresh timer, the host or an adapter change.
// The hook runs last, so the window sees panes that are already up to date.
void SessionStartController::UpdateStatus(bool keep)
{
    const StatusFacts facts = ProgramStatusFacts();
    m_panes.Update(BuildStatusTexts(facts), facts.slave, keep);
    if (m_hooks.statusUpdated)
        m_hooks.statusUpdated();
}

void SessionStartController::OnClassifierLoadFailed()
{
    ShellPrompts::AskString(kClassifierFailedString, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Error);
}

void SessionStartController::OnPlaybackPulse()
{
    if (m_hooks.playbackPulse)
        m_hooks.playbackPulse();
}

void SessionStartController::OnRecordStopCriteriaMet()
{
    if (m_hooks.recordStopCriteriaMet)
        m_hooks.recordStopCriteriaMet();
}

void SessionStartController::OnRecordWriteFailed(int error)
{
    if (m_hooks.recordWriteFailed)
        m_hooks.recordWriteFailed(error);
}

void SessionStartController::OnRunningChanged(bool running)
{
    // A stop puts up the message and a start brings the control panel; the SNMP worker follows in
    // both cases.
    if (!running) {
        if (m_hooks.showMessage) {
            m_hooks.showMessage(kNotConnectedString);
        }
    } else if (m_hooks.showControlPanel) {
        m_hooks.showControlPanel();
    }
    if (m_hooks.setSnmpActive) {
        m_hooks.setSnmpActive(running);
    }
}

void SessionStartController::OnSensorTypeChanged(int newSensorType)
{
    // An empty folder would turn the paths below into ones relative to the working directory, so
    // nothing is installed without both.
    if (m_hooks.programFolder.empty() || m_hooks.dataFolder.empty()) {
        return;
    }
    // Without a session the RFID key is used, the same as for a sensor without Wi-Fi.
    const BKestorPtr session;
    const std::string_view key = session && session->isWifiSupported() ? BLocalSettings::kSensorTypeWifi
                                                                        : BLocalSettings::kSensorTypeRfid;
    PredefinedViewSettings settings{
        [](std::string_view sensorKey) { return BLocalSettings::GetInstance().IsDefaultViewSet(sensorKey); },
        [](const QString& name, int index, std::string_view sensorKey) {
            BLocalSettings::GetInstance().SetDefaultSpectrumView(name, index, sensorKey);
        }};
    InstallPredefinedViews({m_hooks.programFolder / "Predefined", m_hooks.dataFolder / "LocalSettings" / "SavedSpectrumViews"},
                           newSensorType, key, settings);
}
