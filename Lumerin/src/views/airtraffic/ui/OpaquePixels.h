#pragma once
// Opaque rectangles written straight into a 32-bit picture. The BSS bars' cells and outlines
// come to thousands of short lines (a bar's side is a line a pixel long on every row), and a
// painter fills each line with a call of its own.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

namespace airtraffic {

// Fills the rectangle, cut to the picture, with the opaque colour (0xFFRRGGBB), as a painter's
// fillRect would. Pictures of another depth than 32 bits are left as they are.
void FillOpaque(QImage& picture, const QRect& rect, QRgb colour);

// Copies the rectangle of `from` to `to` at `at`, cut to both pictures; both 32 bits deep, else
// nothing is copied.
void CopyOpaque(QImage& to, QPoint at, const QImage& from, const QRect& rect);

// Fills each row of the rectangle, cut to the picture, with the colour of `column`'s first pixel
// on that row (a picture at least as tall, both 32 bits deep): a vertical gradient painted into
// a column once, spread across instead of worked out at every pixel.
void SpreadColumn(QImage& picture, const QRect& rect, const QImage& column);

}  // namespace airtraffic
