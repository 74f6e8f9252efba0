#pragma once
// The translucent BSS bars composed without blending each bar over the others. Every pixel of
// the bars shows either the background under the bars covering it, blended once per bar, or the
// outline of the last bar drawn along it under the bars drawn after that one; both colours come
// from tables. The bars' rows are cut into bands of rows alike, each a list of runs across, so
// the picture is written a row at a time; a bar's label is drawn in a colour already blended by
// the bars drawn after it. The result equals drawing the bars one over another (a blend of a
// constant colour commutes with drawing under it), at the cost of writing the bars' union once.

#include <QRect>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace airtraffic {

// The four edges of a bar's outline: top, bottom, left and right.
std::array<QRect, 4> OutlineEdges(const QRect& area, int outlineWidth);

// Pixels alike across a band: the background under `layers` bars, or an outline under `layers`
// bars drawn after its own.
struct BarRun {
    int left = 0;
    int width = 0;
    bool outline = false;
    int layers = 0;
    bool operator==(const BarRun& other) const = default;
};

// The rows from top to top + height - 1, all showing the same runs, left to right.
struct BarBand {
    int top = 0;
    int height = 0;
    std::vector<BarRun> runs;
};

// The most bars composed; those after them are left out.
inline constexpr std::size_t kMostComposedBars = 64;

// The bands of the bars' areas and outlines, top to bottom; rows that show no bar are in none.
std::vector<BarBand> BarBands(const std::vector<QRect>& areas, int outlineWidth);

// The rectangle cut where the bars after `bar` start or end across it, each piece with the
// number of those bars covering it; adjacent pieces of one row with the same number merged.
struct CoverPiece {
    QRect rect;
    int later = 0;
};
std::vector<CoverPiece> LaterCover(const QRect& rect, const std::vector<QRect>& areas, int bar);

// What drawing the bars needs besides their colours, worked out once for a set of bars and kept
// while they stay where they are (most renders move none): the bands of their union and, for
// each bar in turn, its label line cut by the bars drawn after it and the outlines of those bars
// across the label line (they cover the label).
struct BarComposition {
    struct BarPieces {
        std::vector<CoverPiece> label;
        std::vector<QRect> laterOutlines;
    };
    // What it was made of.
    std::vector<QRect> areas;
    std::vector<QRect> labelLines;
    int outlineWidth = 0;

    std::vector<BarBand> bands;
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
