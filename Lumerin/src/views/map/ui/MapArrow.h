#pragma once
// The map's arrow: a line 2 pixels wide with a filled head at its end, as the overlay draws the
// scale line while it is dragged and the view draws the scale once it is set.

#include <QColor>
#include <QPointF>

class QPainter;

namespace maparrow {

constexpr qreal kPenWidth = 2.0;
// The head in pen widths: across and along the line.
constexpr qreal kHeadWidth = 8.0;
constexpr qreal kHeadLength = 4.0;

// Nothing when the points are the same.
void Paint(QPainter& painter, QPointF start, QPointF end, const QColor& color);

}  // namespace maparrow
