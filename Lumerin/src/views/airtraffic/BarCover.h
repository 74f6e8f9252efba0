#pragma once
// The translucent BSS bars composed without blending each bar over the others: the plot is cut
// into cells along every bar edge, each cell covered by a fixed set of bars. A cell's colour is
// the background blended once per covering bar, filled once; a bar's outline and label are
// drawn cell by cell in a colour already blended by the bars drawn after it. The result equals
// drawing the bars one over another (a blend of a constant colour commutes with drawing under
// it), at the cost of one opaque fill of the bars' union instead of a blend of every bar.

#include <QRect>

#include <cstdint>
#include <vector>

namespace airtraffic {

struct CoverCell {
    QRect rect;
    std::vector<int> bars;  // indexes of the covering bars, ascending
};

// The cells of the areas' union, vertically adjacent cells of the same bars merged.
std::vector<CoverCell> CoverCells(const std::vector<QRect>& areas);

// The rectangle cut where the bars after `bar` start or end across it, each piece with the
// number of those bars covering it; adjacent pieces of one row with the same number merged.
struct CoverPiece {
    QRect rect;
    int later = 0;
};
std::vector<CoverPiece> LaterCover(const QRect& rect, const std::vector<QRect>& areas, int bar);

// What drawing the bars needs besides their colours, worked out once for a set of bars and kept
// while they stay where they are (most renders move none): the cells of their union and, for
// each bar in turn, its outline and label line cut by the bars drawn after it.
struct BarComposition {
    struct BarPieces {
        std::vector<CoverPiece> outline;
        std::vector<CoverPiece> label;
    };
    // What it was made of.
    std::vector<QRect> areas;
    std::vector<QRect> labelLines;
    int outlineWidth = 0;

    std::vector<CoverCell> cells;
    std::vector<BarPieces> bars;
};

// Makes the composition of the bars' areas, label lines (one a bar) and outline width, unless
// it is already theirs.
void ComposeBars(BarComposition& composition, const std::vector<QRect>& areas, const std::vector<QRect>& labelLines,
                 int outlineWidth);

// The colours of 0 to kMostBssBars blends of `fill` at alpha over `under`.
std::vector<std::uint32_t> LayerTable(std::uint32_t under, std::uint32_t fill, int alpha);

// `under` with `layers` blends of `fill` at alpha (0-255) over it, each component rounded.
std::uint32_t Layered(std::uint32_t under, std::uint32_t fill, int alpha, int layers);

}  // namespace airtraffic
