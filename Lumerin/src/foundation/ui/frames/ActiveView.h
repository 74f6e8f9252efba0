#pragma once
// Whether a view is the one the user works in: its frame is the active window of its MDI area.
// A view leaving then hides the control panel it showed; a view taking the focus later must
// not activate its frame again over the user's choice.

class QWidget;

bool IsActiveFrameView(const QWidget& view);
