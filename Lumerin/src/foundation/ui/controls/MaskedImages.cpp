/*
 * Turns a bitmap strip into separate button pixmaps with transparency, and derives greyed versions
 * through the application's style.
 */
#include "ui/controls/MaskedImages.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QStyleOption>

QList<QPixmap> CutMaskedImages(const QImage& strip, int imageWidth)
{
    QList<QPixmap> images;
    if (strip.isNull() || imageWidth <= 0)
        return images;
    // This format gives each pixel one 32-bit QRgb with alpha, which the cast below relies on.
    QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Alpha is left out of the comparison; writing 0 then makes the pixel fully
            // transparent.
            if ((line[x] & RGB_MASK) == (kImageMaskColor & RGB_MASK))
                line[x] = 0;
        }
    }
    // Integer division: a strip 50 wide with 16-pixel images yields 3.
    const int count = argb.width() / imageWidth;
    images.reserve(count);
    for (int i = 0; i < count; ++i)
        images.append(QPixmap::fromImage(argb.copy(i * imageWidth, 0, imageWidth, argb.height())));
    return images;
}

QList<QPixmap> MakeDisabledImages(const QList<QPixmap>& images)
{
    QList<QPixmap> disabled;
    disabled.reserve(images.size());
    QStyleOption option;
    option.palette = QApplication::palette();
    for (const QPixmap& image : images)
        disabled.append(QApplication::style()->generatedIconPixmap(QIcon::Disabled, image, &option));
    return disabled;
}
