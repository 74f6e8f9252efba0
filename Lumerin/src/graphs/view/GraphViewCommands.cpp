/*
 * Turns a snapshot of the view's counts and flags into the enabled state of a command and the
 * choice for the control-panel pane. Both functions only compute from their arguments, so the
 * caller has to fill them afresh and ask again after a change of session, selection, zoom or
 * clipboard.
 */
#include "view/GraphViewCommands.h"

#include "session/BSensorStateMachine.h"
#include "view/GraphSelection.h"

namespace graphviewcommands {

namespace {

constexpr int kIdle = BSensorStateMachine::kIdle;

}  // namespace

std::optional<CommandUpdate> UpdateCommand(std::uint32_t command, const ViewState& state)
{
    const bool running = state.sessionState != kIdle;
    const bool selection = state.selectedCount > 0;
    switch (command) {
    case graphcommand::kCloseSelected:
    case graphcommand::kCut:
        return CommandUpdate{running && selection && !state.zoomed};
    case graphcommand::kCopy:
    case graphcommand::kExportSelected:
        return CommandUpdate{selection};
    case graphcommand::kPaste:
        return CommandUpdate{running && !state.zoomed && state.transferPresent};
    case graphcommand::kPauseSelected:
        // With nothing selected this is 0 < 0, so pause is off. With 3 selected and 1 of them
        // paused, both pause and resume are enabled.
        return CommandUpdate{state.pausedSelectedCount < state.selectedCount};
    case graphcommand::kResumeSelected:
        return CommandUpdate{state.pausedSelectedCount > 0};
    case graphcommand::kSelectAll:
        return CommandUpdate{state.windowCount > 0 && state.selectedCount < state.windowCount};
    case graphcommand::kToggleZoom:
        // Zooming out is offered whatever the selection; the limits of CheckZoom apply only to
        // zooming in.
        return CommandUpdate{state.zoomed || graphselection::CheckZoom(state.selectedCount, state.windowCount).allowed,
                             state.zoomed ? kUnzoomText : kZoomText};
    default:
        return std::nullopt;
    }
}

ControlPanelChoice ChooseControlPanel(int sessionState, bool frameActive, int windowCount, int selectedCount)
{
    if (sessionState == kIdle || !frameActive)
        return {};
    if (selectedCount == 1)
        return {ControlPanelChoice::Show::WindowPanel, 0, true};
    // A single selection has returned above, so the last case means two or more.
    const int message = windowCount == 0 ? kNoWindowsMessage
                        : selectedCount == 0 ? kNoSelectionMessage
                                             : kSeveralSelectedMessage;
    return {ControlPanelChoice::Show::Message, message, true};
}

}  // namespace graphviewcommands
