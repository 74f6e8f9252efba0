// Theme colours, blending, the intensity ramp and the painting helpers of UIUtilities.
#include "ui/UIUtilities.h"

#include "support/ConsoleRegEntry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

struct ThemeRow
{
    const char* colorName;
    std::array<QRgb, UIUtilities::kThemeColors> colors;  // base, accent, light
};

// Row 0 doubles as the fallback when the stored row can't be used, so it has to stay a complete
// theme.
constexpr std::array<ThemeRow, UIUtilities::kThemeRows> kThemes = {{
    {"NormalColor", {qRgb(162, 192, 246), qRgb(255, 194, 115), qRgb(221, 236, 254)}},
    {"HomeStead", {qRgb(208, 222, 170), qRgb(255, 194, 115), qRgb(244, 247, 222)}},
    {"Metallic", {qRgb(217, 217, 230), qRgb(255, 194, 115), qRgb(243, 244, 250)}},
}};

// The row in use; written at start-up and on theme changes, read on the GUI thread.
int g_themeIndex = 0;

// The weight that gives the light top of the gradient (per mille of colour 0).
constexpr int kGradientTopWeight = 300;

// A falling S-curve over 0..255: far below zero gives 255, far above gives 0, and d = 0 gives 255
// / 2 + 0.5 = 128. The added 0.5 makes floor round to nearest.
int RampChannel(double d)
{
    return static_cast<int>(std::floor(255.0 / (std::exp(24.0 * d) + 1.0) + 0.5));
}

std::array<QRgb, UIUtilities::kRampEntries> BuildRamp()
{
    std::array<QRgb, UIUtilities::kRampEntries> ramp{};
    for (int i = 0; i < UIUtilities::kRampEntries; ++i) {
        const double t = i / 100.0;
        // Each channel crosses 128 where its argument is zero: red rises at t = 0.625 and blue
        // falls at t = 0.375. Entry 0 comes out as red 0, green 12, blue 255.
        const int red = RampChannel(0.625 - t);
        const int blue = RampChannel(t - 0.375);
        // Green rises around 0.125 and falls around 0.875. Both branches give 255 near t = 0.5, so
        // the switch leaves no step in the ramp.
        const int green = RampChannel(t < 0.5 ? 0.125 - t : t - 0.875);
        ramp[static_cast<std::size_t>(i)] = qRgb(red, green, blue);
    }
    return ramp;
}

// Weighted mean of two channels; adding scale / 2 rounds to nearest. With a = 162, b = 255, weight
// 300 of 1000: (48600 + 178500 + 500) / 1000 = 227. The weight must lie within 0..scale for the
// result to stay between a and b.
int BlendChannel(int a, int b, int weight, int scale)
{
    return (a * weight + b * (scale - weight) + scale / 2) / scale;
}

}  // namespace

void UIUtilities::DetectTheme()
{
    std::uint32_t row = 0;
    // The value is unsigned, so the upper bound is the one check needed. GetThemeColor indexes the
    // table with the result unchecked and relies on this range.
    if (!BConsoleRegEntry_CU().GetDWord(kThemeRowValue, row) || row >= kThemeRows)
        row = 0;
    g_themeIndex = static_cast<int>(row);
}

int UIUtilities::ThemeIndex()
{
    return g_themeIndex;
}

QString UIUtilities::ThemeName(int row)
{
    if (row < 0 || row >= kThemeRows)
        return {};
    return QString::fromLatin1(kThemes[static_cast<std::size_t>(row)].colorName);
}

QColor UIUtilities::GetThemeColor(int n)
{
    if (n < 0 || n >= kThemeColors)
        return QColor(Qt::black);
    return QColor::fromRgb(kThemes[static_cast<std::size_t>(g_themeIndex)].colors[static_cast<std::size_t>(n)]);
}

QColor UIUtilities::BlendColors(const QColor& a, const QColor& b, int weight)
{
    // The weight's size picks its unit: below 100 it is a percentage of a, from 100 on it is per
    // mille. So 99 means 99 % of a, but 100 means a tenth of it.
    const int scale = weight < 100 ? 100 : 1000;
    return QColor(BlendChannel(a.red(), b.red(), weight, scale), BlendChannel(a.green(), b.green(), weight, scale),
                  BlendChannel(a.blue(), b.blue(), weight, scale));
}

bool UIUtilities::PaintGradient(QPainter* painter, const QWidget* window)
{
    if (painter == nullptr || window == nullptr)
        return false;
    // The gradient spans the whole window, not the part being repainted, so partial repaints join
    // up without a seam.
    const QRect area = window->rect();
    const QColor base = GetThemeColor(0);
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0.0, BlendColors(base, QColor(Qt::white), kGradientTopWeight));
    gradient.setColorAt(1.0, base);
    painter->fillRect(area, gradient);
    return true;
}

void UIUtilities::PaintRegion(QPainter* painter, const QPoint* points, int count, const QColor& color, bool fill)
{
    if (painter == nullptr || points == nullptr || count < 3)
        return;
    // The hint, pen and brush set below are undone by the restore at the end, so the caller's
    // painter keeps its state.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (fill) {
        QPainterPath path;
        // With the odd-even rule, areas that a self-crossing outline encloses twice stay unfilled.
        path.setFillRule(Qt::OddEvenFill);
        path.addPolygon(QPolygon(QList<QPoint>(points, points + count)));
        path.closeSubpath();
        painter->fillPath(path, color);
    } else {
        painter->setPen(QPen(color, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawPolygon(points, count, Qt::OddEvenFill);
    }
    painter->restore();
}

const std::array<QRgb, UIUtilities::kRampEntries>& UIUtilities::RampTable()
{
    // Built on the first call and shared from then on; the UIUtilities constructor makes that call
    // early.
    static const std::array<QRgb, kRampEntries> ramp = BuildRamp();
    return ramp;
}

QRgb UIUtilities::GetRampColor(float fraction)
{
    // NaN compares false everywhere and lands on entry 0.
    const float scaled = fraction * 100.0f;
    // The limits are tested as floats before the cast, because converting a float outside int's
    // range is undefined. Fractions in between are cut, not rounded: 0.456 gives entry 45.
    int index = 0;
    if (scaled >= static_cast<float>(kRampEntries - 1))
        index = kRampEntries - 1;
    else if (scaled > 0.0f)
        index = static_cast<int>(scaled);
    return RampTable()[static_cast<std::size_t>(index)];
}

bool UIUtilities::EnableThemeDialogTexture(QWidget* /*window*/)
{
    return false;
}
