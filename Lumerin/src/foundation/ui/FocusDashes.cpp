/*
 * Draws a solid white outline and then dashes along the same line, so the white stays visible in
 * the gaps.
 */
#include "ui/FocusDashes.h"

#include <QColor>
#include <QPainter>
#include <QPen>

namespace focusdashes {

namespace {

constexpr QRgb kDashColour = qRgb(0x10, 0x10, 0x10);

}  // namespace

void Draw(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel outline covers one pixel more than its rectangle's size: width 10 becomes 9 and
    // fills columns 0 to 9.
    const QRect outline = rect.adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(outline);
    QPen dashes(QColor::fromRgb(kDashColour), 1, Qt::CustomDashLine);
    dashes.setDashPattern({5, 3});
    painter.setPen(dashes);
    painter.drawRect(outline);
    painter.restore();
}

}  // namespace focusdashes
