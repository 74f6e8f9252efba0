#pragma once
// Pictures of widgets for the GUI areas' pixel checks, also saved in the build folder for the
// developer to look at: pictures/<area>/<name>.png. Header only; needs TEST_BINARY_DIR.

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace test_pictures {

// Saves the picture as pictures/<area>/<name>.png; false when it cannot be written.
inline bool Save(const QImage& image, const QString& area, const QString& name)
{
    const QString folder = QStringLiteral(TEST_BINARY_DIR "/pictures/") + area;
    QDir().mkpath(folder);
    return image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Lets pending events run, paints the widget now and returns its picture (RGB32), saved as
// pictures/<area>/<name>.png.
inline QImage Picture(QWidget& widget, const QString& area, const QString& name)
{
    QApplication::processEvents();
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Save(image, area, name);
    return image;
}

// `page` shown beside a window's picture, as the control bar shows a window's panel: the two
// side by side, saved as pictures/<area>/<name>.png; a null image when the page never showed.
// The page is shown in a host of its own and leaves it again, without a parent.
inline QImage PictureBeside(const QImage& window, QWidget& page, const QString& area, const QString& name)
{
    QWidget host;
    auto* layout = new QHBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    page.setParent(&host);
    layout->addWidget(&page);
    host.resize(330, 560);
    host.show();
    page.show();
    QImage both;
    if (QTest::qWaitForWindowExposed(&host)) {
        QApplication::processEvents();
        const QImage panel = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
        both = QImage(window.width() + panel.width(), std::max(window.height(), panel.height()), QImage::Format_RGB32);
        both.fill(Qt::darkGray);
        QPainter painter(&both);
        painter.drawImage(0, 0, window);
        painter.drawImage(window.width(), 0, panel);
        painter.end();
        Save(both, area, name);
    }
    page.hide();
    page.setParent(nullptr);
    return both;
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

}  // namespace test_pictures
