#pragma once
// Tab and Shift+Tab across the parts of a main window (the console's: the active view, the device
// tree and the control panel). Within a part the focus moves as the widgets' own order has it; where the
// next widget would lie outside the part (or the part would keep the focus for ever, as a view's
// frame does), the focus goes on to the first widget of the next visible part (the last of the
// previous one going backward).
#include <QWidget>

#include <vector>

namespace focusregions {

// Moves the focus on from the focused widget when the key crosses a part; false when the focus
// is in none of the parts or stays inside its part (the widgets' own handling then runs).
bool MoveAcross(QWidget& focus, const std::vector<QWidget*>& parts, bool forward);

}  // namespace focusregions
