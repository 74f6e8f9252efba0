#pragma once
// The four buttons of a graph window's title bar and the commands they send. The images of
// bitmap 745 and the tool tips are indexed by command.

#include <array>

namespace titlebar {

enum Command : int {
    kClose = 0,
    kPause = 1,
    kResume = 2,
    kHelp = 3,
    kRestore = 4,
    kMaximise = 5,
};

// Button places, left to right.
enum Button : int {
    kPauseButton = 0,
    kHelpButton = 1,
    kZoomButton = 2,
    kCloseButton = 3,
};

inline constexpr int kBitmap = 745;
inline constexpr int kCommandCount = 6;
inline constexpr std::array<int, kCommandCount> kToolTipIds = {752, 753, 754, 755, 757, 756};
inline constexpr std::array<int, 4> kFirstCommands = {kPause, kHelp, kMaximise, kClose};

// How a click changes the selection before its command runs on the selection.
enum class SelectionStep { Exclusive, Add, Keep };

// Exclusive without Ctrl and always for help; with Ctrl an unselected window joins the
// selection and a selected one leaves it as it is.
constexpr SelectionStep SelectionBeforeCommand(bool ctrl, int command, bool selected)
{
    if (!ctrl || command == kHelp)
        return SelectionStep::Exclusive;
    return selected ? SelectionStep::Keep : SelectionStep::Add;
}

}  // namespace titlebar
