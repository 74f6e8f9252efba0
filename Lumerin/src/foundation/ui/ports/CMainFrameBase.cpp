/*
 * Ties the sensor session to the window: running-state changes, session messages and the end of
 * the settings dialog come in, and machine calls, stored settings and calls to the virtual dialog
 * and display functions go out. Handlers for a failed session or an ended recording change the
 * machine's state first and open a modal box afterwards. What they need from the session's capture
 * information is copied before that change. Open views sit in a table of guarded pointers, and the
 * control-panel pane's state passes through the settings store as views change.
 */
#include "ui/ports/CMainFrameBase.h"

#include "format/SystemErrorText.h"
#include "ports/SnmpAgentPort.h"
#include "session/BKestorPtr.h"
#include "session/RecordingStreamFiles.h"
#include "session/SessionEventDispatcher.h"
#include "settings/BLocalSettings.h"
#include "support/StringTable.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CBaseView.h"
#include "ui/frames/FrameViews.h"

#include <Kestor/Kestor.h>

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMdiArea>
#include <QTimerEvent>

namespace {

// Session error codes and the sensor error dialog's entries for them.
constexpr std::uint32_t kErrorSensorLost = 0x70010000;
// The protocol library's fatal condition: the connection broke, the sensor fell silent or sent
// a bad signature or a system fault. The session is lost as with a kick.
constexpr std::uint32_t kErrorConnectionLost = 0x10010000;
constexpr std::uint32_t kErrorSensorBusy = 0x70020000;
constexpr std::uint32_t kErrorSensorRefused = 0x70030000;
constexpr std::uint32_t kErrorSensorFailed = 0x70040000;
constexpr int kEntryOtherError = 35;
constexpr int kRecordWriteFailedText = 3070;
constexpr int kRecordLeftUnfinishedText = 3093;

}  // namespace

CMainFrameBase::CMainFrameBase(BSensorStateMachine& machine, SnmpAgentPort& snmp, BLocalSettings* store,
                               QWidget* parent)
    : QMainWindow(parent),
      m_machine(machine),
      m_snmp(snmp),
      m_store(store ? *store : BLocalSettings::GetInstance()),
      m_mdiArea(new QMdiArea(this))
{
    setCentralWidget(m_mdiArea);
    // Registered once the MDI area exists, because OnRunningChanged reads it. As the last member
    // declared, the registration is destroyed before the other members the handlers use.
    m_registration = BSensorStateMachine::Registration(machine, this);
}

CMainFrameBase::~CMainFrameBase()
{
    if (m_restartTimer != 0)
        killTimer(m_restartTimer);
}

int CMainFrameBase::SensorErrorEntryFor(std::uint32_t code)
{
    switch (code) {
    case kErrorSensorRefused:
        return 38;
    case kErrorSensorLost:
    case kErrorConnectionLost:
        return 36;
    case kErrorSensorBusy:
        return 37;
    case kErrorSensorFailed:
        return 39;
    default:
        return kEntryOtherError;
    }
}

int CMainFrameBase::StateTextFor(const BSensorStateMachine& machine)
{
    return StateTextFor(machine.GetState(), machine.IsPaused());
}

int CMainFrameBase::StateTextFor(int state, bool paused)
{
    // The paused flag counts only in play-back; a state not listed here reads as idle.
    switch (state) {
    case BSensorStateMachine::kLive:
        return kStateTextLive;
    case BSensorStateMachine::kRecording:
        return kStateTextRecording;
    case BSensorStateMachine::kPlayback:
        return paused ? kStateTextPaused : kStateTextPlaying;
    default:
        return kStateTextIdle;
    }
}

bool CMainFrameBase::inTable(std::uint32_t viewCommand)
{
    // Every index into m_frames depends on this check: 32807 to 32813 map to slots 0 to 6, so
    // 32810 is slot 3.
    return viewCommand >= kFirstViewCommand && viewCommand <= kLastViewCommand;
}

CBaseFrame* CMainFrameBase::GetView(std::uint32_t viewCommand) const
{
    // The slots are QPointers, so a frame that was destroyed without ClearView also reads as null.
    return inTable(viewCommand) ? m_frames[viewCommand - kFirstViewCommand].data() : nullptr;
}

CBaseFrame* CMainFrameBase::ActivateView(std::uint32_t viewCommand)
{
    if (!inTable(viewCommand))
        return nullptr;
    CBaseFrame* frame = GetView(viewCommand);
    // Taken before the activation below, after which a frame that was active already could not be
    // told from one that just became so.
    const bool wasActive = frame != nullptr && m_mdiArea->activeSubWindow() == frame;
    if (frame) {
        m_mdiArea->setActiveSubWindow(frame);
    } else {
        frame = CreateViewFrame(viewCommand);
        if (!frame)
            return nullptr;
        // Recorded and numbered before it is shown and activated, so that anything called during
        // the activation already finds the frame through GetView.
        m_frames[viewCommand - kFirstViewCommand] = frame;
        frame->SetViewId(viewCommand);
        // CreateViewFrame may have put the frame into an area already; it is added only when it
        // has none.
        if (!frame->mdiArea())
            m_mdiArea->addSubWindow(frame);
        frame->show();
        m_mdiArea->setActiveSubWindow(frame);
        if (CBaseView* view = frame->GetMainView())
            view->setFocus();
        // A view opened while the session runs missed the start the others had.
        if (m_machine.IsSessionRunning())
            frame->StartView();
    }
    // A frame that became active told its view already (CBaseFrame::ReportActivation); one
    // that was active, or that the area could not activate, hears of it here.
    if (wasActive || m_mdiArea->activeSubWindow() != frame) {
        if (CBaseView* view = frame->GetMainView())
            view->OnViewActivated();
    }
    return frame;
}

void CMainFrameBase::ClearView(std::uint32_t viewCommand)
{
    // Only forgets the frame, without closing it; the next ActivateView for this command creates a
    // new one.
    if (inTable(viewCommand))
        m_frames[viewCommand - kFirstViewCommand] = nullptr;
}

void CMainFrameBase::SetControlPanelPane(QDockWidget* pane)
{
    m_controlPanel = pane;
    // A null pane turns following off, and saving and restoring then do nothing.
    m_followControlPanel = pane != nullptr;
}

int CMainFrameBase::ControlPanelState() const
{
    // isHidden is used rather than isVisible, so a pane is not taken for closed merely because the
    // main window is hidden. The pane is tested before its contents, so closed wins over
    // collapsed.
    if (!m_controlPanel || m_controlPanel->isHidden())
        return kPaneClosed;
    if (QWidget* contents = m_controlPanel->widget(); contents && contents->isHidden())
        return kPaneHidden;
    return kPaneShown;
}

void CMainFrameBase::applyPaneState(int state)
{
    if (!m_controlPanel)
        return;
    QWidget* contents = m_controlPanel->widget();
    switch (state) {
    case kPaneHidden:
        // Qt has no auto-hidden pane: the pane keeps its title bar only.
        if (contents)
            contents->hide();
        m_controlPanel->show();
        break;
    case kPaneClosed:
        m_controlPanel->hide();
        break;
    // An unknown stored value also shows the pane. The contents are shown explicitly because an
    // earlier collapse may have left them hidden.
    default:
        if (contents)
            contents->show();
        m_controlPanel->show();
        break;
    }
}

void CMainFrameBase::SaveControlPanelState(std::uint32_t viewCommand)
{
    // For the view without a control panel the pane was closed by force; saving that would leave
    // it closed for the other views too. Changes made by RestoreControlPanelState itself are not
    // saved either.
    if (!m_followControlPanel || m_changingPane || viewCommand == kViewWithoutControlPanel)
        return;
    m_store.SetControlPanelStatus(ControlPanelState());
}

void CMainFrameBase::RestoreControlPanelState(std::uint32_t viewCommand)
{
    if (!m_followControlPanel || m_changingPane)
        return;
    // Showing or hiding the pane can lead back into the save and restore functions; while the flag
    // is set both return at once.
    m_changingPane = true;
    applyPaneState(viewCommand == kViewWithoutControlPanel ? kPaneClosed : m_store.GetControlPanelStatus());
    m_changingPane = false;
}

BSpectrumViewPort* CMainFrameBase::GetSpectrumView(std::uint32_t viewCommand)
{
    return FrameViews::SpectrumViewOf(GetView(viewCommand));
}

void CMainFrameBase::OnRunningChanged(bool running)
{
    if (!running) {
        ShowStatusMessage(kStatusSessionStopped);
        // The session may be closed as soon as this returns: the agent's worker must be gone.
        m_snmp.StopAndJoin();
        return;
    }
    RefreshFrame();
    bool panelShown = false;
    if (auto* frame = qobject_cast<CBaseFrame*>(m_mdiArea->activeSubWindow())) {
        if (CBaseView* view = frame->GetMainView())
            panelShown = view->ShowControlPanel();
    }
    if (!panelShown)
        ClearStatusMessage();
    m_snmp.ApplySettings();
}

void CMainFrameBase::OnSessionError(std::uint32_t code)
{
    const int entry = SensorErrorEntryFor(code);
    // Disconnected before the dialog opens, because its modal event loop would otherwise run with
    // the failed session still connected.
    m_machine.Disconnect(true);
    const int choice = ShowSensorErrorDialog(entry);
    // Only a retry skips the connection dialog's first display; any other answer shows it at once.
    ShowConnectionDialog(choice == kDialogRetry);
}

void CMainFrameBase::OnExternalAntennaDisconnected()
{
    // Ignoring leaves both the running session and the stored sensor mode as they are.
    if (ShowSensorErrorDialog(kExternalAntennaErrorEntry) == kDialogIgnore)
        return;
    // Stored before going live, so that a session reading the setting at its start finds the new
    // mode.
    m_store.SetSensorMode(0);
    m_machine.GoLive(QString(), false);
    UpdateStateText();
}

void CMainFrameBase::OnClassifierLoadFailed()
{
    ShowMessageBox(kClassifierLoadFailedText, BMessageNotifier::Icon::Stop);
}

void CMainFrameBase::OnPlaybackPulse()
{
    UpdatePlaybackControls();
}

void CMainFrameBase::UpdatePlaybackControls()
{
    // A pulse can arrive after play-back has ended; it must not move the position display then.
    if (!m_machine.IsState(BSensorStateMachine::kPlayback))
        return;
    Kestor* session = BKestorPtr().Get();
    CaptureInfo info;
    if (session && session->getCaptureInfo(&info))
        UpdatePlaybackPosition(info);
}

void CMainFrameBase::OnRecordStopCriteriaMet()
{
    CaptureInfo info;
    // The fallback name, kept when there is no session or its capture information has no path.
    // Both sources are read before GoLive ends the recording.
    QString recordingFile = m_machine.GetRecordingFile();
    if (Kestor* session = BKestorPtr().Get(); session && session->getCaptureInfo(&info)) {
        if (info.recordingPath)
            recordingFile = QString::fromUtf16(info.recordingPath);
    }
    // The structure outlives the recording, but the strings it points to need not. The path was
    // copied into recordingFile above, and the plain values stay usable for the dialog.
    info.configPaths = nullptr;
    info.settingsPath = nullptr;
    info.recordingPath = nullptr;
    info.standardZoneName = nullptr;
    info.daylightZoneName = nullptr;
    m_machine.GoLive(QString(), false);
    // A close that could not complete the recording posted its write failure before the stop
    // returned: told now, and then alone, for no box may call that recording finished.
    if (SessionEventDispatcher* dispatcher = SessionEventDispatcher::Current())
        dispatcher->DeliverPosted(session_messages::kRecordWriteFailed);
    // Delivering the message runs OnRecordWriteFailed, which notes the failure under the file
    // name. The lookup works only while both handlers obtain that name in the same way.
    if (m_machine.HasRecordingWriteFailure(recordingFile))
        return;
    ShowRecordingInformation(info, recordingFile);
}

void CMainFrameBase::OnRecordWriteFailed(int error)
{
    QString recordingFile = m_machine.GetRecordingFile();
    // A recording that still runs is stopped here, with its path read first. In the live state
    // with a known file name it has stopped already, as when OnRecordStopCriteriaMet delivers the
    // message, and only the report is left.
    if (m_machine.IsState(BSensorStateMachine::kRecording)) {
        CaptureInfo info;
        if (Kestor* session = BKestorPtr().Get(); session && session->getCaptureInfo(&info) && info.recordingPath)
            recordingFile = QString::fromUtf16(info.recordingPath);
        m_machine.GoLive(QString(), false);
    } else if (!m_machine.IsState(BSensorStateMachine::kLive) || recordingFile.isEmpty()) {
        // Not a recording of the user's (an instant replay's own file): its failure is the replay's.
        return;
    }
    const QString reason = SystemErrorText(error);
    // Noted before the box opens, so the failure is on record while the modal loop handles further
    // messages.
    m_machine.NoteRecordingWriteFailure(recordingFile, reason);
    // Left as its header beside its data files, which complete it once it is opened with room.
    const QFileInfo file(recordingFile);
    // Both conditions are needed: without the header file, or without data files beside it,
    // nothing is left to complete and the plain failure text is used.
    const bool unfinished = file.isFile() && !recording::StreamFilesBeside(recordingFile).isEmpty();
    const QString text =
        unfinished ? StringTable::Instance().Format(kRecordLeftUnfinishedText, recordingFile, reason,
                                                    QDir::toNativeSeparators(file.absolutePath()))
                   : StringTable::Instance().Format(kRecordWriteFailedText, recordingFile, reason);
    BMessageNotifier::Show(text, BMessageNotifier::Icon::Stop);
}

void CMainFrameBase::OnWifiAdapterChanged()
{
    UpdateStateText();
}

void CMainFrameBase::AfterSettingsDialog()
{
    if (!m_store.GetRestartRequired()) {
        UpdateStateText();
        return;
    }
    // Cleared before the modal box, so a further call while the box is open does not announce the
    // restart again.
    m_store.SetRestartRequired(false);
    ShowMessageBox(kRestartMessage, BMessageNotifier::Icon::Information);
    // The restart runs from the event loop after this call has returned. A timer that is already
    // pending is kept, so two calls give one restart.
    if (m_restartTimer == 0)
        m_restartTimer = startTimer(kRestartDelayMs);
}

void CMainFrameBase::timerEvent(QTimerEvent* event)
{
    // Zero means that no restart is pending; other timers go on to Qt's own handling.
    if (event->timerId() != m_restartTimer || m_restartTimer == 0) {
        QMainWindow::timerEvent(event);
        return;
    }
    // Qt timers repeat, so this one is stopped before Restart and the modal dialog, during which
    // it could fire again.
    killTimer(m_restartTimer);
    m_restartTimer = 0;
    // Only a positive result opens the connection dialog, and then without skipping its first
    // display.
    if (m_machine.Restart() > 0)
        ShowConnectionDialog(false);
}

void CMainFrameBase::UpdateStateText()
{
    SetStateText(StateTextFor(m_machine));
}

// The display functions do nothing by default, so a derived window overrides just those it has a
// place for.
void CMainFrameBase::ShowStatusMessage(int stringId)
{
    (void)stringId;
}

void CMainFrameBase::ClearStatusMessage() {}

void CMainFrameBase::SetStateText(int stringId)
{
    (void)stringId;
}

void CMainFrameBase::UpdatePlaybackPosition(const CaptureInfo& info)
{
    (void)info;
}

void CMainFrameBase::ShowMessageBox(int stringId, BMessageNotifier::Icon icon)
{
    BMessageNotifier::Show(StringTable::Instance().Text(stringId), icon);
}

void CMainFrameBase::RefreshFrame()
{
    // Only schedules a repaint; the frame is redrawn when control returns to the event loop.
    update();
}
