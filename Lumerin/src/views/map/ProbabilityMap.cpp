/*
 * Fetches a device's probability map from the manager and works out which grid cells a plan window
 * covers. Fetch checks the grid's size before asking for the values, and drops the map if their
 * count does not match. VisibleCells runs the same calculation on columns and rows and needs an
 * overlap on both.
 */
#include "map/ProbabilityMap.h"

#include <Kestor/KestorBuffers.h>

#include <algorithm>
#include <cmath>

namespace probabilitymap {

std::optional<ProbabilityMap> Fetch(MapManagerObject& manager, std::uint64_t deviceId)
{
    ProbabilityMap map;
    if (!manager.getGrid(&map.columns, &map.rows, &map.cellSize))
        return std::nullopt;
    // The product is formed in long long, since two large counts could overflow an int before the
    // limit is tested.
    if (!std::isfinite(map.cellSize) || !(map.cellSize > 0.0f) || map.columns <= 0 || map.rows <= 0 ||
        static_cast<long long>(map.columns) * map.rows > kMaxPoints)
        return std::nullopt;
    const ProbabilityMapParam param(deviceId);
    map.values = manager.getHeatMap(&param);
    if (map.values.size() != static_cast<std::size_t>(map.columns) * static_cast<std::size_t>(map.rows))
        return std::nullopt;
    return map;
}

namespace {

// Cells [first, end) of one axis between the window's edges, within the grid's points 0..count - 1.
bool AxisCells(double low, double high, int count, double cellSize, int& first, int& end)
{
    // Points bound the cells, so there is one cell fewer than points: 5 points 2 units apart reach
    // 8. A window from 3 to 5 then gives first 1 and end 3.
    const double extent = (count - 1) * cellSize;
    // The negated comparisons also reject a NaN edge, which must not reach the casts to int below.
    if (!(high > 0.0) || !(low < extent))
        return false;
    first = static_cast<int>(std::floor(std::max(low, 0.0) / cellSize));
    end = static_cast<int>(std::ceil(std::min(high, extent) / cellSize));
    first = std::clamp(first, 0, count - 1);
    end = std::clamp(end, 0, count - 1);
    return first < end;
}

}  // namespace

std::optional<CellRange> VisibleCells(const ProbabilityMap& map, const PlanWindow& visible)
{
    CellRange range;
    const double cell = map.cellSize;
    if (!(cell > 0.0) ||
        !AxisCells(visible.left, visible.right, map.columns, cell, range.firstColumn, range.endColumn) ||
        !AxisCells(visible.bottom, visible.top, map.rows, cell, range.firstRow, range.endRow))
        return std::nullopt;
    return range;
}

}  // namespace probabilitymap
