#include "airtraffic/ui/OpaqueFill.h"

#include <algorithm>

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

}  // namespace airtraffic
