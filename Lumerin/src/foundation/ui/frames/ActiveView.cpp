/*
 * Compares the view's parent frame with its area's active window; a missing frame or area gives
 * false.
 */
#include "ui/frames/ActiveView.h"

#include "ui/frames/CBaseFrame.h"

#include <QMdiArea>

bool IsActiveFrameView(const QWidget& view)
{
    const auto* frame = qobject_cast<const CBaseFrame*>(view.parentWidget());
    const QMdiArea* area = frame != nullptr ? frame->mdiArea() : nullptr;
    return area != nullptr && area->activeSubWindow() == frame;
}
