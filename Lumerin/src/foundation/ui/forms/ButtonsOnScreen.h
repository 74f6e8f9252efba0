#pragma once
// A form taller than its screen leaves room for (800x600 with a title bar) keeps its button row
// on the screen: the rest of the form scrolls above it.
#include <QWidget>

namespace FormLoader {

// Room kept for a window manager's title bar and frame above and below a window.
inline constexpr int kTitleBarAllowance = 40;

// The height a window on `window`'s screen may take without its title bar leaving the screen.
int UsableWindowHeight(const QWidget& window);

// When `window` (a window or page holding `form`) would be taller than `usable`, every item of
// the form's top-level box layout but the last one (its button row) moves into a scroll area
// that takes what height is left, and the window is kept within `usable`. True when it did;
// false when the window fits or the form has no such layout.
bool ScrollBodyAboveButtons(QWidget& form, QWidget& window, int usable);
// The same with the room of `window`'s screen (UsableWindowHeight).
bool KeepButtonsOnScreen(QWidget& form, QWidget& window);

}  // namespace FormLoader
