/*
 * Keeps coloured sweeps in a ring of image rows and maps them to and from screen pixels. addRow()
 * moves the newest index on and overwrites that row; the other methods address rows by age,
 * counted back from the newest. paint() and rowAtPixel() share rowHeight() and rowEdge(), and must
 * go on doing so for a pixel to lead back to the row drawn there.
 */
#include "chart/ui/WaterfallImage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace chart {

WaterfallImage::WaterfallImage(int width, int capacity)
    : m_ring(std::max(width, 1), std::clamp(capacity, 1, kMaxRows), QImage::Format_RGB32)
{
    // A new QImage holds uninitialised pixels until it is filled.
    m_ring.fill(Qt::black);
}

void WaterfallImage::writeRow(int index, std::span<const std::uint8_t> codes, const ColourMap& map)
{
    // Format_RGB32 stores 32 bits a pixel, which is what lets the scan line be written as QRgb
    // values.
    auto* pixels = reinterpret_cast<QRgb*>(m_ring.scanLine(index));
    const std::size_t coloured = std::min(codes.size(), static_cast<std::size_t>(width()));
    const auto& table = map.table();
    for (std::size_t bin = 0; bin < coloured; ++bin)
        pixels[bin] = table[codes[bin]];
    std::fill(pixels + coloured, pixels + width(), m_emptyBin.value_or(map.belowColour()));
}

void WaterfallImage::addRow(std::span<const std::uint8_t> codes, const ColourMap& map)
{
    // Starting from -1, the first row lands at index 0; at a capacity of 1000, index 999 is
    // followed by 0, where the oldest row lies.
    m_newest = (m_newest + 1) % capacity();
    m_count = std::min(m_count + 1, capacity());
    writeRow(m_newest, codes, map);
}

void WaterfallImage::recolour(const ColourMap& map, const RowCodes& rowCodes)
{
    for (int age = 0; age < m_count; ++age)
        writeRow(ringIndex(age), rowCodes(age), map);
}

void WaterfallImage::clear()
{
    // The old pixels stay in the image, but with a count of 0 none of them is painted.
    m_newest = -1;
    m_count = 0;
}

double WaterfallImage::rowHeight(const QRect& target) const
{
    return target.height() <= capacity() ? 1.0 : static_cast<double>(target.height()) / capacity();
}

int WaterfallImage::rowEdge(int age, double rowHeight)
{
    // Edges are rounded, not heights, so rounding errors don't add up: at 1.5 pixels a row the
    // edges are 0, 2, 3, 5 and the rows 2, 1 and 2 pixels high.
    return static_cast<int>(std::lround(age * rowHeight));
}

void WaterfallImage::paint(QPainter& painter, const QRect& target) const
{
    if (m_count == 0 || target.isEmpty())
        return;
    const int bottomEdge = target.top() + target.height();
    const double height = rowHeight(target);
    if (height == 1.0) {
        // The newer slice runs from ring row 0 to the newest; the older one ends the ring.
        const int shown = std::min(m_count, target.height());
        // With a full ring of 1000, the newest row at index 2 and a target 500 high, newer is 3
        // (ring rows 0 to 2) and older is 497 (ring rows 503 to 999).
        const int newer = std::min(shown, m_newest + 1);
        const int older = shown - newer;
        painter.drawImage(QRect(target.left(), bottomEdge - newer, target.width(), newer), m_ring,
                          QRect(0, m_newest - newer + 1, width(), newer));
        if (older > 0) {
            painter.drawImage(QRect(target.left(), bottomEdge - shown, target.width(), older), m_ring,
                              QRect(0, capacity() - older, width(), older));
        }
        return;
    }
    // Stretched rows go one by one, so that each covers exactly the pixels rowAtPixel gives it.
    for (int age = 0; age < m_count; ++age) {
        const int top = bottomEdge - rowEdge(age + 1, height);
        const int bottom = bottomEdge - rowEdge(age, height);
        painter.drawImage(QRect(target.left(), top, target.width(), bottom - top), m_ring,
                          QRect(0, ringIndex(age), width(), 1));
    }
}

int WaterfallImage::rowAtPixel(const QRect& target, int y) const
{
    const int bottomEdge = target.top() + target.height();
    if (target.isEmpty() || y < target.top() || y >= bottomEdge)
        return -1;
    const int fromBottom = bottomEdge - y;  // 1 for the bottom pixel row
    const double height = rowHeight(target);
    // Row a covers fromBottom in (rowEdge(a), rowEdge(a + 1)].
    int age = static_cast<int>((fromBottom - 1) / height);
    // The division is only a first guess, since the edges are rounded. At 1.4 pixels a row the
    // edges are 0, 1, 3: the second pixel from the bottom gives 1 / 1.4, so age 0, and the loop
    // below moves it to age 1.
    while (age > 0 && rowEdge(age, height) >= fromBottom)
        --age;
    while (rowEdge(age + 1, height) < fromBottom)
        ++age;
    // The target may reach above the oldest held row while the ring is still filling.
    return age < m_count ? age : -1;
}

}  // namespace chart
