// The graph view's commands as actions, and the ones that move windows in and out of the view:
// adding, the clipboard, the text export and the save question.
#include "view/ui/CGraphView.h"

#include "view/GraphTransfer.h"
#include "view/ui/GraphClipboard.h"
#include "viewfile/GraphViewOperations.h"
#include "spectrum/SpectrumViewRules.h"
#include "window/ui/CGraphWnd.h"

#include "ports/FrameHost.h"
#include "session/BSensorStateMachine.h"
#include "support/StringTable.h"
#include "ui/ExportFile.h"
#include "ui/UIUtilities.h"
#include "ui/frames/CBaseFrame.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>

#include <array>

namespace {

// CreateActions makes one action for each entry, and RunCommand needs a matching case, since its
// default does nothing. Order has no effect on the enabling, because the actions are looked up by
// command.
constexpr std::array<std::uint32_t, 9> kCommands = {
    graphcommand::kCloseSelected, graphcommand::kCut,          graphcommand::kCopy,
    graphcommand::kPaste,         graphcommand::kExportSelected, graphcommand::kPauseSelected,
    graphcommand::kResumeSelected, graphcommand::kSelectAll,   graphcommand::kToggleZoom,
};

// The view's own key of a command: Delete closes, Enter zooms the selection, Esc restores.
QString KeyLabel(std::uint32_t command, bool zoomed)
{
    if (command == graphcommand::kCloseSelected)
        return QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText);
    if (command == graphcommand::kToggleZoom)
        return QKeySequence(zoomed ? Qt::Key_Escape : Qt::Key_Enter).toString(QKeySequence::NativeText);
    // An empty label tells UpdateActions to leave the action's text as it is.
    return {};
}

}  // namespace

// It ends with UpdateActions, which asks m_clipboard for a transfer, so the clipboard object must
// exist before this runs.
void CGraphView::CreateActions()
{
    for (const std::uint32_t command : kCommands) {
        QAction* action = AddCommandAction(command);
        // The command is captured by value because the loop variable is gone when the action
        // fires. With the view as context object, the connection ends with the view.
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        m_actions[command] = action;
    }
    UpdateActions();
}

// The action is owned by the view but not entered in m_actions. A caller that wants Action() to
// find it and UpdateActions to enable it must store it there, as CreateActions does, and must
// connect it as well.
QAction* CGraphView::AddCommandAction(std::uint32_t command)
{
    // A command string may hold the menu text and its status-bar prompt: the first line.
    const QString text = StringTable::Instance().Text(static_cast<int>(command)).section(QLatin1Char('\n'), 0, 0);
    auto* action = new QAction(text, this);
    action->setData(static_cast<int>(command));
    addAction(action);
    return action;
}

QAction* CGraphView::Action(std::uint32_t command) const
{
    const auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}

void CGraphView::UpdateActions()
{
    // The state is gathered once, so all actions are judged against the same counts. Paused
    // windows are counted among the selected ones only.
    graphviewcommands::ViewState state;
    state.sessionState = BSensorStateMachine::GetInstance().GetState();
    state.windowCount = GetWindowCount();
    state.selectedCount = SelectedCount();
    for (const int index : m_selection.Selection())
        state.pausedSelectedCount += Window(index)->IsPaused() ? 1 : 0;
    state.zoomed = IsZoomed();
    state.transferPresent = m_clipboard->HasTransfer();
    for (const auto& [command, action] : m_actions) {
        const auto update = graphviewcommands::UpdateCommand(command, state);
        // A command for which UpdateCommand gives no result is disabled, not left as it was.
        action->setEnabled(update && update->enabled);
        if (update && update->textId != 0)
            action->setText(StringTable::Instance().Text(update->textId));
        // The view reads these keys itself (they mean something else in a panel's fields), so
        // the menus only name them.
        const QString key = KeyLabel(command, state.zoomed);
        // The text is cut at its first tab before the key is added. When textId is 0 the text
        // still carries the key of the last call, and without the cut "Zoom, tab, Enter" would
        // gain a second key instead of having the first replaced.
        if (!key.isEmpty())
            action->setText(action->text().section(QLatin1Char('\t'), 0, 0) + QLatin1Char('\t') + key);
    }
}

void CGraphView::RunCommand(std::uint32_t command)
{
    switch (command) {
    case graphcommand::kCloseSelected: CloseSelected(); break;
    case graphcommand::kCut: Cut(); break;
    case graphcommand::kCopy: Copy(); break;
    case graphcommand::kPaste: Paste(); break;
    case graphcommand::kExportSelected: ExportSelected(); break;
    case graphcommand::kPauseSelected: PauseSelected(); break;
    case graphcommand::kResumeSelected: ResumeSelected(); break;
    case graphcommand::kSelectAll: SelectAll(); break;
    case graphcommand::kToggleZoom: ToggleZoom(); break;
    default: break;
    }
}

void CGraphView::SetViewMenu(std::unique_ptr<QMenu> menu)
{
    m_viewMenu = std::move(menu);
}

void CGraphView::ShowViewContextMenu(const QPoint& screen)
{
    if (!m_viewMenu)
        return;
    // Brought up to date just before the menu opens, as the clipboard may have changed since the
    // last call.
    UpdateActions();
    const QList<QAction*> items = m_viewMenu->actions();
    // A popup shows the entries themselves, so when the first item of the loaded menu is a
    // submenu, that submenu is shown in place of its holder.
    QMenu* menu = !items.isEmpty() && items.front()->menu() != nullptr ? items.front()->menu() : m_viewMenu.get();
    menu->exec(screen);
}

bool CGraphView::AddGraphWindow(std::uint32_t command)
{
    // The count before and after tells whether a window was really added; the control panel opens
    // only then, and only while the frame is active.
    const int before = GetWindowCount();
    const graphview::Outcome outcome = graphview::AddGraphWindow(WindowList(), command);
    // The new window's panel is where the user sets it up: a pane the user closed opens again.
    if (GetWindowCount() > before && FrameActive()) {
        if (auto* host = dynamic_cast<FrameHost*>(window()))
            host->ShowControlPanel(true);
    }
    ShowMessageBox(outcome.messageId);
    UpdateActions();
    return outcome.done;
}

ShellPrompts::Answer CGraphView::PromptToSave(ShellPrompts::Buttons buttons)
{
    // Ok means that nothing had to be asked, so a caller can tell it from a Yes.
    if (!m_modified)
        return ShellPrompts::Answer::Ok;
    if (auto* frame = qobject_cast<CBaseFrame*>(parentWidget())) {
        if (QMdiArea* area = frame->mdiArea(); area != nullptr && area->activeSubWindow() != frame)
            area->setActiveSubWindow(frame);
    }
    // ToggleZoom works both ways, so it is called only when zoomed; otherwise it could zoom the
    // selection here.
    if (IsZoomed())
        ToggleZoom();
    const ShellPrompts::Answer answer = ShellPrompts::AskString(kSaveQuestion, buttons, ShellPrompts::Icon::Question);
    // After Yes the modified flag is left to SaveView. Any answer other than Yes or No keeps the
    // flag, so the question comes again next time.
    if (answer == ShellPrompts::Answer::Yes)
        SaveView();
    else if (answer == ShellPrompts::Answer::No)
        m_modified = false;
    return answer;
}

void CGraphView::ExportSelected()
{
    std::unique_ptr<ExportFile> file = UIUtilities::CreateTempExportFile();
    if (!file)
        return;
    // All selected windows write into the one file, one after another, and its ownership then
    // passes on with the save.
    for (const int index : m_selection.SelectedInDisplayOrder())
        Window(index)->ExportText(*file);
    UIUtilities::SaveCapturedDisplay(std::move(file), spectrumview::kViewHelpTopic);
}

void CGraphView::Copy()
{
    const std::vector<int> selected = m_selection.SelectedInDisplayOrder();
    if (selected.empty())
        return;
    // The picture shows only the first selected window in display order, while the transfer text
    // is made from the window list.
    const QImage picture = Window(selected.front())->grab().toImage();
    const int sensorType = BSensorStateMachine::GetInstance().GetSensorType();
    // A failed write puts no transfer text: a paste never loads an older copy as this one.
    m_clipboard->Put(picture, graphtransfer::CopyWindows(WindowList(), sensorType, m_dataFolder));
    UpdateActions();
}

void CGraphView::Cut()
{
    // The copy comes first because it reads the selection that CloseSelected then removes. With
    // the session idle, Cut does no more than Copy.
    Copy();
    if (!SessionIdle())
        CloseSelected();
}

void CGraphView::Paste()
{
    const graphview::Outcome outcome = graphtransfer::PasteWindows(
        WindowList(), m_clipboard->TransferBlock(), BSensorStateMachine::GetInstance().GetSensorType(), m_dataFolder);
    ShowMessageBox(outcome.messageId);
    // Runs whatever the outcome, since a paste can change the window count on which the enabling
    // depends.
    UpdateActions();
}
