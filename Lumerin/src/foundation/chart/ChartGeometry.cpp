// Where the chart model's content lies in pixels: the mappings, ticks, bars, pie slices and
// the hit test that ChartWidget and the windows share.
#include "chart/ChartModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace chart {

namespace {

constexpr double kTickEpsilon = 1e-9;        // a tick a rounding error short of the end counts
constexpr double kPieRadiusShare = 0.4;      // of the plot's smaller side; the rest holds labels
constexpr double kPieStartDegrees = 90.0;    // twelve o'clock

bool IsBarKind(ChartKind kind)
{
    return kind == ChartKind::Bars || kind == ChartKind::StackedBars;
}

// First pixel whose centre is at or after the edge.
int PixelFrom(double edge)
{
    // Used for both edges of a half-open span: edges 2.3 and 5.0 cover pixels 3 and 4, so bars
    // that share an edge neither overlap nor leave a gap.
    return static_cast<int>(std::ceil(edge));
}

}  // namespace

bool ChartModel::hasPlot() const
{
    const int width = m_clientSize.width() - m_margins.left - m_margins.right;
    const int height = m_clientSize.height() - m_margins.top - m_margins.bottom;
    // Two pixels at least, because pixelToValue divides by width - 1 and height - 1.
    return width >= 2 && height >= 2;
}

QRect ChartModel::plotRect() const
{
    if (!hasPlot())
        return {};
    return {m_margins.left, m_margins.top, m_clientSize.width() - m_margins.left - m_margins.right,
            m_clientSize.height() - m_margins.top - m_margins.bottom};
}

double ChartModel::axisLow(AxisId axis) const
{
    return axisState(axis).scale.minimum;
}

double ChartModel::axisHigh(AxisId axis) const
{
    const AxisScale& scale = axisState(axis).scale;
    // Equal limits are widened by one unit, so a scale from 5 to 5 is mapped as 5 to 6 instead of
    // having no extent.
    return scale.maximum == scale.minimum ? scale.minimum + 1.0 : scale.maximum;
}

double ChartModel::axisSpan(AxisId axis) const
{
    const double span = axisHigh(axis) - axisLow(axis);
    // 0 marks an axis that cannot be mapped, such as one with an infinite limit; the mappings test
    // for it before they divide. A maximum below the minimum keeps its negative span.
    return std::isfinite(span) && span != 0.0 ? span : 0.0;
}

PixelMap ChartModel::xPixelMap() const
{
    const double span = axisSpan(AxisId::X);
    if (!hasPlot() || span == 0.0)
        return {};
    const QRect plot = plotRect();
    // The first and last pixel columns stand for the two axis limits, hence width - 1: a plot 101
    // pixels wide over a span of 50 has 2 pixels per unit.
    return {axisLow(AxisId::X), static_cast<double>(plot.left()), (plot.width() - 1) / span};
}

PixelMap ChartModel::yPixelMap() const
{
    const double span = axisSpan(AxisId::Amplitude);
    if (!hasPlot() || span == 0.0)
        return {};
    const QRect plot = plotRect();
    // Screen y grows downwards, so the map starts from the axis maximum at the top row and its
    // scale is negated.
    return {axisHigh(AxisId::Amplitude), static_cast<double>(plot.top()), -(plot.height() - 1) / span};
}

ChartValue ChartModel::pixelToValue(QPointF pixel) const
{
    const double xSpan = axisSpan(AxisId::X);
    const double ySpan = axisSpan(AxisId::Amplitude);
    if (!hasPlot() || xSpan == 0.0 || ySpan == 0.0)
        return {};
    const QRect plot = plotRect();
    // Written as a negated "inside" test so that a NaN coordinate, which fails every comparison,
    // is turned away too.
    if (!(pixel.x() >= plot.left() && pixel.x() <= plot.right() && pixel.y() >= plot.top() &&
          pixel.y() <= plot.bottom()))
        return {};
    return {axisLow(AxisId::X) + (pixel.x() - plot.left()) / (plot.width() - 1) * xSpan,
            axisHigh(AxisId::Amplitude) - (pixel.y() - plot.top()) / (plot.height() - 1) * ySpan};
}

int ChartModel::tickCount(AxisId axis, double step) const
{
    const double span = axisSpan(axis);
    if (!(step > 0.0) || span <= 0.0)
        return 0;
    // In floating point 0.3 / 0.1 falls just short of 3; the epsilon lifts it over, so the tick at
    // the end is counted and the result is 4.
    const double steps = std::floor(span / step + kTickEpsilon);
    // Tested before the cast, as a tiny step can give a quotient beyond int. Such an axis gets no
    // ticks at all, not a shortened set.
    if (!(steps < kMaxTicks))
        return 0;
    return static_cast<int>(steps) + 1;
}

int ChartModel::majorTickCount(AxisId axis) const
{
    return tickCount(axis, axisState(axis).scale.majorStep);
}

int ChartModel::minorTickCount(AxisId axis) const
{
    return tickCount(axis, axisState(axis).scale.minorStep);
}

double ChartModel::majorTickValue(AxisId axis, int tick) const
{
    // Multiplied out from the low end instead of summed tick by tick, so rounding errors do not
    // build up along the axis.
    return axisLow(axis) + tick * axisState(axis).scale.majorStep;
}

double ChartModel::minorTickValue(AxisId axis, int tick) const
{
    return axisLow(axis) + tick * axisState(axis).scale.minorStep;
}

double ChartModel::xLabelPixel(int tick) const
{
    // In the bar kinds point n fills the slot from n to n + 1 on the x axis, so its label goes to
    // the middle, n + 0.5.
    return IsBarKind(m_kind) ? xToPixel(tick + 0.5) : xToPixel(majorTickValue(AxisId::X, tick));
}

int ChartModel::visibleSeriesCount() const
{
    return static_cast<int>(std::count(m_seriesVisible.begin(), m_seriesVisible.end(), 1));
}

int ChartModel::visibleSeriesBefore(int series) const
{
    // The series must be a valid index, as the iterator is advanced without a check; barRect gets
    // here only after barValueSpan has accepted the series.
    return static_cast<int>(std::count(m_seriesVisible.begin(), m_seriesVisible.begin() + series, 1));
}

// Gives the values between which a bar is drawn, with `from` at its base. Stacked values 3, -2 and
// 4 give 0 to 3, 0 to -2 and 3 to 7. Use the outputs only when the result is true.
bool ChartModel::barValueSpan(int series, int point, double& from, double& to) const
{
    const double own = value(series, point);
    if (!IsBarKind(m_kind) || !isSeriesVisible(series) || !IsShownValue(own))
        return false;
    double base = 0.0;
    if (m_kind == ChartKind::StackedBars) {
        // Positive values stack upwards from 0, negative ones downwards; a 0 sits on the top.
        for (int below = 0; below < series; ++below) {
            const double stacked = value(below, point);
            if (isSeriesVisible(below) && IsShownValue(stacked) && (own < 0.0 ? stacked < 0.0 : stacked > 0.0))
                base += stacked;
        }
    }
    from = base;
    to = base + own;
    // Finite values can still add up to infinity, which has no pixel.
    return std::isfinite(to);
}

QRect ChartModel::bandRect(int index) const
{
    const ColourBand band = colourBand(index);
    const PixelMap y = yPixelMap();
    // The band's limits may come in either order; the larger value is taken as the upper edge.
    const double top = y(std::max(band.from, band.to));
    const double bottom = y(std::min(band.from, band.to));
    if (index < 0 || index >= colourBandCount() || top == kNoValue || bottom == kNoValue)
        return {};
    const QRect plot = plotRect();
    // Clamped before the conversion, because casting a double outside int's range is undefined;
    // only then is the band cut to the plot.
    const int first = std::max(PixelFrom(std::clamp(top, -kPixelReach, kPixelReach)), plot.top());
    const int last = std::min(static_cast<int>(std::floor(std::clamp(bottom, -kPixelReach, kPixelReach))), plot.bottom());
    // A band wholly above or below the plot ends up with first > last and gives an empty
    // rectangle. Both rows are inclusive, hence the + 1.
    return first <= last ? QRect(plot.left(), first, plot.width(), last - first + 1) : QRect();
}

QRect ChartModel::barRect(int series, int point) const
{
    double from = 0.0;
    double to = 0.0;
    if (!barValueSpan(series, point, from, to))
        return {};
    const double slotLeft = xToPixel(point);
    const double slotRight = xToPixel(point + 1.0);
    const double yFrom = yToPixel(from);
    const double yTo = yToPixel(to);
    if (slotLeft == kNoValue || slotRight == kNoValue || yFrom == kNoValue || yTo == kNoValue)
        return {};
    const double centre = (slotLeft + slotRight) / 2.0;
    // A slot of 40 pixels at 75 percent gives 30; with three visible series in the Bars kind each
    // bar is then 10 wide. Stacked bars keep the full 30.
    double width = (slotRight - slotLeft) * m_barWidthPercent / 100.0;
    double left = centre - width / 2.0;
    if (m_kind == ChartKind::Bars) {
        // The visible series side by side within the bar width.
        width /= visibleSeriesCount();
        // Only visible series are counted, so a hidden one leaves no gap.
        left += visibleSeriesBefore(series) * width;
    }
    int x0 = PixelFrom(left);
    int x1 = PixelFrom(left + width);
    if (x1 <= x0) {
        // A bar narrower than a pixel still shows: the column of its centre.
        x0 = RoundPixel(left + width / 2.0);
        x1 = x0 + 1;
    }
    const int y0 = PixelFrom(std::min(yFrom, yTo));
    const int y1 = PixelFrom(std::max(yFrom, yTo));
    // QRect's corner points are inclusive, hence the - 1. When both ends fall on the same pixel
    // edge, y0 equals y1 and the rectangle is empty.
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)).intersected(plotRect());
}

QPointF ChartModel::pointPixel(int series, int point) const
{
    // Both coordinates are set to kNoValue together, which lets hitLinePoint test x alone.
    const QPointF none(kNoValue, kNoValue);
    if (!inModel(series, point))
        return none;
    if (IsBarKind(m_kind)) {
        double from = 0.0;
        double to = 0.0;
        // A bar's point is the end away from its base, so in a stack it lies at the running total
        // and not at the series' own value.
        const double end = barValueSpan(series, point, from, to) ? yToPixel(to) : kNoValue;
        const double centre = xToPixel(point + 0.5);
        return end == kNoValue || centre == kNoValue ? none : QPointF(centre, end);
    }
    if (m_kind == ChartKind::Pie)
        return none;
    const double x = xToPixel(xValue(series, point));
    const double y = yToPixel(value(series, point));
    return x == kNoValue || y == kNoValue ? none : QPointF(x, y);
}

QRectF ChartModel::pieCircle() const
{
    if (!hasPlot())
        return {};
    const QRectF plot = plotRect();
    const double radius = std::min(plot.width(), plot.height()) * kPieRadiusShare;
    // A plot of 300 by 200 pixels gives a radius of 80.
    return {plot.center().x() - radius, plot.center().y() - radius, 2.0 * radius, 2.0 * radius};
}

void ChartModel::pieSlices(std::vector<PieSlice>& slices) const
{
    slices.clear();
    if (m_kind != ChartKind::Pie || !hasPlot() || !isSeriesVisible(0))
        return;
    double sum = 0.0;
    for (int point = 0; point < m_pointCount; ++point) {
        const double slice = value(0, point);
        if (IsShownValue(slice) && slice > 0.0)
            sum += slice;
    }
    // Without a positive, finite sum the shares below could not be divided out, so no slices are
    // made.
    if (!(sum > 0.0) || !std::isfinite(sum))
        return;
    double start = kPieStartDegrees;
    for (int point = 0; point < m_pointCount; ++point) {
        const double slice = value(0, point);
        if (!IsShownValue(slice) || !(slice > 0.0))
            continue;
        // Negative spans run clockwise. Values 1 and 3 give -90 degrees starting at 90, then -270
        // starting at 0.
        const double span = -360.0 * slice / sum;
        slices.push_back({point, start, span, drawnColour(0, point)});
        start += span;
    }
}

ChartHit ChartModel::hitTest(QPoint pixel) const
{
    // Outside the plot the hit is a default one; inside it, a pixel that meets nothing is reported
    // as kHitPlot.
    if (!plotRect().contains(pixel))
        return {};
    switch (m_kind) {
    case ChartKind::Lines:
        return hitLinePoint(pixel);
    case ChartKind::Bars:
    case ChartKind::StackedBars:
        return hitBar(pixel);
    case ChartKind::Pie:
        return hitPie(pixel);
    }
    return {};
}

ChartHit ChartModel::hitLinePoint(QPoint pixel) const
{
    ChartHit hit{kHitPlot, -1, -1};
    // Starts above the largest squared distance the square reach below lets through, 2 * radius *
    // radius at its corners, so the first point within reach is accepted.
    double nearest = kLineHitRadius * kLineHitRadius * 2.0 + 1.0;
    for (int series = 0; series < m_seriesCount; ++series) {
        if (!isSeriesVisible(series))
            continue;
        for (int point = 0; point < m_pointCount; ++point) {
            const QPointF at = pointPixel(series, point);
            const double dx = at.x() - pixel.x();
            const double dy = at.y() - pixel.y();
            if (at.x() == kNoValue || std::abs(dx) > kLineHitRadius || std::abs(dy) > kLineHitRadius)
                continue;
            // On a tie the later series wins: it is drawn on top.
            const double distance = dx * dx + dy * dy;
            if (distance <= nearest) {
                nearest = distance;
                hit = {kHitLinePoint, series, point};
            }
        }
    }
    return hit;
}

ChartHit ChartModel::hitBar(QPoint pixel) const
{
    const ChartValue at = pixelToValue(pixel);
    if (!at.IsValid())
        return {kHitPlot, -1, -1};
    // Floored, not cast, so that -0.3 becomes -1 and is rejected instead of landing in slot 0. The
    // range is tested before the conversion to int.
    const double slot = std::floor(at.x);
    if (slot < 0.0 || slot >= m_pointCount)
        return {kHitPlot, -1, -1};
    const int point = static_cast<int>(slot);
    // Bars widened to a whole pixel can share a column; going backwards lets the later series win,
    // as it does for line points.
    for (int series = m_seriesCount - 1; series >= 0; --series) {
        if (barRect(series, point).contains(pixel))
            return {kHitBar, series, point};
    }
    return {kHitPlot, -1, -1};
}

ChartHit ChartModel::hitPie(QPoint pixel) const
{
    const QRectF circle = pieCircle();
    const double dx = pixel.x() - circle.center().x();
    // Screen y runs down, so the angle below takes -dy. A pixel straight right of the centre has
    // angle 0 and comes out as 90 clockwise; the 720 keeps fmod's argument positive.
    const double dy = pixel.y() - circle.center().y();
    const double radius = circle.width() / 2.0;
    if (dx * dx + dy * dy > radius * radius)
        return {kHitPlot, -1, -1};
    // Clockwise degrees from twelve o'clock, as the slices run.
    const double clockwise = std::fmod(kPieStartDegrees - std::atan2(-dy, dx) * 180.0 / std::numbers::pi + 720.0, 360.0);
    std::vector<PieSlice> slices;
    pieSlices(slices);
    double end = 0.0;
    for (const PieSlice& slice : slices) {
        // The spans are negative, so subtracting them adds up the clockwise ends: values 1 and 3
        // end at 90 and 360, and an angle of 100 hits the second.
        end -= slice.spanDegrees;
        if (clockwise < end)
            return {kHitBar, 0, slice.point};
    }
    // Rounding can leave the last end just short of 360; an angle in that sliver belongs to the
    // last slice.
    return slices.empty() ? ChartHit{kHitPlot, -1, -1} : ChartHit{kHitBar, 0, slices.back().point};
}

}  // namespace chart
