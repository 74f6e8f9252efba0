#pragma once
// The finder's level meter without its window: range, level, peak, the 60 bars and their zones,
// and the scale labels. All levels are whole dBm.

#include <QString>

#include <cstdint>
#include <vector>

using MeterRgb = std::uint32_t;  // 0xRRGGBB

inline constexpr MeterRgb kMeterUnlit = 0xA8A8A8;
inline constexpr MeterRgb kMeterGreen = 0x00FA00;
inline constexpr MeterRgb kMeterYellow = 0xFEFE00;
inline constexpr MeterRgb kMeterRed = 0xFA0000;

struct MeterScaleLabel {
    int y = 0;  // tick line's y on the face
    QString text;
};

class LevelMeterModel {
public:
    static constexpr int kBarCount = 60;
    static constexpr int kMiddleZoneBar = 30;
    static constexpr int kHighZoneBar = 45;
    static constexpr int kMinimumSpan = kBarCount;  // one dB per bar at least, so the step is never 0
    static constexpr int kScaleTop = 10;
    static constexpr int kScaleBottom = 308;
    static constexpr int kScaleLabelCount = 7;

    // Stores the level, raises the peak to it and returns the colour of its zone (from the level
    // clamped to the range).
    MeterRgb SetLevel(int level);
    void SetPeak(int peak) { m_peak = peak; }
    void ResetPeak() { m_peak = m_minimum; }
    // The ends in either order; a span below 60 dB lowers the minimum to keep 60.
    void SetRange(int a, int b);

    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    int Level() const { return m_level; }
    int Peak() const { return m_peak; }
    int Step() const { return (m_maximum - m_minimum) / kBarCount; }

    // Bar b counted from the bottom (0..59).
    bool IsLit(int bar) const;
    static MeterRgb ZoneColor(int bar);
    // The bar the peak marks, -1 for a peak below the minimum.
    int PeakBar() const;
    std::vector<MeterScaleLabel> ScaleLabels(const QString& unit) const;

private:
    int m_minimum = -120;
    int m_maximum = 0;
    int m_level = -120;
    int m_peak = -120;
};
