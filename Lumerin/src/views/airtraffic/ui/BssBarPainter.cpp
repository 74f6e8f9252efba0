#include "airtraffic/ui/BssBarPainter.h"

#include "airtraffic/ui/LabelLayouts.h"
#include "airtraffic/ui/OpaquePixels.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace airtraffic {

namespace {

std::uint32_t LayeredColour(const std::vector<std::uint32_t>& table, std::size_t layers)
{
    return table[std::min(layers, table.size() - 1)];
}

}  // namespace

BssBarPainter::BssBarPainter(const CAirTrafficDisplayColorScheme& scheme)
    : m_outlineWidth(scheme.bssOutlineWidth),
      m_layeredBackground(LayerTable(scheme.background, scheme.bssFill, kBssFillAlpha)),
      m_layeredOutline(LayerTable(scheme.bssOutline, scheme.bssFill, kBssFillAlpha)),
      m_layeredText(LayerTable(scheme.text, scheme.bssFill, kBssFillAlpha))
{
}

void BssBarPainter::Draw(QPainter& painter, QImage& picture, const std::vector<BssBar>& bars, LabelLayouts& labels,
                         int textHeight)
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

    // Each bar blended over the others would blend the plot many times over (BarCover.h).
    for (const CoverCell& cell : m_composition.cells)
        FillOpaque(picture, cell.rect, LayeredColour(m_layeredBackground, cell.bars.size()));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // The bars drawn after this one blend over its outline and label.
        const BarComposition::BarPieces& pieces = m_composition.bars[i];
        for (const CoverPiece& piece : pieces.outline)
            FillOpaque(picture, piece.rect, LayeredColour(m_layeredOutline, static_cast<std::size_t>(piece.later)));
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
