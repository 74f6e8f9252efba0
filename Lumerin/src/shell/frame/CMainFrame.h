#pragma once
// The console's MDI main window: menu bar and tool bar, the view tabs (one frame per view
// command 32807-32813), the device tree pane (600) and the control-panel pane (601) with the
// message bar, and the close sequence. The view table, the control panel following the active
// view and the session messages are its foundation base's; this class adds the bars, panes,
// commands, keys, drops and the close, and supplies the base's dialogs.
#include "frame/CMsgControl.h"
#include "language/CommandBars.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/mainwindow/CTransSliderCtrl.h"
#include "ui/mainwindow/CXTPControlStaticCustom.h"
#include "ui/ports/CMainFrameBase.h"

#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <cstdint>
#include <optional>

class ActiveViewCommands;
class CDevicePane;
class CSpectrumControlBar;
class SnmpAgentPort;
class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class BSpectrumViewPort;

class CMainFrame : public CMainFrameBase {
    Q_OBJECT
public:
    static constexpr std::uint32_t kChannelsViewCommand = 32810;
    static constexpr std::uint32_t kDeviceFinderViewCommand = 32811;
    static constexpr std::uint32_t kMapViewCommand = 32812;
    // Opened on demand, never at start-up: its tab comes after those of the start-up views.
    static constexpr std::uint32_t kAirTrafficViewCommand = 32813;
    // The views a start opens: 5, or 6 with the map view.
    static constexpr int kMaxViews = 6;
    static constexpr int kDevicePaneId = 600;
    static constexpr int kStatusTimerMs = 20000;

    struct Options {
        int viewCount = 5;                 // 6 with the map view
        bool debug = false;                // title suffix, no sensor set-up command
        std::optional<QSize> screenSize;   // empty: the primary screen's
    };

    // machine, snmp: borrowed, they outlive the window.
    CMainFrame(Options options, BSensorStateMachine& machine, SnmpAgentPort& snmp, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Bars, panes, tabs and timers; false when a part the window cannot do without fails.
    bool Create();
    // Shows the window where it was left, or maximised.
    void ShowAsLeft();

    // Views (GetView is the base's). ActivateView brings a device finder that can run again
    // back with its tab before it activates it, and leaves the hidden one of a finder that
    // cannot where it is. Ctrl+Tab's step to the next view that can be shown, in the order of
    // the tabs: the start-up views, then the air-traffic view once it is open.
    CBaseFrame* ActivateView(std::uint32_t viewCommand) override;
    void ShowViewByCommand(std::uint32_t command, int step);
    // Whether this console has the view: the start-up views and the air-traffic view.
    bool HasView(std::uint32_t command) const;
    // Whether the view can run now (the device finder cannot with a remote or slave sensor or
    // in play-back). A view that cannot is hidden with its tab and never the active one.
    bool IsViewAvailable(std::uint32_t command) const;
    int GetViewCount() const { return m_options.viewCount; }
    // The active frame's view command; 0 without one.
    std::uint32_t ActiveViewCommand() const;
    // Opens the views a start shows (every view, then the stored default one in front) and
    // lets the control panel follow the views from then on.
    void OpenStartupViews();
    // The panes' first width, from the window's: wider than their least where there is room.
    void OpenPanesWide();

    // Panes and message bar (FrameHost).
    void ShowMessage(int stringId) override;
    void ShowControlPanel(bool show) override;
    bool IsControlPanelWanted() const { return m_controlPanelWanted; }

    // Broadcasts of the settings pages.
    void BroadcastThemeChanged();
    void BroadcastWhitePlotChanged();
    void BroadcastDateFormatChanged();
    void ApplyAlertSettings();

    // True when the path ends, without regard to case, with "." and the language string.
    static bool FileHasExtension(const QString& path, int stringId);

    // Commands. The window handles its own (views, panes, tool bar, exit, help); the dialogs of
    // other parts register theirs. A command without a handler stays disabled.
    using CommandHandler = std::function<void()>;
    using CommandRule = std::function<bool()>;
    // Registers the command's handler; without a rule the command is enabled by its standard
    // rule (DefaultRule). Makes the command's action when the bars did not.
    void RegisterCommand(std::uint32_t command, CommandHandler handler, CommandRule rule = {});
    // The standard update rule of a dialog command by the state machine's state (0 idle, 1 live,
    // 2 recording, 3 play-back), instant replay and debug mode.
    static bool DefaultRule(std::uint32_t command, int state, bool instantReplay, bool debug);
    QAction* Action(std::uint32_t command) const { return m_actions.Find(command); }
    void UpdateCommandUi();
    // The device-finder view's window is hidden while the device finder cannot run (remote or
    // slave sensor, play-back) and shown again afterwards. Called after every state change and
    // after the stored sensor choice may have changed: a start stores its choice only once the
    // session runs, so the state change alone still sees the last session's sensor mode.
    void UpdateDeviceFinderWindow();

    // Parts, for the shell's tests and dialogs.
    QMdiArea* MdiArea() const { return GetMdiArea(); }
    QToolBar* ToolBar() const { return m_toolBar; }
    QDockWidget* DevicePane() const { return m_devicePane; }
    CSpectrumControlBar* ControlBar() const { return m_controlBar; }
    CMsgControl* MessageBar() const { return m_messageBar; }

    // SensorStateCallback.
    void OnStateChanged(int oldState, int newState) override;

    // The tool bar's recording controls (null when the bar has no place for them) and the
    // title without a recording's suffix.
    CTransSliderCtrl* PositionSlider() const { return m_slider; }
    CXTPControlStaticCustom* PositionLabel() const { return m_positionLabel; }
    CXTPControlStaticCustom* SizeLabel() const { return m_sizeLabel; }
    QAction* PositionLabelAction() const { return m_positionLabelAction; }
    QAction* SizeLabelAction() const { return m_sizeLabelAction; }
    const QString& PlainTitle() const { return m_plainTitle; }
    // Where recording and play-back plug in: the pulse's position, a stopped recording's
    // information, play-back of a dropped file and the date format's change.
    struct RecordingHooks {
        std::function<void(const CaptureInfo& info)> playbackPosition;
        std::function<void(const CaptureInfo& info, const QString& recordingFile)> recordingInformation;
        std::function<void(const QString& path)> startPlayback;
        std::function<void()> dateFormatChanged;
    };
    void SetRecordingHooks(RecordingHooks hooks) { m_recordingHooks = std::move(hooks); }
    // The connect loop of the session start (skip: with the stored choice, without the set-up
    // dialog), which the base's error and restart handlers run.
    void SetConnectLoop(std::function<void(bool skip)> connect) { m_connectLoop = std::move(connect); }
    // The next close has no one to answer it (a termination signal, a lost display): it asks
    // nothing, stops a recording so that its file is complete, shows no recording information
    // and drops the unsaved changes of views.
    void SetUnattendedClose() { m_unattendedClose = true; }

signals:
    // A recording was dropped on the window (play-back starts from it).
    void playbackRequested(const QString& path);

protected:
    // The base's dialogs and displays.
    CBaseFrame* CreateViewFrame(std::uint32_t viewCommand) override;
    int ShowSensorErrorDialog(int entry) override;
    void ShowConnectionDialog(bool skipFirstDisplay) override;
    void ShowRecordingInformation(const CaptureInfo& info, const QString& recordingFile) override;
    void UpdatePlaybackPosition(const CaptureInfo& info) override;
    void ShowStatusMessage(int stringId) override;
    void ClearStatusMessage() override;
    void ShowMessageBox(int stringId, BMessageNotifier::Icon icon) override;

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void CreateBars();
    void CreateBarPlace(int controlId, QToolBar& bar);
    void CreatePanes();
    void ConnectCommands();
    void OnCommand(std::uint32_t command);
    void OnDockVisibility(QDockWidget* pane, bool visible);
    void ShowPane(QDockWidget* pane, bool show);
    void RestoreLayout();
    void SaveLayout() const;
    bool HandleCtrlTab(QObject* watched, QKeyEvent* key);
    bool HandlePaneTab(QObject* watched, const QKeyEvent& key);
    int MachineState() const;
    void OnDroppedFile(const QString& path);
    void StartPlayback(const QString& path);
    // A view that names itself keeps its title; another is titled by its document template's
    // name (the air-traffic view, which has none, by its command's text).
    void NameUntitledView(CBaseFrame& frame, std::uint32_t command) const;
    // Shows or hides a view's frame and tab; the first view takes over from a hidden active one.
    void SetViewAvailable(std::uint32_t command, bool available);

    struct RegisteredCommand {
        CommandHandler handler;
        CommandRule rule;
    };

    Options m_options;
    SnmpAgentPort& m_snmp;
    std::map<std::uint32_t, RegisteredCommand> m_registered;
    CommandActions m_actions;
    QPointer<ActiveViewCommands> m_viewCommands;
    QToolBar* m_toolBar = nullptr;
    QDockWidget* m_devicePane = nullptr;
    QPointer<CDevicePane> m_deviceTree;
    CSpectrumControlBar* m_controlBar = nullptr;
    QPointer<CMsgControl> m_messageBar;
    bool m_controlPanelWanted = true;
    bool m_controlPanelGuard = false;
    bool m_layoutRestored = false;
    bool m_panesSized = false;
    int m_statusTimer = 0;
    int m_startupTimer = 0;
    QString m_plainTitle;
    QPointer<CTransSliderCtrl> m_slider;
    QPointer<CXTPControlStaticCustom> m_positionLabel;
    QPointer<CXTPControlStaticCustom> m_sizeLabel;
    QPointer<QAction> m_positionLabelAction;
    QPointer<QAction> m_sizeLabelAction;
    RecordingHooks m_recordingHooks;
    std::function<void(bool skip)> m_connectLoop;
    bool m_unattendedClose = false;
};
