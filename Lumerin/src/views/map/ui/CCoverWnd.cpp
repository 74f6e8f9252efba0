/*
 * Paints a crosshair with an arrow, or a rectangle's outline, on a child widget laid over its
 * owner. The mode and two points are the whole drawing state: the setters change them, and
 * paintEvent reads them at the next repaint. An event filter on the owner keeps the overlay at the
 * owner's size.
 */
#include "map/ui/CCoverWnd.h"

#include "map/PlanRect.h"
#include "map/ui/MapArrow.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>

CCoverWnd* CCoverWnd::CreateOver(QWidget& owner)
{
    auto* overlay = new CCoverWnd(owner);
    // A child created after its parent was shown stays hidden until it is shown itself.
    overlay->show();
    return overlay;
}

void CCoverWnd::Destroy(CCoverWnd*& overlay)
{
    // A null pointer is fine here, as deleting it does nothing. Nulling the holder's pointer keeps
    // a second call harmless.
    delete overlay;
    overlay = nullptr;
}

CCoverWnd::CCoverWnd(QWidget& owner) : QWidget(&owner)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(owner.rect());
    // Follows the owner's size for as long as it lives.
    owner.installEventFilter(this);
}

bool CCoverWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The resize is passed on, so the owner still handles it itself.
    return QWidget::eventFilter(watched, event);
}

void CCoverWnd::StartArrowAtCursor()
{
    m_mode = Mode::Arrow;
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    // With the cursor elsewhere the arrow keeps its earlier points.
    if (rect().contains(cursor)) {
        m_start = cursor;
        m_end = cursor;
    }
    update();
}

void CCoverWnd::SetArrow(QPoint start, QPoint end)
{
    m_mode = Mode::Arrow;
    m_start = start;
    m_end = end;
    update();
}

void CCoverWnd::StartRectangle(QPoint point)
{
    m_mode = Mode::Rectangle;
    m_start = point;
    // Start and end coincide, so the rectangle has no area to draw yet; SetEnd moves the end and
    // asks for the repaint.
    m_end = point;
}

void CCoverWnd::SetEnd(QPoint point)
{
    m_end = point;
    update();
}

void CCoverWnd::Clear()
{
    m_mode = Mode::None;
    update();
}

void CCoverWnd::paintEvent(QPaintEvent* /*event*/)
{
    if (m_mode == Mode::None)
        return;
    QPainter painter(this);
    if (m_mode == Mode::Arrow) {
        painter.fillRect(0, m_end.y(), width(), 1, QColor(kCrosshairColor));
        painter.fillRect(m_end.x(), 0, 1, height(), QColor(kCrosshairColor));
        maparrow::Paint(painter, m_start, m_end, Qt::black);
        return;
    }
    // One pixel inside the rectangle between the points, right and bottom edges excluded.
    const PlanRect frame = PlanRect::Spanning(m_start, m_end);
    // Points on one horizontal or vertical line span no area, and nothing is drawn for them.
    if (frame.Width() > 0 && frame.Height() > 0) {
        painter.fillRect(frame.left, frame.top, frame.Width(), 1, Qt::black);
        painter.fillRect(frame.left, frame.bottom - 1, frame.Width(), 1, Qt::black);
        painter.fillRect(frame.left, frame.top, 1, frame.Height(), Qt::black);
        painter.fillRect(frame.right - 1, frame.top, 1, frame.Height(), Qt::black);
    }
}
