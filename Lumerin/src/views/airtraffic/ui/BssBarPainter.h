#pragma once
// The BSS bars drawn into a picture as if each were blended over the ones before it
// (BarCover.h): the bands of their union are opaque and written as pixels, row by row, the labels
// painted. Their cut-up geometry is kept while the bars stay.

#include "airtraffic/AirTrafficScene.h"
#include "airtraffic/AirTrafficTypes.h"
#include "airtraffic/BarCover.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QRgb>

#include <cstdint>
#include <utility>
#include <vector>

class QPainter;

namespace airtraffic {

class LabelLayouts;

class BssBarPainter {
public:
    explicit BssBarPainter(const CAirTrafficDisplayColorScheme& scheme);

    // Works out where the bars go (labels in the font whose layouts `labels` holds), unless the
    // last bars went there.
    void Compose(const std::vector<BssBar>& bars, LabelLayouts& labels, int textHeight);
    // Fills every pixel of the region of the picture (32 bits a pixel) that the composed bars
    // leave with the opaque colour: the bars write the others.
    void FillAround(QImage& picture, QRgb colour, const QRegion& region);
    // The rectangle around every pixel the composed bars draw, labels included.
    QRect Extent() const;
    // Draws the composed bars into the picture (32 bits a pixel, the painter's device), within
    // the region: its bars' pixels are written whole, then the labels painted over them once.
    void Draw(QPainter& painter, QImage& picture, const std::vector<BssBar>& bars, LabelLayouts& labels,
              const QRegion& within);

private:
    // The band's runs within the columns from left to right - 1 into m_spans, those that touch
    // one another joined.
    void SpansOf(const BarBand& band, int left, int right);
    // The pixels the bars leave within the rectangle filled with the colour.
    void FillAroundWithin(QImage& picture, QRgb colour, const QRect& area);
    // The bands' pixels within the clip (32 bits a pixel).
    void WriteBands(QImage& picture, const QRect& clip);

    const int m_outlineWidth;
    // The background, the outline and the text under 0 to 30 bars.
    const std::vector<std::uint32_t> m_layeredBackground;
    const std::vector<std::uint32_t> m_layeredOutline;
    const std::vector<std::uint32_t> m_layeredText;
    BarComposition m_composition;
    // The spans of a band's row, kept to spare an allocation a band.
    std::vector<std::pair<int, int>> m_spans;
    // A label's pieces by the number of later bars over them.
    std::vector<std::pair<int, QRegion>> m_pieceClips;
};

}  // namespace airtraffic
