/*
 * Works out which grid lines and plan edges fall inside the client, as client pixel positions for
 * a caller to draw. Rows are counted up from the plan's bottom and columns from its left, so the
 * grid stays fixed to the plan's origin while it is panned or zoomed.
 */
#include "map/MapGrid.h"

#include <algorithm>
#include <cmath>

namespace mapgrid {

GridLines Lines(const PlanRect& displayed, QSize client, float spacing, float unitsPerPixel, float zoom)
{
    GridLines lines;
    if (!std::isfinite(spacing) || spacing <= 0.0f || !(unitsPerPixel > 0.0f))
        return lines;
    // A spacing of 7.5 units at 0.25 units per pixel and zoom 2 is 60 client pixels.
    const float step = spacing / unitsPerPixel * zoom;
    if (!std::isfinite(step) || step < kMinClientSpacing)
        return lines;
    lines.rowLength = std::min(client.width(), displayed.Width());
    lines.columnLength = std::min(client.height(), displayed.Height());

    // Lines outside the client are skipped by starting at the first one that can be inside.
    const float bottom = static_cast<float>(displayed.bottom);
    const float firstRow = std::max(1.0f, std::floor((bottom - static_cast<float>(client.height())) / step));
    for (float k = firstRow;; k += 1.0f) {
        const int y = static_cast<int>(bottom - k * step);
        if (y <= displayed.top || y <= 0)
            break;
        if (y < client.height())
            lines.rows.push_back(y);
    }
    const float left = static_cast<float>(displayed.left);
    const float firstColumn = std::max(1.0f, std::floor(-left / step));
    for (float k = firstColumn;; k += 1.0f) {
        const int x = static_cast<int>(left + k * step);
        if (x >= displayed.right || x >= client.width())
            break;
        if (x > 0)
            lines.columns.push_back(x);
    }
    return lines;
}

Borders PlanBorders(const PlanRect& displayed, QSize client)
{
    Borders borders;
    // An edge is reported only where the plan ends inside the client; ApplyPanLimits leaves left
    // and top at 0 or less, so those two are not looked at.
    if (displayed.bottom > 0 && displayed.bottom < client.height()) {
        borders.bottomY = displayed.bottom;
        borders.bottomLength = std::min(client.width(), displayed.Width());
    }
    if (displayed.right > 0 && displayed.right < client.width()) {
        borders.rightX = displayed.right;
        borders.rightLength = std::min(client.height(), displayed.Height());
    }
    return borders;
}

}  // namespace mapgrid
