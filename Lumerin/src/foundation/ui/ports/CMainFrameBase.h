#pragma once
// The main window's part in the console foundation: the table of open view frames (one per
// view command 32807-32813), the control-panel pane (601) that follows the active view, the
// running-state listener of the sensor state machine, the handlers of the six session messages
// and the restart after the settings dialog. The console's main window derives from it and
// supplies the dialogs and the view frames.

#include "ports/BMessageNotifier.h"
#include "ports/FrameHost.h"
#include "session/BSensorStateMachine.h"
#include "session/SensorStateCallback.h"
#include "session/SensorStatePorts.h"
#include "session/SessionMessagePort.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>

class BLocalSettings;
class CBaseFrame;
class CaptureInfo;
class QMdiArea;
class SnmpAgentPort;

class CMainFrameBase : public QMainWindow,
                       public FrameHost,
                       public SensorStateCallback,
                       public SessionMessagePort,
                       public SpectrumViewSource {
    // No Q_OBJECT: the base has no signals or slots, and a meta-object here would pull the
    // session holder (and so the session library) into every program linking the widget helpers.
public:
    static constexpr std::uint32_t kFirstViewCommand = 32807;
    static constexpr std::uint32_t kLastViewCommand = 32813;
    static constexpr std::size_t kViewCount = kLastViewCommand - kFirstViewCommand + 1;
    // The view whose control panel lives elsewhere: the pane closes for it.
    static constexpr std::uint32_t kViewWithoutControlPanel = 32810;
    static constexpr int kControlPanelPaneId = 601;
    // ControlPanelStatus values.
    static constexpr int kPaneShown = 0;
    static constexpr int kPaneHidden = 1;  // collapsed to its title bar
    static constexpr int kPaneClosed = 2;
    static constexpr int kRestartTimerId = 105;
    static constexpr int kRestartDelayMs = 20;
    // Strings and dialog entries.
    static constexpr int kStatusSessionStopped = 423;
    static constexpr int kClassifierLoadFailedText = 415;
    static constexpr int kRestartMessage = 657;
    static constexpr int kExternalAntennaErrorEntry = 34;
    static constexpr int kStateTextIdle = 581;
    static constexpr int kStateTextLive = 582;
    static constexpr int kStateTextRecording = 583;
    static constexpr int kStateTextPlaying = 584;
    static constexpr int kStateTextPaused = 585;
    // Sensor error dialog answers.
    static constexpr int kDialogRetry = 4;
    static constexpr int kDialogIgnore = 5;

    // machine, snmp, store: borrowed, they must outlive the window (a null store: the program's
    // BLocalSettings). The window listens to the machine from here on and stops listening in
    // its destructor.
    CMainFrameBase(BSensorStateMachine& machine, SnmpAgentPort& snmp, BLocalSettings* store = nullptr,
                   QWidget* parent = nullptr);
    ~CMainFrameBase() override;

    // The sensor error dialog entry for a session error code.
    static int SensorErrorEntryFor(std::uint32_t code);
    // The state text's string for the machine's state (581-585).
    static int StateTextFor(const BSensorStateMachine& machine);
    // The same for a state number of the machine and its paused flag.
    static int StateTextFor(int state, bool paused);

    // The view frames' table. GetView: the open frame of the command, or null. ActivateView:
    // activates it, or creates it (CreateViewFrame), records it and sets its view id; both end
    // with the view's OnViewActivated. Null for a command outside the table or when none
    // could be made.
    CBaseFrame* GetView(std::uint32_t viewCommand) const;
    CBaseFrame* ActivateView(std::uint32_t viewCommand) override;
    QMdiArea* GetMdiArea() const { return m_mdiArea; }

    // The docked control-panel pane; setting it turns control-panel following on.
    void SetControlPanelPane(QDockWidget* pane);
    QDockWidget* GetControlPanelPane() const { return m_controlPanel; }
    // The pane's state as stored (0 shown, 1 hidden, 2 closed).
    int ControlPanelState() const;

    // FrameHost.
    void SaveControlPanelState(std::uint32_t viewCommand) override;
    void RestoreControlPanelState(std::uint32_t viewCommand) override;
    void ClearView(std::uint32_t viewCommand) override;
    // In play-back: the position display from the session's capture information.
    void UpdatePlaybackControls() override;

    // SpectrumViewSource.
    BSpectrumViewPort* GetSpectrumView(std::uint32_t viewCommand) override;

    // SensorStateCallback.
    void OnRunningChanged(bool running) override;

    // SessionMessagePort: the handlers of 0x8065 to 0x806B.
    void OnSessionError(std::uint32_t code) override;
    void OnExternalAntennaDisconnected() override;
    void OnClassifierLoadFailed() override;
    void OnPlaybackPulse() override;
    void OnRecordStopCriteriaMet() override;
    void OnWifiAdapterChanged() override;
    // The recording stops (when it still runs) and a box names its file and the reason.
    void OnRecordWriteFailed(int error) override;

    // After the settings dialog closed: a restart when the settings ask for one, else the
    // state text is updated.
    void AfterSettingsDialog();

protected:
    // What the console's main window supplies.
    // A new frame holding the command's view (the document template); null when none.
    virtual CBaseFrame* CreateViewFrame(std::uint32_t viewCommand) = 0;
    // The sensor error dialog, modal; returns the choice it was left with.
    virtual int ShowSensorErrorDialog(int entry) = 0;
    // The connection dialog, modal; skipFirstDisplay after a retry in the error dialog.
    virtual void ShowConnectionDialog(bool skipFirstDisplay) = 0;
    // The recording information dialog, after the recording stopped: info as read before the
    // stop with its pointer fields cleared (they led into the recorder), and the file recorded.
    virtual void ShowRecordingInformation(const CaptureInfo& info, const QString& recordingFile) = 0;
    // A message of the control panel (e.g. 423 while no session runs).
    virtual void ShowStatusMessage(int stringId);
    // A session runs and the active view showed no panel of its own: the message goes.
    virtual void ClearStatusMessage();
    // The text that shows the session state.
    virtual void SetStateText(int stringId);
    // The play-back position display.
    virtual void UpdatePlaybackPosition(const CaptureInfo& info);
    // A message box with a string of the console.
    virtual void ShowMessageBox(int stringId, BMessageNotifier::Icon icon);
    // Redraws the frame after a session started.
    virtual void RefreshFrame();

    BSensorStateMachine& Machine() const { return m_machine; }
    BLocalSettings& Store() const { return m_store; }
    void UpdateStateText();
    void timerEvent(QTimerEvent* event) override;

private:
    void applyPaneState(int state);
    static bool inTable(std::uint32_t viewCommand);

    BSensorStateMachine& m_machine;
    SnmpAgentPort& m_snmp;
    BLocalSettings& m_store;
    QMdiArea* m_mdiArea = nullptr;
    std::array<QPointer<CBaseFrame>, kViewCount> m_frames;
    QPointer<QDockWidget> m_controlPanel;
    bool m_followControlPanel = false;
    bool m_changingPane = false;
    int m_restartTimer = 0;
    BSensorStateMachine::Registration m_registration;
};
