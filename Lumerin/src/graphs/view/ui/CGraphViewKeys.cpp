// The keyboard in the graph view (zoom, close, Tab and the arrows between windows, the rest
// passed to the selected window), its menu key, and the mouse on the view's background.
#include "view/ui/CGraphView.h"

#include "window/ui/CGraphWnd.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>

namespace {

bool IsArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

bool CGraphView::HandleKey(QKeyEvent& event)
{
    const bool press = event.type() == QEvent::KeyPress;
    const int key = event.key();
    if (press && key == Qt::Key_Escape && IsZoomed()) {
        ToggleZoom();
        return true;
    }
    if (press && (key == Qt::Key_Return || key == Qt::Key_Enter)
        && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && SelectedCount() > 0 && !IsDragging()) {
        RunCommand(graphcommand::kToggleZoom);
        return true;
    }
    if (press && key == Qt::Key_Delete && !IsZoomed() && SelectedCount() > 0) {
        RunCommand(graphcommand::kCloseSelected);
        return true;
    }
    const bool plainOrShift = (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    if (press && plainOrShift && (key == Qt::Key_Tab || key == Qt::Key_Backtab) && !IsDragging())
        return HandleTab(key == Qt::Key_Tab && !event.modifiers().testFlag(Qt::ShiftModifier));
    // With no window selected, Shift and an arrow start at the first (or last) window.
    if (press && IsArrow(key) && event.modifiers().testFlag(Qt::ShiftModifier) && SelectedCount() == 0) {
        const std::vector<int> shown = m_selection.Shown();
        if (shown.empty())
            return false;
        const bool backward = key == Qt::Key_Left || key == Qt::Key_Up;
        SelectExclusively(backward ? shown.back() : shown.front());
        return true;
    }
    if (!HasSingleSelection())
        return false;
    CGraphWnd* selected = Window(m_selection.Selection().front());
    if (selected->HandleDragKey(key, press))
        return true;
    if (!press || !IsArrow(key))
        return false;
    if (event.modifiers().testFlag(Qt::ShiftModifier)) {
        const bool backward = key == Qt::Key_Left || key == Qt::Key_Up;
        if (CGraphWnd* next = Window(m_selection.ArrowTarget(backward)))
            Select(next, true);
        return true;
    }
    // The selected window's own arrow handling (its markers); the view's part ends there.
    m_forwardingKey = true;
    QApplication::sendEvent(selected, &event);
    m_forwardingKey = false;
    return true;
}

bool CGraphView::HandleTab(bool forward)
{
    const int target = m_selection.TabTarget(forward);
    if (target < 0)
        return false;
    SelectExclusively(target);
    // The focus stays with the view, where the window keys are read, not in a chart.
    if (QApplication::focusWidget() != this)
        setFocus(Qt::TabFocusReason);
    return true;
}

void CGraphView::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    event->accept();
    if (SessionIdle())
        return;
    if (CGraphWnd* window = Window(m_selection.KeyboardWindow()); window != nullptr && HasSingleSelection()) {
        window->ShowKeyboardMenu();
        return;
    }
    const int spacing = Spacing();
    ShowViewContextMenu(m_scroll->viewport()->mapToGlobal(QPoint(spacing, spacing)));
}

bool CGraphView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        // Keys bound for the view or a widget inside it; a key the view passes on is not seen
        // again, and one it handles goes no further.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (m_forwardingKey || widget == nullptr || !(widget == this || isAncestorOf(widget)))
            return false;
        return HandleKey(static_cast<QKeyEvent&>(*event));
    }
    if (watched == m_scroll && type == QEvent::Resize) {
        UpdateScrollSize();
    } else if (watched == m_scroll->viewport() && type == QEvent::MouseButtonPress) {
        auto& mouse = static_cast<QMouseEvent&>(*event);
        if (mouse.button() == Qt::LeftButton && !mouse.modifiers().testFlag(Qt::ControlModifier))
            ClearSelection();
        else if (mouse.button() == Qt::RightButton && !SessionIdle())
            ShowViewContextMenu(mouse.globalPosition().toPoint());
    }
    return CBaseView::eventFilter(watched, event);
}
