#pragma once
// The BSS bars drawn into a picture as if each were blended over the ones before it
// (BarCover.h): the cells of their union and their outlines are opaque and written as pixels,
// the labels painted. Their cut-up geometry is kept while the bars stay.

#include "airtraffic/AirTrafficScene.h"
#include "airtraffic/AirTrafficTypes.h"
#include "airtraffic/BarCover.h"

#include <QImage>

#include <cstdint>
#include <vector>

class QPainter;

namespace airtraffic {

class LabelLayouts;

class BssBarPainter {
public:
    explicit BssBarPainter(const CAirTrafficDisplayColorScheme& scheme);

    // Draws the bars into the picture (32 bits a pixel, the painter's device; labels in the
    // painter's font, whose layouts `labels` holds).
    void Draw(QPainter& painter, QImage& picture, const std::vector<BssBar>& bars, LabelLayouts& labels,
              int textHeight);

private:
    const int m_outlineWidth;
    // The background, the outline and the text under 0 to 30 bars.
    const std::vector<std::uint32_t> m_layeredBackground;
    const std::vector<std::uint32_t> m_layeredOutline;
    const std::vector<std::uint32_t> m_layeredText;
    BarComposition m_composition;
};

}  // namespace airtraffic
