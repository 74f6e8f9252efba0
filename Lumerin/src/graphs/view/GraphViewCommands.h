#pragma once
// The graph view's own commands and when each is enabled: one function of the session state,
// the selection, the zoom and whether the clipboard holds a transfer, so the view's actions,
// its context menu and the tests agree. Also what the control-panel pane shows for the view.

#include <cstdint>
#include <optional>

namespace graphcommand {
inline constexpr std::uint32_t kCloseSelected = 32789;
inline constexpr std::uint32_t kPauseSelected = 32790;
inline constexpr std::uint32_t kSelectAll = 32791;
inline constexpr std::uint32_t kExportSelected = 32854;
inline constexpr std::uint32_t kToggleZoom = 32871;
inline constexpr std::uint32_t kResumeSelected = 32872;
inline constexpr std::uint32_t kCopy = 32873;
inline constexpr std::uint32_t kPaste = 32874;
inline constexpr std::uint32_t kCut = 32875;
}  // namespace graphcommand

namespace graphviewcommands {

// The zoom item's text while not zoomed and while zoomed.
inline constexpr int kZoomText = 465;
inline constexpr int kUnzoomText = 466;

struct ViewState {
    // The sensor state machine's state (0 idle).
    int sessionState = 0;
    int windowCount = 0;
    int selectedCount = 0;
    // Selected windows that are paused.
    int pausedSelectedCount = 0;
    bool zoomed = false;
    bool transferPresent = false;
};

struct CommandUpdate {
    bool enabled = false;
    // The item's text id when the command changes it (the zoom item), else 0.
    int textId = 0;
};

// Nothing for a command that is not the view's.
std::optional<CommandUpdate> UpdateCommand(std::uint32_t command, const ViewState& state);

// What ShowControlPanel does for a graph view.
struct ControlPanelChoice {
    enum class Show { Nothing, WindowPanel, Message };
    Show show = Show::Nothing;
    // With Message: 708 no windows, 706 none selected, 707 several selected.
    int messageId = 0;
    // ShowControlPanel's answer: true for the window's panel and for a message, so the main
    // window leaves the message bar as the view set it.
    bool answer = false;
};
inline constexpr int kNoSelectionMessage = 706;
inline constexpr int kSeveralSelectedMessage = 707;
inline constexpr int kNoWindowsMessage = 708;

// Only while a session runs and the view's frame is the active one.
ControlPanelChoice ChooseControlPanel(int sessionState, bool frameActive, int windowCount, int selectedCount);

}  // namespace graphviewcommands
