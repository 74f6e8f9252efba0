#include "ui/CoaxPicture.h"
#include <QPainter>

namespace halvick {

QPixmap coaxPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);
    // Jacket, braid, dielectric and inner conductor, outside in, as fractions of the diameter.
    struct Layer {
        double diameter;
        QColor colour;
    };
    const Layer layers[] = {
        {0.96, QColor(40, 40, 48)},
        {0.80, QColor(176, 176, 184)},
        {0.70, QColor(250, 248, 236)},
        {0.26, QColor(204, 122, 52)},
    };
    painter.setPen(Qt::NoPen);
    for (const Layer& layer : layers) {
        const double radius = layer.diameter * size / 2;
        painter.setBrush(layer.colour);
        painter.drawEllipse(centre, radius, radius);
    }
    // The braid's weave, as short strokes around the ring.
    painter.setPen(QPen(QColor(120, 120, 130), std::max(1.0, size / 48.0)));
    for (int i = 0; i < 24; ++i) {
        painter.save();
        painter.translate(centre);
        painter.rotate(i * 15.0);
        painter.drawLine(QPointF(0.36 * size, -0.02 * size), QPointF(0.39 * size, 0.02 * size));
        painter.restore();
    }
    return picture;
}

} // namespace halvick
