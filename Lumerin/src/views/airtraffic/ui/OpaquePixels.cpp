/*
 * Both pictures' bounds and their 32-bit depth are checked before a raw row pointer is formed, so
 * the row loops run without bounds checks of their own.
 */
#include "airtraffic/ui/OpaquePixels.h"

#include <algorithm>
#include <cstring>

namespace airtraffic {

void FillOpaque(QImage& picture, const QRect& rect, QRgb colour)
{
    const QRect cut = rect & picture.rect();
    if (cut.isEmpty() || picture.depth() != 32)
        return;
    const qsizetype stride = picture.bytesPerLine();
    uchar* row = picture.bits() + cut.top() * stride + cut.left() * static_cast<qsizetype>(sizeof(QRgb));
    // A bar's side is a pixel a row over hundreds of rows: no line loop for one pixel.
    if (cut.width() == 1) {
        for (int y = 0; y < cut.height(); ++y, row += stride)
            *reinterpret_cast<QRgb*>(row) = colour;
        return;
    }
    for (int y = 0; y < cut.height(); ++y, row += stride)
        std::fill_n(reinterpret_cast<QRgb*>(row), cut.width(), colour);
}

void CopyOpaque(QImage& to, QPoint at, const QImage& from, const QRect& rect)
{
    if (to.depth() != 32 || from.depth() != 32)
        return;
    const QPoint shift = at - rect.topLeft();
    // The target's bounds are moved back into source coordinates, so one cut serves both pictures.
    // A rectangle 20 wide at x 10 copied to x -5 has a shift of -15: a target 100 wide covers
    // source columns 15 to 114, the cut keeps 15 to 29, and they land on columns 0 to 14.
    const QRect cut = rect & from.rect() & to.rect().translated(-shift);
    if (cut.isEmpty())
        return;
    const auto pixelBytes = static_cast<qsizetype>(sizeof(QRgb));
    const uchar* source = from.constBits() + cut.top() * from.bytesPerLine() + cut.left() * pixelBytes;
    uchar* target = to.bits() + (cut.top() + shift.y()) * to.bytesPerLine() + (cut.left() + shift.x()) * pixelBytes;
    for (int y = 0; y < cut.height(); ++y, source += from.bytesPerLine(), target += to.bytesPerLine())
        std::memcpy(target, source, static_cast<std::size_t>(cut.width() * pixelBytes));
}

void SpreadColumn(QImage& picture, const QRect& rect, const QImage& column)
{
    // The third rectangle limits the rows to those the column has. Rows are matched by picture y,
    // not counted from the rectangle's top: a rectangle starting at y 40 takes its first colour
    // from the column's row 40.
    const QRect cut = rect & picture.rect() & QRect(rect.left(), 0, rect.width(), column.height());
    if (cut.isEmpty() || picture.depth() != 32 || column.depth() != 32)
        return;
    for (int y = cut.top(); y <= cut.bottom(); ++y) {
        const QRgb colour = *reinterpret_cast<const QRgb*>(column.constScanLine(y));
        std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)) + cut.left(), cut.width(), colour);
    }
}

}  // namespace airtraffic
