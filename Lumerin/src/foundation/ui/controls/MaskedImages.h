#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRgb>

// Pure green marks the transparent pixels of a tool-strip bitmap.
inline constexpr QRgb kImageMaskColor = qRgb(0, 255, 0);

// Cuts a horizontal strip of images, each `imageWidth` wide and as high as the strip, and makes
// its mask-coloured pixels transparent. A partial image at the right end is dropped.
QList<QPixmap> CutMaskedImages(const QImage& strip, int imageWidth);

// Greyed copies for buttons whose strip brings no disabled bitmap.
QList<QPixmap> MakeDisabledImages(const QList<QPixmap>& images);
