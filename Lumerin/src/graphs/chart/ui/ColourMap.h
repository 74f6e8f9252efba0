#pragma once
// The colours of the intensity pictures (waterfalls, density plots): the console's 101-entry
// blue-to-red ramp spread between a bottom and a top value, with a colour for values below
// and one for values above, as a 256-entry table over the sensor's 8-bit sweep codes.

#include <QRgb>

#include <array>
#include <cstdint>

namespace chart {

class ColourMap
{
public:
    static constexpr int kCodes = 256;

    // What an 8-bit sweep code measures: power sweeps carry the signed byte in dBm, density
    // (duty-cycle) sweeps the unsigned byte in half per cent. Wide power codes reach below
    // -128 dBm, where high-definition sweeps go (chart::kWideCodeLowestDbm).
    enum class Codes { PowerDbm, PowerDbmWide, DensityPercent };
    static double CodeValue(Codes codes, std::uint8_t code);

    ColourMap(Codes codes, double bottom, double top, QRgb belowColour, QRgb aboveColour);

    // Rebuilds the table. A top that does not exceed the bottom gives every code the below colour.
    void setRange(double bottom, double top);
    void setRangeColours(QRgb belowColour, QRgb aboveColour);
    double bottom() const { return m_bottom; }
    QRgb belowColour() const { return m_below; }
    QRgb aboveColour() const { return m_above; }
    double top() const { return m_top; }
    Codes codes() const { return m_codes; }

    QRgb colour(std::uint8_t code) const { return m_table[code]; }
    const std::array<QRgb, kCodes>& table() const { return m_table; }

private:
    void rebuild();

    Codes m_codes;
    double m_bottom;
    double m_top;
    QRgb m_below;
    QRgb m_above;
    std::array<QRgb, kCodes> m_table{};
};

}  // namespace chart
