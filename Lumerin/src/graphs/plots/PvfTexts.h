#pragma once
// The power-vs-frequency window's texts: its title, a trace's name (trigger type and trace
// kind), the trigger line's label and its share of the text export (the trigger row of the
// information block, and one point table per trace with data at the bin centres).

#include "chartwnd/ChartRefresh.h"

#include <QString>

#include <cstdint>

class CPlotSettingsPvF;
class CGraphSettings;

namespace pvf {

namespace text {
inline constexpr int kTitle = 277;
inline constexpr int kTriggerLabel = 331;
inline constexpr int kTriggerLevelRow = 751;
inline constexpr int kTrace = 294;
// By trigger type 0, 1, 2.
inline constexpr int kFreeRun = 290;
inline constexpr int kSingleShot = 292;
inline constexpr int kContinuous = 291;
// By trace kind 0, 1, 2.
inline constexpr int kAverage = 275;
inline constexpr int kLive = 274;
inline constexpr int kMaximumHold = 335;
// The re-arm button's texts: armed, held, stopped.
inline constexpr int kArmed = 309;
inline constexpr int kRearm = 293;
inline constexpr int kStopped = 171;
}  // namespace text

// The text id of a trigger type and of a trace kind; 0 outside their ranges.
int TriggerTypeTextId(std::uint32_t triggerType);
int TraceKindTextId(std::int16_t traceType);

// "<trigger type>, <trace kind>"; a value outside its range gives an empty part.
QString TraceName(const CPlotSettingsPvF& settings, int trace);

// String 331 with the level as a dBm value.
QString TriggerLabel(float level);

// The trigger row of the information block, "<751>,<level>" and a blank line; empty for a
// free run.
QString ExportInfoText(const CPlotSettingsPvF& settings);
// The same for a trigger type and level (the power-vs-time plot's).
QString ExportInfoText(std::uint32_t triggerType, float level);

// For each trace slot with points: "<294> <n>", the axis titles, then one row a point at its
// bin centre in MHz ((i + 0.5) x span / n + start) with the level, and a blank line. Rows stop
// at the settings' largest trace point count; points without a value are left out.
QString ExportDataText(const CGraphSettings& settings, const chartwnd::TraceSources& sources,
                       const QString& xTitle, const QString& yTitle);

}  // namespace pvf
