#pragma once
// What the main window does with all open views at once: ask whether it may close, pass a
// theme change on, and reach the spectrum views.

#include <functional>

class CBaseFrame;
class CBaseView;
class QMdiArea;
class BSpectrumViewPort;

namespace FrameViews {

// Each frame's view, in the order the frames were opened.
void ForEachView(const QMdiArea& area, const std::function<void(CBaseView&)>& action);

// Asks each frame in turn (QueryClose); the first answer 2 stops the asking and is returned.
// 1 when every frame agreed.
int QueryCloseAll(const QMdiArea& area);

// Re-reads the theme colours, then tells every open view (QEvent::ThemeChange of the main
// window).
void BroadcastThemeChange(const QMdiArea& area);

// The frame's view as a spectrum view; null without a frame or when its view is another kind.
BSpectrumViewPort* SpectrumViewOf(const CBaseFrame* frame);

}  // namespace FrameViews
