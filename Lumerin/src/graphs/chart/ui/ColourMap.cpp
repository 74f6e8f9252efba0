/*
 * Turns a value range and two out-of-range colours into one colour for each 8-bit code. The
 * constructor and both setters end in rebuild(), which refills the whole table, so a lookup by
 * code needs no arithmetic and matches the current range.
 */
#include "chart/ui/ColourMap.h"

#include "chart/ChartTypes.h"
#include "ui/UIUtilities.h"

namespace chart {

double ColourMap::CodeValue(Codes codes, std::uint8_t code)
{
    switch (codes) {
    // The cast makes the byte signed: code 246 reads as -10 dBm.
    case Codes::PowerDbm: return static_cast<double>(static_cast<std::int8_t>(code));
    case Codes::PowerDbmWide: return static_cast<double>(code + kWideCodeLowestDbm);
    case Codes::DensityPercent: break;
    }
    return code * 0.5;
}

ColourMap::ColourMap(Codes codes, double bottom, double top, QRgb belowColour, QRgb aboveColour)
    : m_codes(codes), m_bottom(bottom), m_top(top), m_below(belowColour), m_above(aboveColour)
{
    rebuild();
}

void ColourMap::setRange(double bottom, double top)
{
    m_bottom = bottom;
    m_top = top;
    rebuild();
}

void ColourMap::setRangeColours(QRgb belowColour, QRgb aboveColour)
{
    m_below = belowColour;
    m_above = aboveColour;
    rebuild();
}

void ColourMap::rebuild()
{
    const double span = m_top - m_bottom;
    for (int code = 0; code < kCodes; ++code) {
        const double value = CodeValue(m_codes, static_cast<std::uint8_t>(code));
        QRgb colour = m_below;
        // The span test comes first and keeps the division from a zero span. From -100 to -20, a
        // value of -60 gives 40 / 80 = 0.5 on the ramp.
        if (span > 0.0 && value >= m_bottom)
            colour = value > m_top ? m_above : UIUtilities::GetRampColor(static_cast<float>((value - m_bottom) / span));
        m_table[static_cast<std::size_t>(code)] = colour;
    }
}

}  // namespace chart
