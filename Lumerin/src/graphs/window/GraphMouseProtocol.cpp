/*
 * Runs one mouse gesture at a time through shared flags: Press records the button, point and Ctrl
 * key and may arm a drag, Move turns an armed press into a drag, and Release, Esc or CancelDrag
 * ends it through Disarm. The view is called before the flags are cleared, because they decide
 * which of its calls applies.
 */
#include "window/GraphMouseProtocol.h"

#include "window/GraphViewPort.h"

#include <Qt>

#include <cstdlib>

bool GraphMouseProtocol::Within(const QPoint& a, const QPoint& b, int distance)
{
    // Each axis is tested alone, so the tolerance is a square: with distance 4, an offset of (4,
    // -4) is within and (5, 0) is not.
    return std::abs(a.x() - b.x()) <= distance && std::abs(a.y() - b.y()) <= distance;
}

void GraphMouseProtocol::Disarm()
{
    m_dragArmed = false;
    m_dragging = false;
}

void GraphMouseProtocol::Press(Button button, const QPoint& screen, bool ctrl)
{
    // A second button pressed while a drag is armed is ignored, so the first press keeps its
    // button, point and Ctrl state.
    if (m_dragArmed || m_view == nullptr)
        return;
    m_rightButton = button == Button::Right;
    m_ctrlAtDown = ctrl;
    m_downPoint = screen;
    m_clickConsumed = false;
    m_buttonDown = true;
    m_dragging = false;
    // A right click keeps a selection it belongs to, so that its menu acts on all of it.
    if (!ctrl && !(m_rightButton && m_window.IsSelected()))
        m_view->Select(m_self, true);
    // Tested after the selection above, so a plain click on an unselected window can select and
    // arm it in one press.
    m_dragArmed = !m_view->IsZoomed() && m_window.IsSelected() && !m_window.IsOverDrawingArea(screen)
        && m_view->SelectedCount() == 1;
}

void GraphMouseProtocol::Move(const QPoint& screen)
{
    if (!m_dragArmed || !m_buttonDown)
        return;
    if (!m_dragging) {
        // The start needs 5 pixels on one axis, hence the minus one: from (100, 100), (104, 96)
        // still waits and (105, 100) drags.
        if (m_window.IsSessionIdle() || Within(screen, m_downPoint, kDragThreshold - 1))
            return;
        m_dragging = true;
        if (m_ctrlAtDown || m_rightButton)
            m_view->Select(m_self, true);
        m_view->DecideCopyAllowed();
        m_view->BeginDrag();
    }
    m_view->DragMove(m_view->MapToClient(screen));
}

void GraphMouseProtocol::Release(Button button, const QPoint& screen, bool ctrl)
{
    if (m_view == nullptr)
        return;
    if (button == Button::Left) {
        if (m_rightButton || m_clickConsumed)
            return;
        m_buttonDown = false;
        if (IsDragging())
            m_view->Drop(ctrl);
        else if (m_ctrlAtDown)
            m_view->Select(m_self, false);
        Disarm();
        return;
    }
    if (!m_rightButton)
        return;
    m_buttonDown = false;
    if (IsDragging()) {
        m_view->ShowDropMenu(screen);
    } else if (!m_window.IsSessionIdle() && Within(screen, m_downPoint, kMenuTolerance)) {
        if (m_window.IsOverDrawingArea(screen))
            m_window.ShowDrawingAreaMenu(screen);
        else
            m_view->ShowViewContextMenu(screen);
    }
    Disarm();
}

void GraphMouseProtocol::DoubleClick(const QPoint& screen)
{
    if (m_view == nullptr)
        return;
    m_clickConsumed = true;
    // With Ctrl, the first click's release may have unselected the window; it is selected again
    // because ToggleZoom works on the selection.
    if (m_ctrlAtDown && !m_window.IsSelected())
        m_view->Select(m_self, false);
    if (!m_window.IsOverDrawingArea(screen))
        m_view->ToggleZoom();
}

bool GraphMouseProtocol::Key(int key, bool pressed)
{
    if (!IsDragging())
        return false;
    if (key == Qt::Key_Escape && pressed) {
        m_view->EndDrag();
        Disarm();
        return true;
    }
    if (key == Qt::Key_Control) {
        m_view->UpdateDragCursor();
        return true;
    }
    return false;
}

bool GraphMouseProtocol::CancelDrag()
{
    if (!IsDragging())
        return false;
    m_view->EndDrag();
    Disarm();
    return true;
}
