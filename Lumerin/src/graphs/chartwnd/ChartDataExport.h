#pragma once
// The data rows of a chart-drawn window's text export: the channel-power block (when the window
// shows channel powers), then the point table of the traces with data. Numbers in the C locale;
// a text holding a comma, quote or line end is quoted.

#include "chartwnd/ChannelIdentifiers.h"
#include "chartwnd/ChartRefresh.h"

#include <QString>

class CGraphSettings;

namespace chartwnd {

namespace exportstring {
inline constexpr int kChannelPowerTitle = 813;
inline constexpr int kTrace = 294;
}  // namespace exportstring

// The point table has one row per point index below the settings' largest trace point count:
// the frequency (start + i x RBW) in MHz with two decimals, then each exported trace's level
// with one decimal as delivered (not clamped). A trace that has no point i leaves an empty
// field while a later trace of the row still has one, so every level stays under its heading;
// the fields of traces ending before the row are left out. Nothing without data.
QString ChartDataText(const ChannelPowers& powers, const CGraphSettings& settings, const TraceSources& sources,
                      const QString& xHeading, const QString& yHeading);

}  // namespace chartwnd
