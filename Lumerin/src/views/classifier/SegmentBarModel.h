#pragma once
// The numbers behind the segmented bars of the classifier summary: a range (negative bounds
// allowed), a position kept inside it, a segment count and colour thresholds. Which segments are
// lit and in which colour is decided here, without a window.

#include <QRect>

#include <cstdint>

#include <map>
#include <optional>

// A colour as 0xAARRGGBB with full alpha, the form Qt's QRgb takes.
using BarRgb = std::uint32_t;
constexpr BarRgb BarColor(int red, int green, int blue)
{
    return 0xFF000000u | (static_cast<BarRgb>(red & 0xFF) << 16) | (static_cast<BarRgb>(green & 0xFF) << 8) |
           static_cast<BarRgb>(blue & 0xFF);
}

class SegmentBarModel {
public:
    static constexpr BarRgb kDefaultColor = BarColor(128, 0, 0);

    SegmentBarModel();

    // A count below 1 counts as 1.
    void SetSegmentCount(int count);
    int SegmentCount() const { return m_segmentCount; }
    // Adds the threshold or replaces its colour.
    void SetColor(int threshold, BarRgb color);
    // Back to one threshold, 0 in dark red, and one segment.
    void ResetColors();
    void SetRange(int lower, int upper);
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }
    // The position held inside the range, as the bar control holds it.
    void SetPos(int position);
    int Pos() const { return m_position; }

    // Segments lit, rounded to the nearest segment.
    int LitCount() const;
    // The fill of lit segment i: the colour of the last threshold at or below the segment's upper
    // value; empty when none is.
    std::optional<BarRgb> LitColor(int segment) const;
    // The box of segment i within the client rectangle (before its frame is drawn).
    QRect SegmentBox(const QRect& client, int segment) const;

private:
    int m_segmentCount = 1;
    std::map<int, BarRgb> m_thresholds;
    int m_lower = 0;
    int m_upper = 1;
    int m_position = 0;
};
