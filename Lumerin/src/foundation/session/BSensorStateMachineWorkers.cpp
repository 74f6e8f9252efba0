// The workers behind the state machine's operations, each in its fixed order of steps.

#include "session/BSensorStateMachine.h"

#include "ports/AlertDefaultsPort.h"
#include "ports/NetworkCategoriesPort.h"
#include "ports/BSpectrumViewPort.h"
#include "session/CompletedRecordingNotice.h"
#include "settings/BLocalSettings.h"
#include "support/Trace.h"

#include <Kestor/Kestor.h>

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// A session delivers data from status 4 (a band monitored) on.
constexpr int kStatusMonitoring = 4;
// These two values are what setAntenna expects in this file; the rest of the machine carries the
// choice as a bool.
constexpr int kAntennaInternal = 0;
constexpr int kAntennaExternal = 1;
constexpr int kSecondsPerMinute = 60;

// Returns an owned copy. A c_str() pointer taken from it lasts only as long as that string, so
// callers keep the result in a local variable across the session call.
std::u16string Wide(const QString& text)
{
    return text.toStdU16String();
}

// The recording's spectrum view files, copied while the session's pointers are valid.
QStringList ConfigFilesOf(const CaptureInfo& info)
{
    // A recording without a path list gives an empty list, which openRecordedViews takes as
    // nothing to open.
    QStringList files;
    if (!info.configPaths)
        return files;
    // The array carries no count: a null pointer ends it, so an array holding just that null gives
    // an empty list.
    for (const char16_t* const* path = info.configPaths; *path; ++path)
        files << QString::fromUtf16(*path);
    return files;
}

}  // namespace

template <typename Call> void BSensorStateMachine::notifyAll(Call call)
{
    // Over a copy: a listener may remove itself or another; one removed meanwhile is skipped.
    const std::vector<SensorStateCallback*> listeners = m_listeners;
    for (SensorStateCallback* listener : listeners) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            call(*listener);
    }
}

// Asks the listeners in order and stops at the first refusal, so later ones may not hear of the
// attempt. With no listeners the change is allowed. Workers call this before they change anything,
// which lets them return -1 without undoing a step.
bool BSensorStateMachine::vote(int newState)
{
    const std::vector<SensorStateCallback*> listeners = m_listeners;
    for (SensorStateCallback* listener : listeners) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
            continue;
        if (!listener->CanChangeState(m_state, newState))
            return false;
    }
    return true;
}

// The new state is stored before the listeners are called, so a listener that reads GetState()
// sees the new one and gets the old one as an argument. Equal states are not filtered out:
// saveReplay relies on a 3 to 3 call to make listeners look again.
void BSensorStateMachine::setState(int newState)
{
    const int oldState = m_state;
    m_state = newState;
    if (newState == kIdle)
        m_preRecordBuffer = false;  // the live session, and its buffer, are gone
    notifyAll([&](SensorStateCallback& listener) { listener.OnStateChanged(oldState, newState); });
}

void BSensorStateMachine::setRunning(bool running)
{
    // Stored first, so IsSessionRunning() already agrees with what the listeners are told. The
    // calls are direct: when this returns, each listener has reacted, and the workers count on
    // that before they close or replace a session.
    m_running = running;
    notifyAll([&](SensorStateCallback& listener) { listener.OnRunningChanged(running); });
}

// Reads the type from the current session, so it must run after the session has started. Without a
// session, or with the same type, nothing changes and no listener is called.
void BSensorStateMachine::updateSensorType()
{
    Kestor* current = session();
    if (!current)
        return;
    const int type = current->isWifiSupported() ? kSensorTypeWifi : kSensorTypeRfid;
    if (type == m_sensorType)
        return;
    // The old type is kept for the length of the notification and then reset to unknown. Going
    // from 1 to 2, listeners can read 1 as the previous type; afterwards it reads 0.
    m_previousSensorType = m_sensorType;
    m_sensorType = type;
    notifyAll([&](SensorStateCallback& listener) { listener.OnSensorTypeChanged(type); });
    m_previousSensorType = kSensorTypeUnknown;
}

void BSensorStateMachine::pumpMessages()
{
    if (m_ports.ui)
        m_ports.ui->PumpMessages();
}

Kestor* BSensorStateMachine::session() const
{
    return m_ports.holder->Session();
}

void BSensorStateMachine::closeSession()
{
    m_ports.holder->CloseSession();
}

// Gives the temporary files to the caller, who must pass them to removeTempViewFiles once the
// session has taken them in. A view that is absent or gives no path is left out, so the list may
// hold zero, one or two names, and a name's position does not tell which view it came from.
QStringList BSensorStateMachine::saveSpectrumViews()
{
    QStringList files;
    if (!m_ports.views)
        return files;
    for (const std::uint32_t command : {kFirstSpectrumView, kSecondSpectrumView}) {
        if (BSpectrumViewPort* view = m_ports.views->GetSpectrumView(command)) {
            const QString path = view->SaveToTempFile();
            if (!path.isEmpty())
                files << path;
        }
    }
    return files;
}

void BSensorStateMachine::removeTempViewFiles(const QStringList& files)
{
    for (const QString& file : files)
        QFile::remove(file);
}

void BSensorStateMachine::selectDefaultAlertCategories()
{
    // A port given to this machine goes before the installed one; with neither, the step is
    // skipped.
    AlertDefaultsPort* alerts = m_ports.alertDefaults ? m_ports.alertDefaults : AlertDefaultsPort::Installed();
    if (alerts)
        alerts->SelectDefaultCategories();
}

void BSensorStateMachine::restoreTimeZone()
{
    // A separate flag is needed because an empty m_savedZone is a valid saved value, meaning the
    // system zone. Clearing the flag at the end makes a second call do nothing, so failure paths
    // may call this whether or not a zone was replaced.
    if (!m_zoneSaved)
        return;
    if (m_savedZone)
        m_ports.timeZone->UseRecordingZone(*m_savedZone);
    else
        m_ports.timeZone->UseSystemZone();
    m_savedZone.reset();
    m_zoneSaved = false;
}

void BSensorStateMachine::loadDefaultViews(int previousSensorType)
{
    // The user's present view is kept only if the sensor type stayed the same and the setting asks
    // for it. From unknown (0) to Wi-Fi (1) the defaults are loaded even with the setting on.
    if (previousSensorType == m_sensorType && m_ports.store->GetKeepCurrentView() != 0)
        return;
    if (!m_ports.views)
        return;
    for (const std::uint32_t command : {kFirstSpectrumView, kSecondSpectrumView}) {
        if (BSpectrumViewPort* view = m_ports.views->GetSpectrumView(command))
            view->LoadDefaultView();
    }
}

// Must run before updateSensorType: m_sensorType still has to be the type shown before the
// recording, or the comparison would always find equal types and typeChanged would never be true.
void BSensorStateMachine::openRecordedViews(const QStringList& files, int recordingSensorType)
{
    if (files.isEmpty() || !m_ports.views)
        return;
    if (recordingSensorType == m_sensorType && m_ports.store->GetKeepCurrentView() != 0)
        return;
    const bool typeChanged = recordingSensorType != m_sensorType;
    const std::array<std::uint32_t, 2> commands{kFirstSpectrumView, kSecondSpectrumView};
    // Files and windows are paired by position: the first file goes to the first view, the second
    // to the second. One file leaves the second view as it is, and files after the second are
    // ignored.
    for (std::size_t index = 0; index < commands.size() && index < static_cast<std::size_t>(files.size()); ++index) {
        if (BSpectrumViewPort* view = m_ports.views->GetSpectrumView(commands[index]))
            view->OpenViewFile(files[static_cast<qsizetype>(index)], typeChanged);
    }
}

// The member changes only after the sensor has accepted the choice, so a refusal leaves
// IsExternalAntenna() at the earlier value. Asking for the antenna already recorded succeeds
// without a call to the session.
int BSensorStateMachine::switchAntenna(bool externalAntenna)
{
    if (externalAntenna == m_externalAntenna)
        return kDone;
    Kestor* current = session();
    if (!current || !current->setAntenna(externalAntenna ? kAntennaExternal : kAntennaInternal)) {
        BTraceLog(true, kTraceStateMachine)
            .Trace("SSM antenna choice refused by the sensor (extant=%d)\n", externalAntenna ? 1 : 0);
        return kRefused;
    }
    m_externalAntenna = externalAntenna;
    return kDone;
}

// Called from the catch blocks of goLive and beginPlayback, where the exception may have come at
// any step, so each undo step copes with work not yet done. Running goes false before the session
// closes, and listeners hear of idle only if the state had already moved.
int BSensorStateMachine::abandonNewSession(const char* operation)
{
    BTraceLog(true, kTraceStateMachine).Trace("SSM %s: exception caught\n", operation);
    if (m_running)
        setRunning(false);
    restoreTimeZone();
    closeSession();
    m_slave = false;
    if (m_state != kIdle)
        setState(kIdle);
    return kFailed;
}

// Opens and starts the session, sets up monitoring, and only then records the new name, type and
// state. Failures before that point close the session and return their own code with m_state
// untouched, so the caller must come here from a state that fits having no session.
int BSensorStateMachine::goLive(const QString& sensorName, bool externalAntenna, bool loadDefaultViewsToo)
{
    if (!vote(kLive))
        return kRefused;
    try {
        pumpMessages();
        m_liveInBackground = false;  // a live session left in the background becomes current
        m_preRecordBuffer = false;
        if (m_ports.holder->OpenSession(QString()) < 0) {
            closeSession();
            return kOpenFailed;
        }
        Kestor* current = session();
        if (!current) {
            return kOpenFailed;
        }
        bool master = true;
        char16_t* holder = nullptr;
        const std::u16string address = Wide(sensorName);
        const int started = current->startSensor(&master, sensorName.isEmpty() ? nullptr : address.c_str(), &holder);
        // Status 31 goes on like 0: the sensor was already started and its session is taken over.
        // Any other status is returned as it is, with the holder's name kept for GetHolder().
        if (started != kDone && started != kSensorAlreadyStarted) {
            // The text belongs to the session: copied before it closes.
            m_holder = holder ? QString::fromUtf16(holder) : QString();
            closeSession();
            return started;
        }
        m_slave = !master;

        BLocalSettings& store = *m_ports.store;
        current->enableHdRtfft(store.GetUseHdRtfft());
        current->setUnknownNetworkMode(store.GetDefaultToUnknownAP() != 0);
        if (m_ports.networkCategories)
            m_ports.networkCategories->ApplyToSession();

        // updateSensorType below overwrites the member, and loadDefaultViews needs the type from
        // before the connection to tell whether it changed.
        const int keptSensorType = m_sensorType;
        // The argument is true when an already started session is taken over and false for a fresh
        // start. A set-up that succeeds with no band monitored still counts as a failure, as there
        // would be nothing to show.
        if (!m_ports.monitoring->SetupMonitoring(started == kSensorAlreadyStarted)
            || m_ports.monitoring->GetMonitoredBandCount() <= 0) {
            closeSession();
            m_slave = false;
            return kMonitoringFailed;
        }
        // Reached with 0 or 31, but these steps are for a fresh start only. After 31
        // m_preRecordBuffer stays false, as cleared above.
        if (started == kDone) {
            if (externalAntenna)
                current->setAntenna(kAntennaExternal);
            // A buffer that cannot start (no temporary folder) costs this session its instant
            // replay, not the user's setting.
            if (store.GetFifoEnabled()) {
                // The setting is in minutes and the session takes seconds: an interval of 5 is
                // passed as 300.
                m_preRecordBuffer = current->startFifo(store.GetFifoInterval() * kSecondsPerMinute);
                if (!m_preRecordBuffer)
                    BTraceLog(true, kTraceStateMachine).Trace("SSM GoLive: the pre-record buffer did not start\n");
            }
        }
        m_sensorName = sensorName;
        m_externalAntenna = externalAntenna;
        selectDefaultAlertCategories();
        // Listeners hear the sensor type first, then the state, and running last, so when data
        // starts to flow they already know what kind of session it is.
        updateSensorType();
        setState(kLive);
        if (loadDefaultViewsToo)
            loadDefaultViews(keptSensorType);
        setRunning(true);
        return kDone;
    } catch (...) {
        return abandonNewSession("GoLive");
    }
}

// A forced call skips the vote and cannot be refused. Running must go false before
// HandleSessionEnd and closeSession, because the worker uses the session until its listener hears
// that.
int BSensorStateMachine::disconnect(bool forced)
{
    if (!forced && !vote(kIdle))
        return kRefused;
    m_ports.store->SaveTellingNewFailuresOnly();
    setRunning(false);
    m_ports.monitoring->HandleSessionEnd();
    closeSession();
    setState(kIdle);
    m_slave = false;
    return kDone;
}

// Opens the recording as a session and puts its zone, settings and views in force before the state
// changes. The zone and the settings outlive the session object, so the monitoring failure path
// and endPlayback both have to put them back.
int BSensorStateMachine::beginPlayback(const QString& file)
{
    if (!vote(kPlayback))
        return kRefused;
    BLocalSettings& store = *m_ports.store;
    try {
        // Read before the recording's own settings are loaded further down, which could replace
        // these values in the store.
        m_keptPromptAtStartup = store.GetPromptAtStartup();
        m_keptSensorMode = store.GetSensorMode();
        m_sensorName = store.GetRemoteIP();
        m_recordingFile = file;
        pumpMessages();
        m_liveInBackground = false;  // opening a recording ends the live session
        m_preRecordBuffer = false;
        if (m_ports.holder->OpenSession(file) < 0) {
            closeSession();
            return kOpenFailed;
        }
        const bool completedUnfinished = m_ports.holder->OpenedUnfinishedRecording();
        const QStringList missingKinds = completedUnfinished ? m_ports.holder->UnfinishedRecordingMissingKinds() : QStringList();
        Kestor* current = session();
        if (!current)
            return kOpenFailed;
        bool master = true;
        const int started = current->startSensor(&master, nullptr, nullptr);
        // Unlike goLive, only 0 is accepted here; 31 closes the session and is returned as a
        // failure.
        if (started != kDone) {
            closeSession();
            return started;
        }
        m_slave = !master;

        CaptureInfo info;
        QStringList viewFiles;
        QString recordedSettings;
        if (current->getCaptureInfo(&info)) {
            viewFiles = ConfigFilesOf(info);
            if (info.settingsPath)
                recordedSettings = QString::fromUtf16(info.settingsPath);
            // A value of -1 means the recording carries no zone. The zone in force then stays and
            // m_zoneSaved remains false, so a later restoreTimeZone does nothing.
            if (info.secondsWest != -1) {
                // The present zone has to be fetched before UseRecordingZone replaces it further
                // down.
                m_savedZone = m_ports.timeZone->RecordingZone();
                m_zoneSaved = true;
                format::TimeZoneValues zone;
                zone.secondsWest = info.secondsWest;
                zone.daylight = info.daylight != 0;
                zone.daylightBias = info.daylightBias;
                zone.standardName = info.standardZoneName ? info.standardZoneName : "";
                zone.daylightName = info.daylightZoneName ? info.daylightZoneName : "";
                m_ports.timeZone->UseRecordingZone(zone);
            }
        }
        // Loaded ahead of enableHdRtfft and SetupMonitoring so that both work with the recording's
        // settings.
        if (!recordedSettings.isEmpty())
            store.Load(recordedSettings, false);
        current->enableHdRtfft(store.GetUseHdRtfft());
        if (!m_ports.monitoring->SetupMonitoring(false) || m_ports.monitoring->GetMonitoredBandCount() <= 0) {
            // Undoes the settings and the zone taken from the recording before its session closes;
            // the state has not changed yet, so no listener needs telling.
            store.Load(QString(), true);
            restoreTimeZone();
            closeSession();
            m_slave = false;
            return kMonitoringFailed;
        }
        // Held in a local because openRecordedViews compares it with the old m_sensorType, which
        // updateSensorType replaces a few lines later.
        const int recordingSensorType = current->isWifiSupported() ? kSensorTypeWifi : kSensorTypeRfid;
        openRecordedViews(viewFiles, recordingSensorType);
        current->seek(0);
        m_paused = false;
        selectDefaultAlertCategories();
        updateSensorType();
        setState(kPlayback);
        setRunning(true);
        // The length is subtracted in 64 bits: a start of 1000 and a stop of 1600 give 600, and
        // times far apart cannot overflow. take() also removes the noted write failure, so its
        // reason is reported once.
        if (completedUnfinished)
            m_completedRecordingNotice = CompletedRecordingNotice(
                {file, std::int64_t{info.stopTime} - info.recordStartTime, info.sizeKB, missingKinds,
                 m_writeFailures.take(WriteFailureKey(file))});
        return kDone;
    } catch (...) {
        return abandonNewSession("BeginPlayback");
    }
}

// Running stops first, then the zone and settings go back, and the session closes before listeners
// hear of idle.
int BSensorStateMachine::endPlayback(bool forced)
{
    if (!forced && !vote(kIdle))
        return kRefused;
    setRunning(false);
    restoreTimeZone();
    m_ports.monitoring->HandleSessionEnd();
    m_ports.store->Load(QString(), false);
    closeSession();
    m_paused = false;
    m_slave = false;
    setState(kIdle);
    // Set after the settings were reloaded, so the reload cannot overwrite it, and before the
    // save, so the file name is written with them.
    m_ports.store->SetCaptureFile(m_recordingFile);
    m_ports.store->SaveTellingNewFailuresOnly();
    return kDone;
}

int BSensorStateMachine::jump(int seconds)
{
    Kestor* current = session();
    if (!current)
        return kRefused;
    // The position changes only while running is false, which keeps the worker off the session
    // during the seek. Listeners hear false and then true for each jump, though the state stays
    // the same.
    setRunning(false);
    current->seek(seconds);
    setRunning(true);
    return kDone;
}

int BSensorStateMachine::startRecording(const QString& file, int stopCriterion, int stopParameter)
{
    if (!vote(kRecording))
        return kRefused;
    Kestor* current = session();
    if (!current)
        return kRefused;
    const QStringList viewFiles = saveSpectrumViews();
    std::vector<std::u16string> wide;
    for (const QString& path : viewFiles)
        wide.push_back(Wide(path));
    // Pointers are collected in a second loop, once `wide` has stopped growing. Taken inside the
    // first loop they could dangle, since push_back may move the strings and a short string keeps
    // its characters inside itself.
    std::vector<const char16_t*> list;
    for (const std::u16string& path : wide)
        list.push_back(path.c_str());
    // The session gets no count, so the list must end in null. Without any saved view it holds
    // just this null.
    list.push_back(nullptr);
    const std::u16string path = Wide(file);
    const std::u16string settings = Wide(m_ports.store->GetSettingsFilePath());
    const int result = current->startRecording(path.c_str(), settings.c_str(), stopCriterion, stopParameter,
                                               m_ports.fileVersion, list.data());
    // The recording has taken the view files in (or refused them).
    removeTempViewFiles(viewFiles);
    // Read before the stopRecording call below, while the session still describes the failed
    // start; a successful start resets it to 0.
    m_recordingStartError = result != kDone ? current->getRecordingStartError() : 0;
    if (result != kDone) {
        // The failed start is ended on the session too, and m_state and the recording members keep
        // their earlier values.
        current->stopRecording();
        return result;
    }
    // A new recording under the name replaces whatever an earlier one's failure left.
    m_writeFailures.remove(WriteFailureKey(file));
    m_recordingFile = file;
    m_stopCriterion = stopCriterion;
    m_stopParameter = stopParameter;
    setState(kRecording);
    return kDone;
}

// Goes back to live without touching the running flag, so data keeps flowing to the views. The
// state changes even when no session is left to stop.
int BSensorStateMachine::stopRecording(bool forced)
{
    if (!forced && !vote(kLive))
        return kRefused;
    if (Kestor* current = session())
        current->stopRecording();
    setState(kLive);
    return kDone;
}

// The caller must have stopped running first, and must set the state and running flag afterwards,
// as this does neither. Name and antenna are restored before the session is opened, so they are
// back even when false is returned. A reopened session counts as the old live one only from status
// 4 on: with status 3 it is closed again.
bool BSensorStateMachine::backToLiveSession()
{
    closeSession();
    m_paused = false;
    m_instantReplay = false;
    m_sensorName = m_liveSensorName;
    m_externalAntenna = m_liveExternalAntenna;
    m_liveInBackground = false;
    if (m_ports.holder->OpenSession(QString()) < 0)
        return false;
    Kestor* live = session();
    // The replay's set-up rebuilt the manager's picture: it describes the live session again.
    if (live && live->getStatus() >= kStatusMonitoring && m_ports.monitoring->SetupMonitoring(true))
        return true;
    // The live session ended during the replay and the library made a fresh one: none is kept.
    BTraceLog(true, kTraceStateMachine).Trace("SSM the live session ended during the replay\n");
    m_ports.monitoring->HandleSessionEnd();
    closeSession();
    return false;
}

// Hands back the given result whichever way the return goes: if monitoring failed with 33 and the
// live session resumes, the caller still gets 33.
int BSensorStateMachine::returnToLiveSession(int failureResult)
{
    if (backToLiveSession()) {
        // A replay that failed before setState(kPlayback) is still in the live state, so listeners
        // are not told of a change that did not happen.
        if (m_state != kLive)
            setState(kLive);
        setRunning(true);
        return failureResult;
    }
    m_slave = false;
    setState(kIdle);
    return failureResult;
}

int BSensorStateMachine::instantReplay(int seconds)
{
    // Tells the catch block which session is current: false means the live one was never left,
    // true means the replay has to be closed to get back to it.
    bool entered = false;
    try {
        setRunning(false);
        pumpMessages();
        const QStringList viewFiles = saveSpectrumViews();
        BLocalSettings& store = *m_ports.store;
        m_keptPromptAtStartup = store.GetPromptAtStartup();
        m_keptSensorMode = store.GetSensorMode();
        m_liveSensorName = m_sensorName;
        m_liveExternalAntenna = m_externalAntenna;
        m_sensorName = store.GetRemoteIP();
        const int enterResult = m_ports.holder->EnterReplay(store.GetSettingsFilePath(), m_ports.fileVersion, viewFiles);
        removeTempViewFiles(viewFiles);
        if (enterResult != 0) {
            // The live session is still current here, so putting the name back and running again
            // is enough; its state never changed.
            m_sensorName = m_liveSensorName;
            m_externalAntenna = m_liveExternalAntenna;
            setRunning(true);
            return kOpenFailed;
        }
        entered = true;
        m_liveInBackground = true;
        Kestor* replay = session();
        bool master = true;
        // A missing replay session is turned into 32 and takes the same way back as a failed
        // start.
        const int started = replay ? replay->startSensor(&master, nullptr, nullptr) : kOpenFailed;
        if (started != kDone)
            return returnToLiveSession(started);
        replay->enableHdRtfft(store.GetUseHdRtfft());
        if (!m_ports.monitoring->SetupMonitoring(false) || m_ports.monitoring->GetMonitoredBandCount() <= 0)
            return returnToLiveSession(kMonitoringFailed);
        m_paused = false;
        m_instantReplay = true;
        // The replay is first placed at its start; a nonzero argument then leads to a second seek,
        // while 0 leaves it there.
        replay->seek(0);
        if (seconds != 0)
            replay->seek(seconds);
        setState(kPlayback);
        setRunning(true);
        return kDone;
    } catch (...) {
        BTraceLog(true, kTraceStateMachine).Trace("SSM Instant Replay: exception caught\n");
        if (entered)
            return returnToLiveSession(kFailed);
        m_sensorName = m_liveSensorName;
        m_externalAntenna = m_liveExternalAntenna;
        setRunning(true);
        return kFailed;
    }
}

void BSensorStateMachine::closeLiveSessionLeftBehind()
{
    // Does nothing unless the machine is idle. goLive and beginPlayback clear the flag themselves,
    // so a session they have dealt with is not opened again here.
    if (!m_liveInBackground || m_state != kIdle)
        return;
    m_liveInBackground = false;
    // Made current only to be closed: nothing else holds it.
    if (m_ports.holder->OpenSession(QString()) >= 0)
        closeSession();
}

// The wanted way out of a replay, so success gives 0 rather than a failure code. If the live
// session has ended, the machine goes idle and the result is 35.
int BSensorStateMachine::leaveReplay()
{
    setRunning(false);
    if (backToLiveSession()) {
        setState(kLive);
        setRunning(true);
        return kDone;
    }
    m_slave = false;
    setState(kIdle);
    return kFailed;
}

int BSensorStateMachine::pause(bool paused)
{
    if (m_state != kPlayback)
        return kRefused;
    Kestor* current = session();
    // Pausing twice, or resuming what is not paused, is refused with -1 instead of being passed to
    // the session.
    if (!current || paused == m_paused)
        return kRefused;
    m_paused = paused;
    if (paused)
        current->pause();
    else
        current->play();
    return kDone;
}

int BSensorStateMachine::saveReplay(const QString& file)
{
    Kestor* current = session();
    if (!current)
        return kRefused;
    const std::u16string path = Wide(file);
    m_replaySaveError = 0;
    if (!current->saveReplayAs(path.c_str())) {
        m_replaySaveError = current->getReplaySaveError();
        return kFailed;
    }
    // The state stays 3, but IsInstantReplay() turns false, and the repeated setState lets
    // listeners notice. m_liveInBackground is left true, so the live session can still be closed
    // once the machine is idle.
    m_instantReplay = false;
    setState(kPlayback);
    return kDone;
}
