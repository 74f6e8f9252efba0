#include "airtraffic/BarCover.h"

#include "airtraffic/AirTrafficTypes.h"

#include <algorithm>
#include <array>
#include <bit>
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

std::array<QRect, 4> OutlineEdges(const QRect& area, int outlineWidth)
{
    return {QRect(area.left(), area.top(), area.width(), outlineWidth),
            QRect(area.left(), area.bottom() - outlineWidth + 1, area.width(), outlineWidth),
            QRect(area.left(), area.top(), outlineWidth, area.height()),
            QRect(area.right() - outlineWidth + 1, area.top(), outlineWidth, area.height())};
}

namespace {

// A bar's shapes: its area (the background under it), where it counts as over an outline drawn
// before it, and its outline's edges.
enum ShapeKind { kAreaShape, kOverShape, kEdgeShape, kShapeKinds };

struct BarShape {
    QRect rect;
    int bar = 0;
    ShapeKind kind = kAreaShape;
    // An area that also is where its bar counts as over earlier outlines (any but a bar stacked
    // past its bottom).
    bool alsoOver = false;
};

// A shape's first column (starting) or the column after its last (ending).
struct ColumnEvent {
    int x = 0;
    int shape = 0;
    int step = 0;  // +1 starting, -1 ending
};

// The pixels a rectangle contains by QRect::contains, as a rectangle of positive size: one of
// negative height (a bar stacked past its bottom) holds the rows from its bottom edge to its top.
QRect ContainedPixels(const QRect& rect)
{
    if (rect.isNull())
        return {};
    const auto span = [](int first, int last) { return last - first + 1 < 0 ? std::pair(last, first) : std::pair(first, last); };
    const auto [left, right] = span(rect.left(), rect.right());
    const auto [top, bottom] = span(rect.top(), rect.bottom());
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The bars of each kind of shape over a column, one bit a bar, and how many of a bar's shapes of
// that kind are (its edges may overlap).
class ColumnCover {
public:
    void Step(const BarShape& shape, int step)
    {
        Step(shape.kind, shape.bar, step);
        if (shape.alsoOver)
            Step(kOverShape, shape.bar, step);
    }
    // What the columns show here: the last outline drawn along them under the bars after its
    // own, else the background under the bars over them; false where neither is.
    bool Look(bool& outline, int& layers) const
    {
        const std::uint64_t edges = m_masks[kEdgeShape];
        if (edges != 0) {
            const int owner = std::bit_width(edges) - 1;
            const std::uint64_t after = owner == 63 ? 0 : m_masks[kOverShape] >> (owner + 1);
            outline = true;
            layers = std::popcount(after);
            return true;
        }
        outline = false;
        layers = std::popcount(m_masks[kAreaShape]);
        return m_masks[kAreaShape] != 0;
    }

private:
    void Step(ShapeKind kind, int bar, int step)
    {
        int& count = m_counts[kind][static_cast<std::size_t>(bar)];
        count += step;
        const std::uint64_t bit = std::uint64_t{1} << bar;
        m_masks[kind] = count > 0 ? m_masks[kind] | bit : m_masks[kind] & ~bit;
    }

    std::array<std::uint64_t, kShapeKinds> m_masks{};
    std::array<std::array<int, kMostComposedBars>, kShapeKinds> m_counts{};
};

}  // namespace

std::vector<BarBand> BarBands(const std::vector<QRect>& areas, int outlineWidth)
{
    std::vector<BarShape> shapes;
    const int bars = static_cast<int>(std::min(areas.size(), kMostComposedBars));
    for (int bar = 0; bar < bars; ++bar) {
        const QRect& area = areas[static_cast<std::size_t>(bar)];
        const QRect over = ContainedPixels(area);
        shapes.push_back({area, bar, kAreaShape, over == area});
        if (over != area)
            shapes.push_back({over, bar, kOverShape});
        // The edges of a bar stacked past its bottom have negative heights: drawn in normal form.
        for (const QRect& edge : OutlineEdges(area, outlineWidth))
            shapes.push_back({edge.normalized(), bar, kEdgeShape});
    }
    std::vector<QRect> rects;
    // Each shape's first row, and the row after its last.
    std::vector<std::pair<int, int>> starts;
    std::vector<std::pair<int, int>> ends;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const QRect& rect = shapes[i].rect;
        if (rect.isEmpty())
            continue;
        rects.push_back(rect);
        starts.emplace_back(rect.top(), static_cast<int>(i));
        ends.emplace_back(rect.top() + rect.height(), static_cast<int>(i));
    }
    std::sort(starts.begin(), starts.end());
    std::sort(ends.begin(), ends.end());
    const std::vector<int> ys = Edges(rects, Axis::Down);

    std::vector<BarBand> bands;
    ColumnCover cover;
    std::vector<BarRun> runs;
    // The columns where the shapes across the band start or end, left to right; updated from
    // band to band by the shapes that start or end there.
    std::vector<ColumnEvent> events;
    std::vector<char> ending(shapes.size());
    auto nextStart = starts.begin();
    auto nextEnd = ends.begin();
    const auto byColumn = [](const ColumnEvent& a, const ColumnEvent& b) { return a.x < b.x; };
    for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
        const int top = ys[row];
        bool anyEnding = false;
        for (; nextEnd != ends.end() && nextEnd->first <= top; ++nextEnd) {
            ending[static_cast<std::size_t>(nextEnd->second)] = 1;
            anyEnding = true;
        }
        if (anyEnding) {
            std::erase_if(events, [&](const ColumnEvent& event) { return ending[static_cast<std::size_t>(event.shape)] != 0; });
            std::fill(ending.begin(), ending.end(), 0);
        }
        for (; nextStart != starts.end() && nextStart->first <= top; ++nextStart) {
            const QRect& rect = shapes[static_cast<std::size_t>(nextStart->second)].rect;
            for (const ColumnEvent event : {ColumnEvent{rect.left(), nextStart->second, 1},
                                            ColumnEvent{rect.left() + rect.width(), nextStart->second, -1}})
                events.insert(std::upper_bound(events.begin(), events.end(), event, byColumn), event);
        }
        // Across the band: a run lasts from where the shapes across it change to where they change
        // next; all have ended after the last column, so the cover is empty again for the next band.
        runs.clear();
        bool open = false;
        int left = 0;
        bool outline = false;
        int layers = 0;
        for (std::size_t e = 0; e < events.size();) {
            const int x = events[e].x;
            for (; e < events.size() && events[e].x == x; ++e)
                cover.Step(shapes[static_cast<std::size_t>(events[e].shape)], events[e].step);
            if (open) {
                BarRun* last = runs.empty() ? nullptr : &runs.back();
                if (last != nullptr && last->left + last->width == left && last->outline == outline && last->layers == layers) {
                    last->width += x - left;
                } else {
                    // Field by field: a run put together on the stack and copied whole stalls the copy.
                    BarRun& added = runs.emplace_back();
                    added.left = left;
                    added.width = x - left;
                    added.outline = outline;
                    added.layers = layers;
                }
            }
            left = x;
            open = cover.Look(outline, layers);
        }
        if (runs.empty())
            continue;
        const int height = ys[row + 1] - top;
        BarBand* last = bands.empty() ? nullptr : &bands.back();
        if (last != nullptr && last->top + last->height == top && last->runs == runs)
            last->height += height;
        else
            bands.push_back({top, height, runs});
    }
    return bands;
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
    composition.bands = BarBands(areas, outlineWidth);
    composition.bars.clear();
    for (int i = 0; i < static_cast<int>(areas.size()); ++i) {
        BarComposition::BarPieces pieces;
        if (static_cast<std::size_t>(i) < labelLines.size()) {
            const QRect& line = labelLines[static_cast<std::size_t>(i)];
            pieces.label = LaterCover(line, areas, i);
            for (std::size_t j = static_cast<std::size_t>(i) + 1; j < areas.size(); ++j) {
                for (const QRect& edge : OutlineEdges(areas[j], outlineWidth)) {
                    const QRect across = edge & line;
                    if (!across.isEmpty())
                        pieces.laterOutlines.push_back(across);
                }
            }
        }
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
