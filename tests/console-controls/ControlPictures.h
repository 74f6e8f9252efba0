#pragma once
// Pictures of the controls for the tests' pixel checks, also saved beside the build to look at.

#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

namespace controls_test {

// Paints the widget now and returns its picture; saved as pictures/console-controls/<name>.png.
inline QImage Picture(QWidget& widget, const QString& name)
{
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString folder = QStringLiteral(TEST_BINARY_DIR "/pictures/console-controls");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

// Bounding box of the pixels that differ from `background` within `area`.
inline QRect InkBox(const QImage& image, const QColor& background, const QRect& area)
{
    QRect box;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (image.pixelColor(x, y) != background)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

inline bool HasColor(const QImage& image, const QColor& color, const QRect& area)
{
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

} // namespace controls_test
