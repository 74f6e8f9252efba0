/*
 * Paints an arrow as a shaft and a filled triangular head whose tip is the end point.
 */
#include "map/ui/MapArrow.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

namespace maparrow {

void Paint(QPainter& painter, QPointF start, QPointF end, const QColor& color)
{
    const QLineF line(start, end);
    // A line without length has no direction, and the division below would be by zero.
    if (line.length() <= 0.0)
        return;
    // The head scales with the pen, as a cap does.
    const qreal length = kHeadLength * kPenWidth;
    const qreal halfWidth = kHeadWidth * kPenWidth / 2.0;
    const QPointF along = (end - start) / line.length();
    const QPointF across(-along.y(), along.x());
    const QPointF base = end - along * length;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, kPenWidth, Qt::SolidLine, Qt::FlatCap));
    // The shaft stops at the head's base; drawn to the end, its flat cap would show beside the
    // tip.
    painter.drawLine(start, base);
    QPainterPath head;
    head.moveTo(end);
    head.lineTo(base + across * halfWidth);
    head.lineTo(base - across * halfWidth);
    head.closeSubpath();
    painter.fillPath(head, color);
    painter.restore();
}

}  // namespace maparrow
