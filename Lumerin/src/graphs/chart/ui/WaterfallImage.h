#pragma once
// The pixels of a waterfall (spectrogram): an RGB32 image used as a ring of up to 1000 rows,
// one row per sweep, written through scanLine() with a ColourMap's table. Scrolling copies
// nothing: the ring is painted as two slices, newest row at the bottom.
//
// Only colours are kept here; the caller keeps the sweeps' codes (its data cache), so a
// colour-range change recolours the held rows from them without recomputing anything.

#include "chart/ui/ColourMap.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

class QPainter;

namespace chart {

class WaterfallImage
{
public:
    static constexpr int kMaxRows = 1000;

    // `width` bins a row (at least 1); `capacity` rows, 1 to kMaxRows.
    explicit WaterfallImage(int width, int capacity = kMaxRows);

    int width() const { return m_ring.width(); }
    int capacity() const { return m_ring.height(); }
    int rowCount() const { return m_count; }

    // The newest row; once the ring is full it replaces the oldest. Codes beyond the width are
    // ignored; bins without a code take the map's below-range colour.
    void addRow(std::span<const std::uint8_t> codes, const ColourMap& map);
    // The codes of the held row `age` rows older than the newest (0: the newest).
    using RowCodes = std::function<std::span<const std::uint8_t>(int age)>;
    // Recolours every held row with the map (after a range change); adds no row.
    void recolour(const ColourMap& map, const RowCodes& rowCodes);
    void clear();
    // Bins beyond a row's codes take this colour instead of the map's below-range colour (the
    // spectrogram leaves them black).
    void setEmptyBinColour(QRgb colour) { m_emptyBin = colour; }

    // Paints the held rows into `target`, newest at its bottom. While the target is at most
    // `capacity` pixels high each row is one pixel high (rows that do not fit are not shown)
    // and the ring goes out as two slices; a taller target stretches the rows evenly over it.
    // Pixels above the oldest row are left as they are.
    void paint(QPainter& painter, const QRect& target) const;
    // The inverse: the age of the row painted at pixel row y of `target`, -1 where none is.
    int rowAtPixel(const QRect& target, int y) const;

private:
    int ringIndex(int age) const { return (m_newest - age + capacity()) % capacity(); }
    void writeRow(int index, std::span<const std::uint8_t> codes, const ColourMap& map);
    // Height of a row in pixels in `target`: 1, or the stretch of a taller target.
    double rowHeight(const QRect& target) const;
    // Distance from the target's bottom edge to the bottom edge of the row of that age.
    static int rowEdge(int age, double rowHeight);

    QImage m_ring;
    int m_newest = -1;
    int m_count = 0;
    std::optional<QRgb> m_emptyBin;
};

}  // namespace chart
