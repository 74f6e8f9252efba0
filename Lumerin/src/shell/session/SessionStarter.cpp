/*
 * Runs the dialogs and sensor calls that bring a session up and back again after an error. The
 * connect loop loads a choice, optionally asks the user, tries to start and goes round again on
 * failure until a start succeeds or the set-up dialog is dismissed. The m_inLoop flag marks that a
 * loop or a message handler is active. Session errors and antenna warnings arriving meanwhile, for
 * instance from under a modal dialog, are queued in m_held and handled in order of arrival once
 * the flag is cleared.
 */
#include "session/SessionStarter.h"

#include "recording/CaptureFileDialogs.h"
#include "session/SensorControl.h"
#include "support/Trace.h"
#include "ui/ports/CMainFrameBase.h"

namespace {
constexpr int kStateLive = 1;
constexpr int kStateRecording = 2;
constexpr int kStatePlayback = 3;
constexpr int kRetry = 4;
constexpr int kIgnore = 5;
constexpr int kAntennaWarningCode = 34;
// The session library's answer for a recording that does not exist.
constexpr int kRecordingMissing = 20;
}  // namespace

SessionStarter::SessionStarter(SensorControl& sensor, SessionStartHost& host, bool debug)
    : m_sensor(sensor), m_host(host), m_debug(debug)
{
}

void SessionStarter::Connect(bool skip)
{
    if (m_inLoop) {
        BTraceLog(true, kTraceApplication).Trace("Connect refused: a connect loop is running.\n");
        return;
    }
    m_inLoop = true;
    runConnectLoop(skip);
    // The flag has to be cleared before the queue is run, as runHeld does nothing while it is set.
    m_inLoop = false;
    runHeld();
}

void SessionStarter::runConnectLoop(bool skip)
{
    for (;;) {
        // The context is read anew on each pass, so a choice stored by a failed attempt is what
        // the next pass loads.
        SensorSetupContext context = m_host.SetupContext();
        context.playback = m_sensor.GetState() == kStatePlayback;
        context.keptMode = m_sensor.GetKeptSensorMode();
        context.keptPromptAtStartup = m_sensor.GetKeptPromptAtStartup();
        context.playingFile = m_sensor.GetRecordingFile();
        SensorChoice choice = LoadSensorChoice(context);
        if (!skip) {
            const auto answer = m_host.ShowSetup(context);
            if (!answer) {
                // Dismissing the dialog ends the loop with the sensor, the stored choice and the
                // status bar untouched.
                return;
            }
            choice = *answer;
        }
        int result = 0;
        bool playback = false;
        // A recording from the command line wins over the chosen mode. Its flag is cleared at
        // once, so it counts for one attempt only.
        if (choice.mode == SensorChoice::kPlayback || m_host.IsCommandLineFile()) {
            m_host.ClearCommandLineFile();
            // Needed for the continue below: with skip still set, the same empty path could be
            // loaded again and the message box would come back without end.
            skip = false;
            if (choice.file.isEmpty()) {
                m_host.ShowMessageBox(kMissingRecordingMessage);
                continue;
            }
            playback = true;
            result = m_sensor.BeginPlayback(choice.file);
        } else {
            result = GoLiveOnMode(m_sensor, choice.mode, choice.address);
        }
        // A successful play-back keeps the stored choice; a failed one is stored so that Retry
        // without the dialog repeats it, unless there is no such file to repeat.
        if (!(playback && (result == 0 || result == kRecordingMissing))) {
            // Live choices are stored whether or not the start worked. For play-back, result 0 or
            // 20 leaves the settings alone, while any other error stores the choice.
            m_host.StoreChoice(choice);
        }
        if (result != 0) {
            BTraceLog(true, kTraceApplication).Trace("Start failed: sensor error %d.\n", result);
            const bool remote = choice.mode == SensorChoice::kRemote;
            // An unreachable remote sensor is named by the address and port that were tried.
            const QString holder = m_sensor.GetHolder();
            const int answer = m_host.ShowError(
                result, !remote, playback ? choice.file : (remote && holder.isEmpty() ? choice.address : holder), {});
            // Only Retry repeats the attempt without the dialog. Any other answer, Cancel
            // included, leads back to the set-up dialog, where the user can leave the loop.
            skip = answer == kRetry;
            continue;
        }
        if (m_sensor.GetState() == kStateLive) {
            m_host.SaveSettings();
        }
        // The new session may differ in its Wi-Fi warning or slave state, so the indicator list is
        // built again.
        m_host.UpdateStatus(false);
        return;
    }
}

void SessionStarter::OnSessionError(std::uint32_t notificationCode)
{
    if (m_inLoop) {
        m_held.push_back({false, notificationCode});
        return;
    }
    // Set although no connect loop runs yet, because the error dialog below can let further
    // messages in.
    m_inLoop = true;
    handleSessionError(notificationCode);
    m_inLoop = false;
    runHeld();
}

void SessionStarter::handleSessionError(std::uint32_t notificationCode)
{
    const int code = CMainFrameBase::SensorErrorEntryFor(notificationCode);
    BTraceLog(true, kTraceApplication).Trace("Session error 0x%08X: sensor error %d.\n", unsigned(notificationCode), code);
    // A running recording ends with the session, complete: the user is told where it is.
    const QString stoppedRecording = m_sensor.GetState() == kStateRecording ? m_sensor.GetRecordingFile() : QString();
    // The state and the file name are taken above, before this call ends the recording they
    // describe.
    m_sensor.Disconnect(true);
    // The bar shows the ended session while the error is on screen.
    m_host.UpdateStatus(false);
    const int answer = m_host.ShowError(code, true, m_sensor.GetHolder(), stoppedRecording);
    // The loop is entered directly; Connect would refuse, since m_inLoop is already set here.
    runConnectLoop(answer == kRetry);
    // The user may have left the loop or gone to play-back instead, and then there is nothing live
    // to record.
    if (!stoppedRecording.isEmpty() && m_sensor.GetState() == kStateLive)
        offerToRecordOn(stoppedRecording);
}

// Declining leaves the live session running without a recording. If the recording cannot start,
// the error is shown and its answer ignored, so there is no retry from here.
void SessionStarter::offerToRecordOn(const QString& stoppedRecording)
{
    const QString next = capturefolder::NextBeside(stoppedRecording);
    if (!m_host.AskRecordOn(next))
        return;
    const auto [criterion, parameter] = m_host.StoredStopCriterion();
    const int result = m_sensor.StartRecording(next, criterion, parameter);
    if (result != 0) {
        BTraceLog(true, kTraceApplication).Trace("Recording on failed: sensor error %d.\n", result);
        m_host.ShowError(result, true, next, {});
    }
}

void SessionStarter::OnAntennaWarning()
{
    if (m_inLoop) {
        m_held.push_back({true, 0});
        return;
    }
    m_inLoop = true;
    handleAntennaWarning();
    m_inLoop = false;
    runHeld();
}

// Ignore keeps the session as it is. Any other answer stores the default antenna, so that later
// starts use it too, and goes live on the local sensor with it.
void SessionStarter::handleAntennaWarning()
{
    if (m_host.ShowError(kAntennaWarningCode, true, m_sensor.GetHolder(), {}) == kIgnore) {
        return;
    }
    m_host.StoreSensorMode(SensorChoice::kLocalDefaultAntenna);
    m_sensor.GoLive(QString(), false);
    m_host.UpdateStatus(false);
}

void SessionStarter::runHeld()
{
    while (!m_held.empty() && !m_inLoop) {
        const Held held = m_held.front();
        // The entry is copied and removed before it is handled, because the handler calls runHeld
        // again at its end. With an error and a warning queued, the error's handler drains the
        // warning itself and this loop then finds the queue empty.
        m_held.erase(m_held.begin());
        if (held.antenna) {
            OnAntennaWarning();
        } else {
            OnSessionError(held.code);
        }
    }
}

void SessionStarter::OnReconnect()
{
    if (m_debug) {
        m_host.ShowMessageBox(kDebugReconnectMessage);
        return;
    }
    Connect(true);
}

// Set-up is blocked while recording, as a new start would replace the session being recorded.
bool SessionStarter::IsSetupEnabled() const
{
    return m_sensor.GetState() != kStateRecording && !m_debug;
}

bool SessionStarter::IsReconnectEnabled() const
{
    return m_sensor.GetState() == kStatePlayback;
}

void SessionStarter::OnSettings()
{
    m_host.ShowSettingsDialog();
    // Reading the flag also clears it, so one change of settings leads to one restart.
    if (m_host.TakeRestartNeeded()) {
        m_host.ShowMessageBox(kRestartMessage);
        m_host.ScheduleRestart();
    } else {
        m_host.UpdateStatus(false);
    }
}

void SessionStarter::OnRestart()
{
    // Only a positive result counts as a failure and opens the set-up dialog. The status is
    // updated below in either case, since a dismissed dialog leaves the loop without doing so.
    if (m_sensor.Restart() > 0) {
        Connect(false);
    }
    m_host.UpdateStatus(false);
}
