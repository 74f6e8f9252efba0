// The window's mouse and drag keys: presses on the window, its labels and its drawing area feed
// the mouse protocol once each.
#include "window/ui/CGraphWnd.h"

#include "window/GraphViewPort.h"

#include "ui/controls/CToolCtrl.h"

#include "chart/ui/LegendBlock.h"

#include <QMouseEvent>

namespace {

// The protocol knows the left and right buttons only.
bool Tracked(Qt::MouseButton button)
{
    return button == Qt::LeftButton || button == Qt::RightButton;
}

GraphMouseProtocol::Button ProtocolButton(Qt::MouseButton button)
{
    return button == Qt::RightButton ? GraphMouseProtocol::Button::Right : GraphMouseProtocol::Button::Left;
}

}  // namespace

void CGraphWnd::FeedMouse(const QMouseEvent& event)
{
    // An event a child left unhandled comes to its parent again as a copy: same stamp.
    const QPoint screen = event.globalPosition().toPoint();
    const MouseStamp stamp{static_cast<int>(event.type()), event.timestamp(), static_cast<int>(event.button()),
                           screen};
    if (stamp == m_lastMouse)
        return;
    m_lastMouse = stamp;
    const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        if (Tracked(event.button()))
            m_mouse.Press(ProtocolButton(event.button()), screen, ctrl);
        break;
    case QEvent::MouseMove: m_mouse.Move(screen); break;
    case QEvent::MouseButtonRelease:
        if (Tracked(event.button()))
            m_mouse.Release(ProtocolButton(event.button()), screen, ctrl);
        break;
    case QEvent::MouseButtonDblClick:
        // Only the left button's double click has a meaning; the right one is a press again.
        if (event.button() == Qt::LeftButton)
            m_mouse.DoubleClick(screen);
        else if (event.button() == Qt::RightButton)
            m_mouse.Press(GraphMouseProtocol::Button::Right, screen, ctrl);
        break;
    default: break;
    }
}

void CGraphWnd::mousePressEvent(QMouseEvent* event)
{
    FeedMouse(*event);
}

void CGraphWnd::mouseMoveEvent(QMouseEvent* event)
{
    FeedMouse(*event);
}

void CGraphWnd::mouseReleaseEvent(QMouseEvent* event)
{
    FeedMouse(*event);
}

void CGraphWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    FeedMouse(*event);
}

CGraphWnd::ChildToolTip CGraphWnd::ToolTipAt(const QPoint& point) const
{
    for (const QObject* child : children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget == nullptr || widget == m_drawingArea || !widget->isVisible() || !widget->geometry().contains(point))
            continue;
        if (const auto* legend = qobject_cast<const chart::LegendBlock*>(widget)) {
            const int index = legend->entryAt(legend->mapFromParent(point));
            // The trace's own tip, else the whole of a text shown cut.
            const QString own = LegendToolTip(index);
            return {own.isEmpty() ? legend->cutText(index) : own, legend->cellRect(index).translated(legend->pos())};
        }
        return {widget->toolTip(), widget->geometry()};
    }
    return {};
}

bool CGraphWnd::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick;
    if (watched == m_toolBar) {
        if (type == QEvent::MouseButtonRelease)
            m_titleBarCtrl = static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ControlModifier);
    } else if (mouse) {
        // The drawing area's widgets keep their own handling of the event.
        FeedMouse(*static_cast<QMouseEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

bool CGraphWnd::HandleDragKey(int key, bool pressed)
{
    return m_mouse.Key(key, pressed);
}

void CGraphWnd::CancelDrag()
{
    m_mouse.CancelDrag();
}
