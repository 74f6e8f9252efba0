/*
 * Draws overlapping bars straight into a picture's pixels from a composition of bands, each a set
 * of rows with the same runs of colour. Compose must come first, because the other methods read
 * the m_composition it leaves. FillAround then colours what the bands leave free, and Draw writes
 * the bands and paints the labels on top. m_spans and m_pieceClips are scratch space that is
 * overwritten from band to band and from label to label, so nothing may rely on them between
 * calls.
 */
#include "airtraffic/ui/BssBarPainter.h"

#include "airtraffic/ui/LabelLayouts.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cstring>
#include <utility>

namespace airtraffic {

namespace {

// More layers than the table has entries take the last colour, so very deep stacks all look alike.
// An empty table is not allowed.
std::uint32_t LayeredColour(const std::vector<std::uint32_t>& table, std::size_t layers)
{
    return table[std::min(layers, table.size() - 1)];
}

}  // namespace

// The colour tables are worked out once here, so drawing only looks colours up; a later change to
// the scheme does not reach this object.
BssBarPainter::BssBarPainter(const CAirTrafficDisplayColorScheme& scheme)
    : m_outlineWidth(scheme.bssOutlineWidth),
      m_layeredBackground(LayerTable(scheme.background, scheme.bssFill, kBssFillAlpha)),
      m_layeredOutline(LayerTable(scheme.bssOutline, scheme.bssFill, kBssFillAlpha)),
      m_layeredText(LayerTable(scheme.text, scheme.bssFill, kBssFillAlpha))
{
}

// Only the rectangles are kept, not the texts: Draw gets the bars again and matches them by index
// to the composition's pieces, so it must be given the same bars in the same order.
void BssBarPainter::Compose(const std::vector<BssBar>& bars, LabelLayouts& labels, int textHeight)
{
    std::vector<QRect> areas;
    std::vector<QRect> labelLines;
    areas.reserve(bars.size());
    labelLines.reserve(bars.size());
    for (const BssBar& bar : bars) {
        areas.push_back(bar.area);
        labelLines.emplace_back(bar.box.left(), bar.box.top(),
                                std::min(bar.box.width(), labels.Of(bar.label).advance + 1), textHeight);
    }
    ComposeBars(m_composition, areas, labelLines, m_outlineWidth);
}

void BssBarPainter::FillAround(QImage& picture, QRgb colour, const QRegion& region)
{
    for (const QRect& area : region)
        FillAroundWithin(picture, colour, area);
}

// Walks the bands from top to bottom, filling whole rows between them and, beside them, only the
// columns outside their spans. This relies on the bands being sorted by row and the runs by
// column.
void BssBarPainter::FillAroundWithin(QImage& picture, QRgb colour, const QRect& area)
{
    const QRect cut = area & picture.rect();
    if (cut.isEmpty() || picture.depth() != 32)
        return;
    const int left = cut.left();
    // The right and bottom ends are exclusive here, unlike QRect::right() and QRect::bottom(), so
    // that differences give pixel counts directly.
    const int right = cut.left() + cut.width();
    const int bottom = cut.top() + cut.height();
    const qsizetype stride = picture.bytesPerLine();
    uchar* const pixels = picture.bits();
    const auto fillRows = [&](int top, int end, int first, int last) {
        for (int y = top; y < end; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(pixels + y * stride) + first, last - first, colour);
    };
    // The first row not yet dealt with. It only moves down, so no row is filled twice.
    int next = cut.top();
    for (const BarBand& band : m_composition.bands) {
        if (band.top + band.height <= next)
            continue;
        if (band.top >= bottom)
            break;
        // A band that starts above the area is cut to it: with next at 20, a band over rows 15 to
        // 29 is handled from row 20 to an end of 30.
        const int top = std::clamp(band.top, next, bottom);
        const int end = std::clamp(band.top + band.height, top, bottom);
        fillRows(next, top, left, right);
        SpansOf(band, left, right);
        int first = left;
        // Fills the gaps before, between and after the spans: in columns 0 to 99, spans 10-30 and
        // 50-60 leave 0-10, 30-50 and 60-100, ends exclusive. A span at the edge gives a count of
        // zero, which writes nothing.
        for (const auto& [spanLeft, spanEnd] : m_spans) {
            fillRows(top, end, first, spanLeft);
            first = spanEnd;
        }
        fillRows(top, end, first, right);
        next = end;
    }
    fillRows(next, bottom, left, right);
}

QRect BssBarPainter::Extent() const
{
    // A null rectangle adds nothing to a union. Without bands or label lines it is returned as it
    // is, and QRect::contains answers false for it.
    QRect extent;
    for (const BarBand& band : m_composition.bands) {
        if (!band.runs.empty()) {
            const int left = band.runs.front().left;
            extent |= QRect(left, band.top, band.runs.back().left + band.runs.back().width - left, band.height);
        }
    }
    for (const QRect& line : m_composition.labelLines)
        extent |= line;
    return extent;
}

// Labels go on in the bars' order, and after each one the outlines of later bars are written again
// over it. That must happen before the next label is painted, or the rewritten pixels would wipe
// out text that belongs on top.
void BssBarPainter::Draw(QPainter& painter, QImage& picture, const std::vector<BssBar>& bars, LabelLayouts& labels,
                         const QRegion& within)
{
    // Each bar blended over the others would blend the plot many times over (BarCover.h).
    for (const QRect& area : within)
        WriteBands(picture, area);
    // A label blended twice would darken its letters' edges: each piece is painted once, clipped
    // to what of it the region holds.
    const QRect bounds = within.boundingRect();
    for (std::size_t i = 0; i < bars.size() && i < m_composition.bars.size(); ++i) {
        const BarComposition::BarPieces& pieces = m_composition.bars[i];
        // The bounding rectangle is a cheap first test; the exact cut with the region follows for
        // each clip.
        if (pieces.label.empty() || !bounds.intersects(m_composition.labelLines[i]))
            continue;
        // The pieces under as many later bars share a colour: one pass of the label each.
        m_pieceClips.clear();
        // Pieces under 0, 2 and 0 later bars give two clips, the first of two rectangles, and so
        // two passes of the text instead of three.
        for (const CoverPiece& piece : pieces.label) {
            const auto same = std::find_if(m_pieceClips.begin(), m_pieceClips.end(),
                                           [&](const auto& clip) { return clip.first == piece.later; });
            if (same == m_pieceClips.end())
                m_pieceClips.emplace_back(piece.later, QRegion(piece.rect));
            else
                same->second += piece.rect;
        }
        const QStaticText& label = labels.Of(bars[i].label).text;
        for (const auto& [later, pieceClip] : m_pieceClips) {
            const QRegion clip = pieceClip & within;
            if (clip.isEmpty())
                continue;
            // Each clip is set on a saved state and dropped with it: after a clip of many
            // rectangles was switched off, the raster engine drew text past the next, smaller one.
            painter.save();
            painter.setClipRegion(clip);
            painter.setPen(QColor::fromRgb(LayeredColour(m_layeredText, static_cast<std::size_t>(later))));
            painter.drawStaticText(bars[i].box.topLeft(), label);
            painter.restore();
        }
        // The outlines of the bars drawn after this one cover its label.
        for (const QRect& outline : pieces.laterOutlines)
            for (const QRect& area : within & outline)
                WriteBands(picture, area);
    }
}

// Runs of different colours that touch become one span: runs 10-20, 20-35 and 40-50 within columns
// 12 to 45 give 12-35 and 40-45, ends exclusive.
void BssBarPainter::SpansOf(const BarBand& band, int left, int right)
{
    m_spans.clear();
    for (const BarRun& run : band.runs) {
        const int first = std::max(run.left, left);
        const int end = std::min(run.left + run.width, right);
        // A run outside the columns must be dropped: its negative width would turn into a huge
        // byte count in the memcpy of WriteBands.
        if (first >= end)
            continue;
        if (!m_spans.empty() && m_spans.back().second == first)
            m_spans.back().second = end;
        else
            m_spans.emplace_back(first, end);
    }
}

void BssBarPainter::WriteBands(QImage& picture, const QRect& clip)
{
    const QRect cut = clip & picture.rect();
    // Pixels are written as QRgb, so a picture of another depth is left untouched.
    if (cut.isEmpty() || picture.depth() != 32)
        return;
    const qsizetype stride = picture.bytesPerLine();
    uchar* const pixels = picture.bits();
    for (const BarBand& band : m_composition.bands) {
        const int top = std::max(band.top, cut.top());
        const int bottom = std::min(band.top + band.height, cut.top() + cut.height());
        // The bands are sorted by row, so none after this one can reach the clip.
        if (band.top >= cut.top() + cut.height())
            break;
        if (top >= bottom)
            continue;
        // The band's first row run by run, then copied to its other rows span by span.
        auto* first = reinterpret_cast<QRgb*>(pixels + top * stride);
        for (const BarRun& run : band.runs) {
            const int left = std::max(run.left, cut.left());
            const int right = std::min(run.left + run.width, cut.left() + cut.width());
            if (left < right) {
                const auto& table = run.outline ? m_layeredOutline : m_layeredBackground;
                std::fill_n(first + left, right - left, LayeredColour(table, static_cast<std::size_t>(run.layers)));
            }
        }
        // Copying by span leaves the pixels between bars as they are, and the joined runs need
        // fewer copies.
        SpansOf(band, cut.left(), cut.left() + cut.width());
        for (int y = top + 1; y < bottom; ++y) {
            auto* row = reinterpret_cast<QRgb*>(pixels + y * stride);
            for (const auto& [left, right] : m_spans)
                std::memcpy(row + left, first + left, static_cast<std::size_t>(right - left) * sizeof(QRgb));
        }
    }
}

}  // namespace airtraffic
