#pragma once
// The plan's grid lines and borders in client pixels: which lines the view draws, without a
// painter, so a test can check them.

#include "map/PlanRect.h"

#include <QSize>

#include <vector>

namespace mapgrid {

// Under this spacing in client pixels the grid would be a grey wash of lines: none are drawn.
constexpr float kMinClientSpacing = 2.0f;

struct GridLines {
    std::vector<int> rows;     // y of horizontal lines, from the plan's bottom upwards
    std::vector<int> columns;  // x of vertical lines, from the plan's left
    int rowLength = 0;         // lines start at x 0 (rows) or y 0 (columns)
    int columnLength = 0;
};

// Spacing in plan units; none for a spacing of 0 or below, not finite, or under two client pixels.
GridLines Lines(const PlanRect& displayed, QSize client, float spacing, float unitsPerPixel, float zoom);

struct Borders {
    int bottomY = -1;  // -1: no bottom border
    int bottomLength = 0;
    int rightX = -1;   // -1: no right border
    int rightLength = 0;
};
Borders PlanBorders(const PlanRect& displayed, QSize client);

}  // namespace mapgrid
