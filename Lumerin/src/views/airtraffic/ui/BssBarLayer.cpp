/*
 * Keeps the drawn bars as an image, so that a render in which nothing changed costs a comparison
 * and a copy. Draw passes the geometry to ComposeBars each time and calls Make only when the
 * composition, the texts, the font or the picture's size differ from those recorded. Make fills
 * m_layer in coordinates relative to m_bounds, and Draw shifts the composition's runs by the same
 * corner to find their pixels again.
 */
#include "airtraffic/ui/BssBarLayer.h"

#include "airtraffic/ui/LabelLayouts.h"
#include "airtraffic/ui/OpaquePixels.h"

#include <QColor>
#include <QPainter>

#include <algorithm>

namespace airtraffic {

namespace {

// A count past the table's end takes the last entry: with 31 colours, 45 layers read entry 30. The
// table must hold at least one colour.
std::uint32_t LayeredColour(const std::vector<std::uint32_t>& table, std::size_t layers)
{
    return table[std::min(layers, table.size() - 1)];
}

}  // namespace

BssBarLayer::BssBarLayer(const CAirTrafficDisplayColorScheme& scheme)
    : m_outlineWidth(scheme.bssOutlineWidth),
      m_layeredBackground(LayerTable(scheme.background, scheme.bssFill, kBssFillAlpha)),
      m_layeredOutline(LayerTable(scheme.bssOutline, scheme.bssFill, kBssFillAlpha)),
      m_layeredText(LayerTable(scheme.text, scheme.bssFill, kBssFillAlpha))
{
}

void BssBarLayer::Draw(QPainter& painter, QImage& picture, const std::vector<BssBar>& bars, LabelLayouts& labels,
                       int textHeight)
{
    std::vector<QRect> areas;
    std::vector<QRect> labelLines;
    std::vector<QString> texts;
    areas.reserve(bars.size());
    labelLines.reserve(bars.size());
    texts.reserve(bars.size());
    for (const BssBar& bar : bars) {
        areas.push_back(bar.area);
        // The line is one pixel wider than the text's advance but no wider than the box: an
        // advance of 52 gives 53 in a box of 80, and 40 in a box of 40.
        labelLines.emplace_back(bar.box.left(), bar.box.top(),
                                std::min(bar.box.width(), labels.Of(bar.label).advance + 1), textHeight);
        texts.push_back(bar.label);
    }
    // The texts are compared apart from the geometry, since a label exchanged for one of equal
    // width can leave every rectangle as it was.
    const bool composed = ComposeBars(m_composition, areas, labelLines, m_outlineWidth);
    if (composed || texts != m_labels || painter.font() != m_font || picture.size() != m_pictureSize) {
        m_labels = std::move(texts);
        m_font = painter.font();
        m_pictureSize = picture.size();
        Make(picture.size(), bars, labels, painter.font());
    }
    // Copied run by run, not as one rectangle: the bounds also take in the gaps between bars,
    // which Make leaves unfilled.
    for (const QRect& run : m_composition.unionRuns)
        CopyOpaque(picture, run.topLeft(), m_layer, run.translated(-m_bounds.topLeft()));
}

void BssBarLayer::Make(QSize pictureSize, const std::vector<BssBar>& bars, LabelLayouts& labels, const QFont& font)
{
    m_bounds = QRect();
    for (const QRect& run : m_composition.unionRuns)
        m_bounds |= run;
    m_bounds &= QRect(QPoint(0, 0), pictureSize);
    m_layer = m_bounds.isEmpty() ? QImage() : QImage(m_bounds.size(), QImage::Format_RGB32);
    if (m_layer.isNull())
        return;
    const QPoint origin = m_bounds.topLeft();
    // Each bar blended over the others would blend the plot many times over (BarCover.h). The
    // cells and outlines are opaque: their pixels are written, not painted.
    for (const CoverCell& cell : m_composition.cells)
        FillOpaque(m_layer, cell.rect.translated(-origin), LayeredColour(m_layeredBackground, cell.bars.size()));
    QPainter painter(&m_layer);
    painter.setFont(font);
    // The labels keep the picture's coordinates through this shift; FillOpaque bypasses the
    // painter, so its rectangles are shifted by hand.
    painter.translate(-origin);
    for (std::size_t i = 0; i < bars.size() && i < m_composition.bars.size(); ++i) {
        // The bars drawn after this one blend over its outline and label.
        const BarComposition::BarPieces& pieces = m_composition.bars[i];
        for (const CoverPiece& piece : pieces.outline) {
            FillOpaque(m_layer, piece.rect.translated(-origin),
                       LayeredColour(m_layeredOutline, static_cast<std::size_t>(piece.later)));
        }
        const QStaticText& label = labels.Of(bars[i].label).text;
        for (const CoverPiece& piece : pieces.label) {
            painter.setClipRect(piece.rect);
            painter.setPen(QColor::fromRgb(LayeredColour(m_layeredText, static_cast<std::size_t>(piece.later))));
            painter.drawStaticText(bars[i].box.topLeft(), label);
        }
        painter.setClipping(false);
    }
}

}  // namespace airtraffic
