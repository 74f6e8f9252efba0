/*
 * Maps whole levels onto 60 bars counted from the bottom. SetRange fixes the scale and restarts
 * level and peak at its minimum; SetLevel then feeds what IsLit and PeakBar read.
 */
#include "finder/LevelMeterModel.h"

#include <algorithm>

MeterRgb LevelMeterModel::ZoneColor(int bar)
{
    if (bar >= kHighZoneBar)
        return kMeterRed;
    if (bar < kMiddleZoneBar)
        return kMeterGreen;
    return kMeterYellow;
}

MeterRgb LevelMeterModel::SetLevel(int level)
{
    m_level = level;
    m_peak = std::max(m_peak, level);
    // Only the colour uses the clamped level. In -120 to 0, a level of -40 gives 80 * 60 / 120 =
    // bar 40, yellow.
    const int clamped = std::clamp(level, m_minimum, m_maximum);
    return ZoneColor((clamped - m_minimum) * kBarCount / (m_maximum - m_minimum));
}

void LevelMeterModel::SetRange(int a, int b)
{
    m_maximum = std::max(a, b);
    // Ends 0 and -30 give a minimum of -60, which keeps Step() at 1 or more for the divisions.
    m_minimum = std::min(std::min(a, b), m_maximum - kMinimumSpan);
    m_level = m_minimum;
    m_peak = m_minimum;
}

bool LevelMeterModel::IsLit(int bar) const
{
    return m_level >= bar * Step() + m_minimum;
}

int LevelMeterModel::PeakBar() const
{
    if (m_peak < m_minimum)
        return -1;
    // A peak at the maximum would give bar 60, one past the top, so it is held at 59.
    return std::min((m_peak - m_minimum) / Step(), kBarCount - 1);
}

std::vector<MeterScaleLabel> LevelMeterModel::ScaleLabels(const QString& unit) const
{
    const int spacing = (kScaleBottom - kScaleTop) / (kScaleLabelCount - 1);
    const int valueStep = (m_maximum - m_minimum) / (kScaleLabelCount - 1);
    std::vector<MeterScaleLabel> labels;
    for (int i = 0; i < kScaleLabelCount; ++i) {
        QString text = QString::number(m_maximum - i * valueStep);
        if (!unit.isEmpty())
            text += QLatin1Char(' ') + unit;
        labels.push_back({kScaleTop + i * spacing, text});
    }
    return labels;
}
