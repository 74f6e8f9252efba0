/*
 * Turns a bar's position into a number of lit segments and a colour for each by arithmetic alone.
 * The setters store range, position, count and thresholds, and the queries compute from them on
 * each call, so there is no cached result to refresh. The constructor needs ResetColors because
 * the threshold map starts out empty.
 */
#include "classifier/SegmentBarModel.h"

#include <algorithm>
#include <cmath>

SegmentBarModel::SegmentBarModel()
{
    ResetColors();
}

void SegmentBarModel::SetSegmentCount(int count)
{
    m_segmentCount = std::max(count, 1);
}

void SegmentBarModel::SetColor(int threshold, BarRgb color)
{
    m_thresholds[threshold] = color;
}

void SegmentBarModel::ResetColors()
{
    m_thresholds = {{0, kDefaultColor}};
    m_segmentCount = 1;
}

void SegmentBarModel::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    // Narrowing the range can leave the stored position outside it, so it is clamped again;
    // widening the range later does not bring the old position back.
    SetPos(m_position);
}

void SegmentBarModel::SetPos(int position)
{
    m_position = std::clamp(position, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
}

int SegmentBarModel::LitCount() const
{
    const double span = static_cast<double>(m_upper) - m_lower;
    const double per = span / m_segmentCount;
    // An empty or reversed range lights nothing, and the division by zero below is avoided.
    if (per <= 0.0)
        return 0;
    // Positions count from the lower bound, as the control holds them.
    const double lit = std::floor((static_cast<double>(m_position) - m_lower + per / 2.0) / per);
    return static_cast<int>(std::clamp(lit, 0.0, static_cast<double>(m_segmentCount)));
}

std::optional<BarRgb> SegmentBarModel::LitColor(int segment) const
{
    const double span = static_cast<double>(m_upper) - m_lower;
    const double per = span / m_segmentCount;
    // For -120 to -20 in 20 segments, segment 6 gives 30 - 120 + 5 = -85 and reaches a threshold
    // of -88; segment 5 gives -90 and does not.
    const double upperValue = std::trunc(span * segment / m_segmentCount) + m_lower + per;
    std::optional<BarRgb> color;
    for (const auto& [threshold, rgb] : m_thresholds) {
        // The map iterates in ascending order, so the last match is the highest threshold reached.
        if (threshold <= upperValue)
            color = rgb;
    }
    return color;
}

QRect SegmentBarModel::SegmentBox(const QRect& client, int segment) const
{
    const int width = client.width() / m_segmentCount;
    const int left = client.left() + 1 + segment * width;
    return QRect(QPoint(left, client.top()), QPoint(left + width - 1, client.bottom())).adjusted(1, 2, -1, -2);
}
