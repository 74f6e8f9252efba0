// The main window's commands with their update rules, the close sequence and dropped files.
#include "frame/CMainFrame.h"
#include "frame/MainWindowHelp.h"

#include "frame/ActiveViewCommands.h"

#include "settings/BLocalSettings.h"
#include "support/ConsoleRegEntry.h"
#include "support/StringTable.h"
#include "session/CSensorErrorDlg.h"
#include "support/Trace.h"
#include "ui/ShellPrompts.h"
#include "ui/ports/BMessageBoxNotifier.h"
#include "ui/UIUtilities.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CSpectrumControlBar.h"

#include "ui/frames/ViewFactoryTable.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>
#include <QUrl>

namespace {

// String-table ids: the first is looked up as the extension text in FileHasExtension, the other
// two are texts for AskString.
constexpr int kRecordingExtension = 258;
constexpr int kStopRecordingOnClose = 688;
constexpr int kNotARecording = 709;

// OnCommand runs these itself, without a registration. The first three are checkable and show
// whether their pane or bar is hidden.
constexpr std::uint32_t kDeviceTree = 32774;
constexpr std::uint32_t kControlPanel = 32777;
constexpr std::uint32_t kToggleToolBar = 59392;
constexpr std::uint32_t kExit = 57665;
constexpr std::uint32_t kHelpFinder = 57667;

}  // namespace

int CMainFrame::MachineState() const
{
    return Machine().GetState();
}

// Connects the actions that exist by now, so the bars must have filled m_actions first. Call it
// once: a second pass would connect each action again and run its command twice per trigger.
void CMainFrame::ConnectCommands()
{
    for (auto it = m_actions.All().cbegin(); it != m_actions.All().cend(); ++it) {
        const std::uint32_t command = it.key();
        connect(it.value(), &QAction::triggered, this, [this, command] { OnCommand(command); });
    }
    for (const std::uint32_t checkable : {kDeviceTree, kControlPanel, kToggleToolBar}) {
        m_actions.Get(checkable)->setCheckable(true);
    }
    // Refreshes the states as a menu opens, so it also shows changes that called no update. The
    // search is recursive and takes in submenus, but not menus added later.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
    }
    m_actions.Get(kExit)->setShortcut(QKeySequence::Quit);
}

// The first match wins: views, then the window's own commands, then registered handlers, then the
// active view's commands. A command that matches none only refreshes the states.
void CMainFrame::OnCommand(std::uint32_t command)
{
    if (HasView(command)) {
        if (IsViewAvailable(command)) {
            ActivateView(command);
        }
    } else if (command == kDeviceTree) {
        ShowPane(m_devicePane, m_devicePane->isHidden());
    } else if (command == kControlPanel) {
        // Reverses the wish, not what is on screen: ShowControlPanel stores its argument in
        // m_controlPanelWanted.
        ShowControlPanel(!m_controlPanelWanted);
    } else if (command == kToggleToolBar) {
        m_toolBar->setVisible(m_toolBar->isHidden());
    } else if (command == kExit) {
        close();
    } else if (command == kHelpFinder) {
        UIUtilities::ShowHelpTopic(MainWindowHelp::kMainWindowTopic);
    } else if (const auto registered = m_registered.find(command); registered != m_registered.end()) {
        registered->second.handler();
    } else if (m_viewCommands != nullptr && m_viewCommands->Handles(command)) {
        m_viewCommands->Run(command);
    }
    UpdateCommandUi();
}

void CMainFrame::UpdateCommandUi()
{
    // Can be called before the panes exist, for example by RegisterCommand; the check marks at the
    // end need the control bar.
    if (m_controlBar == nullptr) {
        return;
    }
    const int state = MachineState();
    const bool session = state != BSensorStateMachine::kIdle;
    const std::uint32_t active = ActiveViewCommand();

    for (auto it = m_actions.All().cbegin(); it != m_actions.All().cend(); ++it) {
        const std::uint32_t command = it.key();
        // Left to m_viewCommands->Update() after the loop. One without a branch or registration
        // here would otherwise end up disabled.
        if (m_viewCommands != nullptr && m_viewCommands->Handles(command)) {
            continue;
        }
        bool enabled = false;
        if (command >= kFirstViewCommand && command <= kLastViewCommand) {
            // With five views HasView covers 32807 to 32811 and 32813, so the map command 32812 is
            // disabled and hidden. When idle, all view commands are disabled but those the console
            // has can stay visible.
            enabled = session && HasView(command) && IsViewAvailable(command);
            // The device finder's button hides while the finder cannot run (CControlDevFinder).
            it.value()->setVisible(HasView(command) && (command != kDeviceFinderViewCommand || IsViewAvailable(command)));
        } else if (command == kDeviceTree || command == kToggleToolBar || command == kExit || command == kHelpFinder) {
            enabled = true;
        } else if (command == kControlPanel) {
            // The channels and map views have no control panel.
            enabled = active == 32807 || active == 32808 || active == 32809 || active == 32811 ||
                      active == kAirTrafficViewCommand;
        }
        // A registration overrides the branches above, even for the window's own commands. A
        // command with neither keeps the initial false.
        if (const auto registered = m_registered.find(command); registered != m_registered.end()) {
            enabled = registered->second.rule
                          ? registered->second.rule()
                          : DefaultRule(command, state, Machine().IsInstantReplay(), m_options.debug);
        }
        it.value()->setEnabled(enabled);
    }
    if (m_viewCommands != nullptr) {
        m_viewCommands->Update();
    }
    // A click flips a checkable action's mark by itself, so the marks are set back to the real
    // state here. setChecked emits toggled, not triggered, so this does not run OnCommand again.
    m_actions.Get(kDeviceTree)->setChecked(!m_devicePane->isHidden());
    m_actions.Get(kControlPanel)->setChecked(!m_controlBar->isHidden());
    m_actions.Get(kToggleToolBar)->setChecked(!m_toolBar->isHidden());
}

// Registering a command again replaces its handler and rule. The rule may be called at once,
// through UpdateCommandUi, so what it uses must be ready; the handler must not be empty, since
// OnCommand calls it unchecked.
void CMainFrame::RegisterCommand(std::uint32_t command, CommandHandler handler, CommandRule rule)
{
    // Asked before Get(), which makes a missing action. Only a new action is connected here, as
    // ConnectCommands has connected the others; one made here before ConnectCommands ran would be
    // connected twice.
    const bool made = m_actions.Find(command) == nullptr;
    QAction* action = m_actions.Get(command);
    if (made) {
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    }
    m_registered[command] = RegisteredCommand{std::move(handler), std::move(rule)};
    UpdateCommandUi();
}

// Depends on its arguments alone, so it can be checked without a window. In play-back (3) without
// instant replay, for example, 32826 and 32829 are enabled while 32823 and 32824 are not.
bool CMainFrame::DefaultRule(std::uint32_t command, int state, bool instantReplay, bool debug)
{
    constexpr int kIdle = BSensorStateMachine::kIdle;
    constexpr int kLive = BSensorStateMachine::kLive;
    constexpr int kRecording = BSensorStateMachine::kRecording;
    constexpr int kPlayback = BSensorStateMachine::kPlayback;
    switch (command) {
    case 32779: case 32804: case 32876: return state != kIdle;
    case 32822: return state != kRecording;
    case 32823: return state == kPlayback && instantReplay;
    case 32824: case 32825: return state == kLive;
    case 32826: case 32827: case 32828: case 32830: case 32831: case 32832: case 32833: case 32880:
        return state == kPlayback;
    case 32829: return state == kRecording || state == kPlayback;
    // The one rule that debug changes: with it set, the command is disabled in every state.
    case 32867: return state != kRecording && !debug;
    // A registered command not listed here and without its own rule is enabled in every state.
    default: return true;
    }
}

// The arguments are not needed: UpdateCommandUi asks the machine for its state again.
void CMainFrame::OnStateChanged(int /*oldState*/, int /*newState*/)
{
    UpdateCommandUi();
    UpdateDeviceFinderWindow();
}

void CMainFrame::UpdateDeviceFinderWindow()
{
    // Only a change: hiding or showing the window moves the active view and the tabs.
    const CBaseFrame* finder = GetView(kDeviceFinderViewCommand);
    const bool available = IsViewAvailable(kDeviceFinderViewCommand);
    // Equal values mean a mismatch: hidden though available, or shown though unavailable. Without
    // a finder frame there is nothing to do.
    if (finder != nullptr && finder->isHidden() == available) {
        SetViewAvailable(kDeviceFinderViewCommand, available);
    }
}

// --- The base's dialogs.

CBaseFrame* CMainFrame::CreateViewFrame(std::uint32_t viewCommand)
{
    CBaseFrame* frame = ViewFactoryTable::Instance().CreateFrame(viewCommand);
    // A null from the factory goes back to the caller as it is. The icon is that of the view's
    // command action.
    if (frame != nullptr) {
        frame->setWindowIcon(m_actions.Get(viewCommand)->icon());
        NameUntitledView(*frame, viewCommand);
    }
    return frame;
}

int CMainFrame::ShowSensorErrorDialog(int entry)
{
    BTraceLog(true, kTraceApplication).Trace("Sensor error %d.\n", entry);
    return ExecSensorErrorDialog(entry, true, Machine().GetHolder(), this);
}

void CMainFrame::ShowConnectionDialog(bool skipFirstDisplay)
{
    if (m_connectLoop) {
        m_connectLoop(skipFirstDisplay);
        return;
    }
    // Only a window without session start (a test's) gets here.
    BTraceLog(true, kTraceApplication).Trace("No session start to connect with.\n");
}

void CMainFrame::ShowRecordingInformation(const CaptureInfo& info, const QString& recordingFile)
{
    // An unattended close gets here through OnRecordStopCriteriaMet; a dialog would then wait for
    // an answer nobody gives, so only the trace is written.
    if (m_recordingHooks.recordingInformation && !m_unattendedClose) {
        m_recordingHooks.recordingInformation(info, recordingFile);
        return;
    }
    BTraceLog(true, kTraceApplication).Trace("Recording information of %s.\n", recordingFile.toUtf8().constData());
}

void CMainFrame::UpdatePlaybackPosition(const CaptureInfo& info)
{
    if (m_recordingHooks.playbackPosition)
        m_recordingHooks.playbackPosition(info);
}

void CMainFrame::ShowStatusMessage(int stringId)
{
    ShowMessage(stringId);
}

void CMainFrame::ClearStatusMessage()
{
    // Hides the bar's control only while it is the message, so that another control shown there
    // since stays.
    if (m_messageBar != nullptr && m_controlBar->CurrentControl() == m_messageBar) {
        m_controlBar->HideControl();
    }
}

void CMainFrame::ShowMessageBox(int stringId, BMessageNotifier::Icon icon)
{
    ShellPrompts::AskString(stringId, ShellPrompts::Buttons::Ok, BMessageBoxNotifier::PromptIcon(icon));
}

// --- Close

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_unattendedClose)
        BTraceLog(true, kTraceApplication).Trace("Closing without questions: unsaved view changes are dropped.\n");
    if (MachineState() == BSensorStateMachine::kRecording) {
        // The unattended test comes first, so no question is put. Any answer but Yes keeps the
        // window open and the recording running.
        if (!m_unattendedClose &&
            ShellPrompts::AskString(kStopRecordingOnClose, ShellPrompts::Buttons::YesNo, ShellPrompts::Icon::Question) !=
                ShellPrompts::Answer::Yes) {
            event->ignore();
            return;
        }
        // Stopped as when its stop criteria are met: the recording's information is shown.
        OnRecordStopCriteriaMet();
    }
    // Read before the views close, while there is still an active one. The remainder is the offset
    // from the first view: 32809 % 32807 = 2, which OpenStartupViews adds back. Without an active
    // view the stored default stays.
    const std::uint32_t active = ActiveViewCommand();
    if (active != 0) {
        BLocalSettings::GetInstance().SetDefaultView(static_cast<std::int32_t>(active % kFirstViewCommand));
    }
    // Every view is asked before any is closed, so a cancel leaves them all open. A recording
    // stopped above stays stopped.
    for (std::uint32_t command = kFirstViewCommand; command <= kLastViewCommand && !m_unattendedClose; ++command) {
        CBaseFrame* frame = GetView(command);
        if (frame != nullptr && frame->QueryClose() == CBaseView::kCloseCancelled) {
            event->ignore();
            return;
        }
    }
    // The pane states are the user's, not those a closing view leaves behind.
    SaveLayout();
    // The views beyond the start-up ones come back as they were left.
    BConsoleRegEntry_CU().SetDWord(regvalue::kAirTrafficViewOpen, GetView(kAirTrafficViewCommand) != nullptr ? 1 : 0);
    // Takes the pane away from the base, undoing OpenStartupViews, so that the closing views no
    // longer drive the control panel.
    SetControlPanelPane(nullptr);
    for (std::uint32_t command = kFirstViewCommand; command <= kLastViewCommand; ++command) {
        if (CBaseFrame* frame = GetView(command)) {
            frame->close();
        }
    }
    // The bar lets go of the message before it is deleted. The QPointer then turns null, and later
    // ShowMessage and ClearStatusMessage calls do nothing.
    if (m_messageBar != nullptr) {
        m_controlBar->HideControl();
        delete m_messageBar.data();
    }
    event->accept();
}

void CMainFrame::changeEvent(QEvent* event)
{
    // The theme can change before the panes exist. It is detected first, so that the views hear of
    // the change with the new theme in place.
    if (event->type() == QEvent::ThemeChange && m_controlBar != nullptr) {
        UIUtilities::DetectTheme();
        BroadcastThemeChanged();
    }
    QMainWindow::changeEvent(event);
}

// --- Dropped files

bool CMainFrame::FileHasExtension(const QString& path, int stringId)
{
    const QString extension = StringTable::Instance().Text(stringId);
    // The dot must be there: with the extension "abc", "Run.ABC" matches and "runabc" does not. An
    // empty text matches nothing; otherwise any path ending in a dot would pass.
    return !extension.isEmpty() && path.endsWith(u'.' + extension, Qt::CaseInsensitive);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Takes anything with URLs, because Qt delivers no drop for a refused drag. The extension is
    // checked on the drop, where the user can be told.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // Only the first of several dropped items counts. One that is not a local file goes on as its
    // URL text and meets the same extension test.
    OnDroppedFile(urls.front().isLocalFile() ? urls.front().toLocalFile() : urls.front().toString());
}

void CMainFrame::OnDroppedFile(const QString& path)
{
    if (!FileHasExtension(path, kRecordingExtension)) {
        ShellPrompts::AskString(kNotARecording, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
        return;
    }
    // Directly connected slots finish before play-back is started below.
    emit playbackRequested(path);
    StartPlayback(path);
}

void CMainFrame::StartPlayback(const QString& path)
{
    // A hook replaces the direct start completely. Without one the machine starts play-back
    // itself, and its result is only traced, not shown to the user.
    if (m_recordingHooks.startPlayback) {
        m_recordingHooks.startPlayback(path);
        return;
    }
    const int result = Machine().BeginPlayback(path);
    BTraceLog(true, kTraceApplication).Trace("Play-back of the dropped %s: %d\n", path.toUtf8().constData(), result);
}
