#pragma once
// The rows both time charts' panels share: the range choice, the statistic of a trace (fixed at
// the average unless the range is long), and the choice among the monitored bands and channels.

#include "bbc/BBCChannelizationID.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class BBCManager;
class CPropGridItem;
class CTimeChartSettings;

namespace timecharts {

// A drop-down row with the caption and id, flagged as the panels' child rows are.
CPropGridItem* NewChoiceRow(int captionId, unsigned id);

// The six range texts; the one of the settings' range is shown and becomes their caption (a
// range between the choices leaves the row's value as it was).
void FillRangeRow(CPropGridItem& row, CTimeChartSettings& settings);
// The chosen text's row of the range table into the settings; false for a text that is none.
bool ApplyRangeChoice(const CPropGridItem& row, CTimeChartSettings& settings);

// Long range: editable with the three statistics, showing the trace type's. Else fixed at the
// average, read-only; the trace type itself stays.
void FillStatisticRow(CPropGridItem& row, bool longRange, int traceType);
// Minimum 2, maximum 1, anything else the average 0.
std::int16_t StatisticOfText(const QString& text);

// The names of the monitored bands, then those of the monitored channels.
QStringList MonitoredChoices(const BBCManager& manager);
// The monitored channel of that name, else the monitored band.
std::optional<BBCChannelizationID> MonitoredIdByName(const BBCManager& manager, const QString& name);

}  // namespace timecharts
