#pragma once
// The BSS bars drawn once into a picture of their own and copied into each render while the
// bars, their labels, the font and the picture's size stay, as they do in most renders: the
// copy is a run of pixels a row in place of the bars' cells, outlines and labels. The layer is
// exactly what drawing the bars into the render gives over their union (BarCover.h), since the
// cells cover the union opaquely before anything else of the bars is drawn.

#include "airtraffic/AirTrafficScene.h"
#include "airtraffic/AirTrafficTypes.h"
#include "airtraffic/BarCover.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

namespace airtraffic {

class LabelLayouts;

class BssBarLayer {
public:
    explicit BssBarLayer(const CAirTrafficDisplayColorScheme& scheme);

    // Draws the bars into the picture (32 bits a pixel, the painter's device, painted in the
    // painter's font), making the layer again first when anything it was made of changed.
    void Draw(QPainter& painter, QImage& picture, const std::vector<BssBar>& bars, LabelLayouts& labels,
              int textHeight);

private:
    void Make(QSize pictureSize, const std::vector<BssBar>& bars, LabelLayouts& labels, const QFont& font);

    const int m_outlineWidth;
    // The background, the outline and the text under 0 to 30 bars.
    const std::vector<std::uint32_t> m_layeredBackground;
    const std::vector<std::uint32_t> m_layeredOutline;
    const std::vector<std::uint32_t> m_layeredText;
    BarComposition m_composition;
    // What the layer was made of besides the composition.
    std::vector<QString> m_labels;
    QFont m_font;
    QSize m_pictureSize;
    // The bars' union within the picture, and the layer of that size.
    QRect m_bounds;
    QImage m_layer;
};

}  // namespace airtraffic
