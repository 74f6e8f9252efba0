#pragma once
// String ids and the help topic of the time charts (duty cycle vs time, devices vs time).

namespace timetext {

// Panel: the statistic row and its choices (minimum, maximum, average).
inline constexpr int kMinimum = 152;
inline constexpr int kMaximum = 153;
inline constexpr int kAverage = 154;
inline constexpr int kStatistic = 155;
inline constexpr int kGeneralCategory = 156;
inline constexpr int kFirstTraceCaption = 166;
inline constexpr int kChannel = 332;
inline constexpr int kRange = 437;
inline constexpr int kCategory = 534;
// The pseudo-category of every device.
inline constexpr int kAllCategories = 522;

// Window texts.
inline constexpr int kDutyCycleTitle = 209;
inline constexpr int kDevicesTitle = 525;
// The legend's statistic after the trace's name.
inline constexpr int kLegendMaximum = 254;
inline constexpr int kLegendAverage = 255;
inline constexpr int kLegendMinimum = 256;
inline constexpr int kTrace = 294;
inline constexpr int kChannelCaption = 535;
inline constexpr int kRangeCaption = 536;
inline constexpr int kDevicesHeading = 734;
inline constexpr int kDutyCycleHeading = 736;
inline constexpr int kTimeHeading = 739;
// Shown over the chart while every trace is off, in the chart's status text.
inline constexpr int kNoTraceOn = 577;

// Both charts open the duty cycle vs time chart's topic.
inline constexpr int kHelpTopic = 8;

// The statistic choices in the panel's order, and the legend text of a trace type.
inline constexpr int kStatisticChoices[] = {kAverage, kMaximum, kMinimum};
constexpr int LegendStatistic(int traceType)
{
    return traceType == 1 ? kLegendMaximum : traceType == 2 ? kLegendMinimum : kLegendAverage;
}
constexpr int PanelStatistic(int traceType)
{
    return traceType == 1 ? kMaximum : traceType == 2 ? kMinimum : kAverage;
}

}  // namespace timetext
