#pragma once
// The plain records and constants of the chart component (ChartModel, ChartWidget).

#include <QPoint>
#include <QString>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace chart {

// Colours are 0xAARRGGBB, the QRgb layout (FromColorRef converts the settings' 0x00BBGGRR).
using Argb = std::uint32_t;

// A point value or X value of 1e308 hides the point: a line breaks there, a bar is empty.
inline constexpr double kHidden = 1e308;
// Wide power codes of the intensity pictures: an 8-bit code is the whole dBm value less this,
// so the codes reach from -200 dBm (below the deepest high-definition levels) to 55 dBm.
inline constexpr int kWideCodeLowestDbm = -200;
// What a mapping answers when it has no answer: off the plot, no plot, a hidden value.
inline constexpr double kNoValue = DBL_MAX;
// A point colour of 0 (alpha 0) means "the series colour".
inline constexpr Argb kNoColour = 0;

// True for the values a chart draws: finite and not hidden.
constexpr bool IsShownValue(double value)
{
    return value > -kHidden && value < kHidden;  // NaN compares false, infinities are beyond
}

// Mapped pixels are held this far around the plot before they become integers, so that far-off
// points never overflow and lines leave the plot at nearly their true slope.
inline constexpr double kPixelReach = 1 << 20;
inline int RoundPixel(double pixel)
{
    return static_cast<int>(std::lround(std::clamp(pixel, -kPixelReach, kPixelReach)));
}

// Axis indexes as the windows name them.
enum class AxisId { Amplitude = 0, X = 2 };

// Lines: one polyline per series over the points' X values. Bars: point p fills the X slot
// [p, p + 1), the visible series side by side in it. StackedBars: the series' values stacked
// on each point (positive upwards, negative downwards from 0). Pie: series 0's positive
// values as slices, clockwise from twelve o'clock.
enum class ChartKind { Lines, Bars, StackedBars, Pie };

// What lies under a pixel (ChartModel::hitTest).
inline constexpr int kHitNone = 0;       // outside the plot, or no plot
inline constexpr int kHitPlot = 1;       // the plot's background
inline constexpr int kHitLinePoint = 3;  // a point of a line series
inline constexpr int kHitBar = 4;        // a bar, stacked segment or pie slice
struct ChartHit
{
    int code = kHitNone;
    int series = -1;  // set for kHitLinePoint and kHitBar
    int point = -1;
    bool operator==(const ChartHit&) const = default;
};

// A pixel mapped back to the axes; both kNoValue off the plot.
struct ChartValue
{
    double x = kNoValue;
    double value = kNoValue;
    bool IsValid() const { return x != kNoValue && value != kNoValue; }
};

// One axis mapped onto pixels: base + (value - origin) x scale. Maps nothing (kNoValue) when
// the scale is 0 (no plot) or the value is not shown.
struct PixelMap
{
    double origin = 0.0;
    double base = 0.0;
    double scale = 0.0;
    double operator()(double value) const
    {
        if (scale == 0.0 || !IsShownValue(value))
            return kNoValue;
        const double pixel = base + (value - origin) * scale;
        return pixel > -kNoValue && pixel < kNoValue ? pixel : kNoValue;
    }
};

struct AxisScale
{
    double minimum = 0.0;
    double maximum = 1.0;
    double majorStep = 0.1;  // grid lines and label ticks: tick i lies at minimum + i x majorStep
    double minorStep = 0.1;  // short marks on the plot's edge
    bool operator==(const AxisScale&) const = default;
};

struct Margins
{
    int left = 44;  // room for the amplitude labels
    int right = 4;
    int top = 6;
    int bottom = 20;  // room for the X labels
    bool operator==(const Margins&) const = default;
};

// A horizontal line across the plot at an amplitude value (an alert level, a 0 dB line).
struct ConstantLine
{
    double value = kHidden;  // hidden until set
    Argb colour = 0xFF000000;
    int width = 1;
    bool dashed = false;
    QString label;  // drawn at the line's right end, above it
};

// A horizontal band of colour behind the series, between two amplitude values in either order.
struct ColourBand
{
    double from = 0.0;
    double to = 0.0;
    Argb colour = 0xFFFFFFFF;
};

// Annotation items: marker shapes and text boxes placed in the chart's pixels, drawn over
// everything else.
enum class AnnotationKind { None, Shape, TextBox };
inline constexpr int kShapeSize = 8;          // a shape is 8 x 8 pixels
inline constexpr int kTextBoxWidth = 300;
inline constexpr int kTextBoxHeight = 25;
inline constexpr double kTextBoxPointSize = 13.4;
struct AnnotationItem
{
    AnnotationKind kind = AnnotationKind::None;  // None: created, shows nothing
    QPoint topLeft;
    Argb colour = 0xFFFFFFFF;
    QString text;  // of a text box
};

}  // namespace chart
