/*
 * Collects the area's frames in creation order, skipping subwindows of other kinds, and runs each
 * operation over that list. The list holds plain pointers taken beforehand, so an action passed to
 * ForEachView must not destroy a frame still to come.
 */
#include "ui/frames/FrameViews.h"

#include "ports/BSpectrumViewPort.h"
#include "ui/UIUtilities.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CBaseView.h"

#include <QMdiArea>

namespace FrameViews {

namespace {

QList<CBaseFrame*> Frames(const QMdiArea& area)
{
    QList<CBaseFrame*> frames;
    for (QMdiSubWindow* window : area.subWindowList(QMdiArea::CreationOrder)) {
        if (auto* frame = qobject_cast<CBaseFrame*>(window))
            frames.append(frame);
    }
    return frames;
}

}  // namespace

void ForEachView(const QMdiArea& area, const std::function<void(CBaseView&)>& action)
{
    for (CBaseFrame* frame : Frames(area)) {
        if (CBaseView* view = frame->GetMainView())
            action(*view);
    }
}

int QueryCloseAll(const QMdiArea& area)
{
    for (CBaseFrame* frame : Frames(area)) {
        // Frames after the one that cancels are not asked.
        if (frame->QueryClose() == CBaseView::kCloseCancelled)
            return CBaseView::kCloseCancelled;
    }
    return CBaseView::kCloseAgreed;
}

void BroadcastThemeChange(const QMdiArea& area)
{
    UIUtilities::DetectTheme();
    ForEachView(area, [](CBaseView& view) { view.OnThemeChanged(); });
}

BSpectrumViewPort* SpectrumViewOf(const CBaseFrame* frame)
{
    // The cast also gives null when the frame holds no view.
    return frame != nullptr ? dynamic_cast<BSpectrumViewPort*>(frame->GetMainView()) : nullptr;
}

}  // namespace FrameViews
