#pragma once
// The location's probability map as the survey keeps it: a grid of points `cellSize` plan units
// apart from the plan's origin, per cent per point, row-major from the plan's bottom row. Which of
// its cells a window shows, without a painter.

#include <cstdint>
#include <optional>
#include <vector>

class MapManagerObject;

struct ProbabilityMap {
    int columns = 0;
    int rows = 0;
    float cellSize = 0.0f;  // plan units
    std::vector<float> values;  // columns x rows, index row x columns + column

    // Plan position of grid point (column, row); the origin is the plan's (0, 0).
    double PointX(int column) const { return column * static_cast<double>(cellSize); }
    double PointY(int row) const { return row * static_cast<double>(cellSize); }
    float Value(int column, int row) const { return values[static_cast<std::size_t>(row * columns + column)]; }
};

namespace probabilitymap {

// More grid points than this are no map of a floor plan but a manager's fault.
constexpr long long kMaxPoints = 1'000'000;

// The map of `deviceId` from the manager: none unless its grid has a finite cell size above 0,
// counts above 0 whose product is at most kMaxPoints, and the heat map holds exactly that many
// values.
std::optional<ProbabilityMap> Fetch(MapManagerObject& manager, std::uint64_t deviceId);

// Cells [firstColumn, endColumn) x [firstRow, endRow); cell (c, r) lies between grid points c, c + 1
// and r, r + 1.
struct CellRange {
    int firstColumn = 0;
    int endColumn = 0;
    int firstRow = 0;
    int endRow = 0;
    bool operator==(const CellRange&) const = default;
};

// A window on the plan in plan units (y upwards).
struct PlanWindow {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};

// The cells under the window; none when the grid's extent and the window do not overlap.
std::optional<CellRange> VisibleCells(const ProbabilityMap& map, const PlanWindow& visible);

}  // namespace probabilitymap
