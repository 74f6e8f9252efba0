/*
 * Holds the rules of the FFT panels as free functions that keep no state and touch no widgets.
 * TraceTypes is the one list of options for each panel, and the functions for texts and for
 * turning an index into a type and back all follow its order. The rest decide a range spin's unit
 * and limits, whether a range edit is accepted, which range a new trace type brings, and how start
 * and stop limits shrink to whole bins.
 */
#include "plots/FftPanel.h"

#include "plots/FftStream.h"
#include "plots/FftTexts.h"

#include "format/ValueText.h"
#include "settings/CGraphSettings.h"
#include "settings/FftPlotSettings.h"

#include <algorithm>

namespace fftpanel {

namespace {

// The first trace decides for the whole spectrogram; without one it counts as a power display.
bool SpectrogramShowsDutyCycle(const CGraphSettings& settings)
{
    const CPlotTraceSettings* trace = settings.GetTrace(0);
    return trace != nullptr && trace->GetTraceType() == kSpectrogramDutyCycle;
}

}  // namespace

// The position in the list is the option's index, so reordering it also reorders the texts and
// changes what a chosen index means.
std::vector<std::int16_t> TraceTypes(PanelKind kind)
{
    switch (kind) {
    case PanelKind::RealTime:
        return {fft::kCurrent, fft::kAverage, fft::kMaximumHold};
    case PanelKind::DutyCycle:
        return {fft::kDutyCurrent, fft::kDutyMaximumHold, fft::kDutyMaximumOfFive};
    case PanelKind::Spectrogram:
        break;
    }
    return {0, 1, kSpectrogramDutyCycle};
}

QStringList TraceTypeEntries(PanelKind kind)
{
    QStringList entries;
    for (const std::int16_t type : TraceTypes(kind)) {
        switch (kind) {
        case PanelKind::RealTime: entries << fft::RealTimeTraceName(type); break;
        case PanelKind::DutyCycle: entries << fft::DutyCycleTraceName(type); break;
        case PanelKind::Spectrogram: entries << fft::SpectrogramTraceName(type); break;
        }
    }
    return entries;
}

std::int16_t TraceTypeAt(PanelKind kind, int index)
{
    const std::vector<std::int16_t> types = TraceTypes(kind);
    // Negative indexes, such as -1 for no selection, also end here. Each list has three entries,
    // so there is a last one to return.
    if (index < 0 || static_cast<std::size_t>(index) >= types.size())
        return types.back();
    return types[static_cast<std::size_t>(index)];
}

int IndexOfTraceType(PanelKind kind, std::int16_t traceType)
{
    const std::vector<std::int16_t> types = TraceTypes(kind);
    const auto found = std::find(types.begin(), types.end(), traceType);
    return found != types.end() ? static_cast<int>(found - types.begin()) : -1;
}

bool ResetEnabled(PanelKind kind, bool on, std::int16_t traceType)
{
    switch (kind) {
    case PanelKind::RealTime: return on && traceType == fft::kMaximumHold;
    case PanelKind::DutyCycle: return on && traceType == fft::kDutyMaximumHold;
    case PanelKind::Spectrogram: break;
    }
    return false;
}

RangeSpin RangeSpinOf(PanelKind kind, const CGraphSettings& settings, bool top)
{
    // Starts out in per cent and changes unit and limits for a spectrogram that shows power. The
    // top is kept in the reference level and the bottom in the vertical scale; the value is passed
    // on without being fitted to the limits.
    RangeSpin spin{unitkind::kLevel238, fft::kPercentRange.minimum, fft::kPercentRange.maximum,
                   top ? settings.GetRefLevel() : settings.GetVScale()};
    if (kind == PanelKind::Spectrogram && !SpectrogramShowsDutyCycle(settings)) {
        spin.unitKind = unitkind::kLevel;
        spin.minimum = fft::kDbmRange.minimum;
        spin.maximum = fft::kDbmRange.maximum;
    }
    return spin;
}

RangeEdit CheckRangeEdit(double top, double bottom, bool topEdited)
{
    // Compared as whole units: 10.9 over 10.2 is 10 against 10 and is refused. The message depends
    // on which of the two was edited.
    if (format::TruncateToInt64(top) <= format::TruncateToInt64(bottom))
        return {false, topEdited ? kTopNotAboveBottom : kBottomNotBelowTop};
    return {true, 0};
}

// Only a switch to or from duty cycle changes the unit. From 0 to 1 the range stays, from 2 to 1
// it becomes -105 to -35, and a new type of 2 gives 0 to 100.
std::optional<fft::WholeRange> RangeForTypeChange(std::int16_t oldType, std::int16_t newType)
{
    if (newType == kSpectrogramDutyCycle)
        return kDutyCycleRange;
    if (oldType == kSpectrogramDutyCycle)
        return kPowerRange;
    return std::nullopt;
}

StartStopLimits WholeBinLimits(const StartStopLimits& band, std::int64_t resolution)
{
    if (resolution <= 0 || band.maximum < band.minimum)
        return band;
    // Whole bins at or above the band's start and at or below its end (the band's edges are not
    // negative frequencies, so the divisions round toward them as wanted).
    const std::int64_t firstBin = band.minimum / resolution + (band.minimum % resolution > 0 ? 1 : 0);
    const std::int64_t lastBin = band.maximum / resolution;
    // A band from 110 to 190 with a resolution of 100 gives first bin 2 and last bin 1: no whole
    // bin fits, so the band is returned unchanged.
    if (band.minimum < 0 || firstBin > lastBin)
        return band;
    return {firstBin * resolution, lastBin * resolution};
}

}  // namespace fftpanel
