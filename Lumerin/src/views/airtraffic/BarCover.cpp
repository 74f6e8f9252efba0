#include "airtraffic/BarCover.h"

#include "airtraffic/AirTrafficTypes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace airtraffic {

namespace {

enum class Axis { Across, Down };

// The non-empty areas' starts and ends (exclusive) along the axis, ascending, each once.
std::vector<int> Edges(const std::vector<QRect>& areas, Axis axis)
{
    std::vector<int> edges;
    for (const QRect& area : areas) {
        if (area.isEmpty())
            continue;
        const bool across = axis == Axis::Across;
        edges.push_back(across ? area.left() : area.top());
        edges.push_back(across ? area.left() + area.width() : area.top() + area.height());
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

}  // namespace

std::vector<CoverCell> CoverCells(const std::vector<QRect>& areas)
{
    const std::vector<int> xs = Edges(areas, Axis::Across);
    const std::vector<int> ys = Edges(areas, Axis::Down);

    std::vector<CoverCell> cells;
    std::vector<int> bars;
    for (std::size_t column = 0; column + 1 < xs.size(); ++column) {
        const int left = xs[column];
        const int width = xs[column + 1] - left;
        // The cell above, still growing downwards.
        std::size_t open = 0;
        bool growing = false;
        for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
            const QRect rect(left, ys[row], width, ys[row + 1] - ys[row]);
            // Refilled for every grid cell: a cell of its own copies it.
            bars.clear();
            for (int i = 0; i < static_cast<int>(areas.size()); ++i) {
                if (areas[static_cast<std::size_t>(i)].contains(rect))
                    bars.push_back(i);
            }
            if (bars.empty()) {
                growing = false;
                continue;
            }
            if (growing && cells[open].bars == bars) {
                cells[open].rect.setBottom(rect.bottom());
                continue;
            }
            cells.push_back({rect, bars});
            open = cells.size() - 1;
            growing = true;
        }
    }
    return cells;
}

std::vector<CoverPiece> LaterCover(const QRect& rect, const std::vector<QRect>& areas, int bar)
{
    std::vector<int> xs{rect.left(), rect.left() + rect.width()};
    std::vector<int> ys{rect.top(), rect.top() + rect.height()};
    const auto addInside = [](std::vector<int>& edges, int edge, int low, int high) {
        if (edge > low && edge < high)
            edges.push_back(edge);
    };
    for (std::size_t j = static_cast<std::size_t>(bar) + 1; j < areas.size(); ++j) {
        const QRect& area = areas[j];
        if (!area.intersects(rect))
            continue;
        addInside(xs, area.left(), xs[0], xs[1]);
        addInside(xs, area.left() + area.width(), xs[0], xs[1]);
        addInside(ys, area.top(), ys[0], ys[1]);
        addInside(ys, area.top() + area.height(), ys[0], ys[1]);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<CoverPiece> pieces;
    for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
        bool extending = false;
        for (std::size_t column = 0; column + 1 < xs.size(); ++column) {
            const QRect cell(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]);
            int later = 0;
            for (std::size_t j = static_cast<std::size_t>(bar) + 1; j < areas.size(); ++j) {
                if (areas[j].contains(cell))
                    ++later;
            }
            if (extending && pieces.back().later == later) {
                pieces.back().rect.setRight(cell.right());
                continue;
            }
            pieces.push_back({cell, later});
            extending = true;
        }
    }
    return pieces;
}

void ComposeBars(BarComposition& composition, const std::vector<QRect>& areas, const std::vector<QRect>& labelLines,
                 int outlineWidth)
{
    if (composition.areas == areas && composition.labelLines == labelLines && composition.outlineWidth == outlineWidth)
        return;
    composition.areas = areas;
    composition.labelLines = labelLines;
    composition.outlineWidth = outlineWidth;
    composition.cells = CoverCells(areas);
    composition.bars.clear();
    for (int i = 0; i < static_cast<int>(areas.size()); ++i) {
        const QRect& area = areas[static_cast<std::size_t>(i)];
        BarComposition::BarPieces pieces;
        const QRect edges[] = {QRect(area.left(), area.top(), area.width(), outlineWidth),
                               QRect(area.left(), area.bottom() - outlineWidth + 1, area.width(), outlineWidth),
                               QRect(area.left(), area.top(), outlineWidth, area.height()),
                               QRect(area.right() - outlineWidth + 1, area.top(), outlineWidth, area.height())};
        for (const QRect& edge : edges) {
            const std::vector<CoverPiece> cut = LaterCover(edge, areas, i);
            pieces.outline.insert(pieces.outline.end(), cut.begin(), cut.end());
        }
        if (static_cast<std::size_t>(i) < labelLines.size())
            pieces.label = LaterCover(labelLines[static_cast<std::size_t>(i)], areas, i);
        composition.bars.push_back(std::move(pieces));
    }
}

std::vector<std::uint32_t> LayerTable(std::uint32_t under, std::uint32_t fill, int alpha)
{
    std::vector<std::uint32_t> table;
    for (int layers = 0; layers <= kMostBssBars; ++layers)
        table.push_back(Layered(under, fill, alpha, layers));
    return table;
}

std::uint32_t Layered(std::uint32_t under, std::uint32_t fill, int alpha, int layers)
{
    const double keep = std::pow(1.0 - alpha / 255.0, layers);
    const auto component = [keep](int below, int over) {
        return static_cast<int>(std::lround(over + (below - over) * keep));
    };
    return Rgb(component(Red(under), Red(fill)), component(Green(under), Green(fill)),
               component(Blue(under), Blue(fill)));
}

}  // namespace airtraffic
