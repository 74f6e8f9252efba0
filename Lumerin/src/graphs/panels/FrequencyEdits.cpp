#include "panels/FrequencyEdits.h"

#include "bbc/BBCExtendedChannelWrpr.h"
#include "bbc/BBCManager.h"
#include "panels/BandFollowing.h"
#include "panels/FrequencyModes.h"
#include "settings/CGraphSettings.h"
#include "settings/SaturatingMath.h"
#include "support/Trace.h"

#include <algorithm>

namespace frequencyedit {

namespace {

// A whole number of steps at or below the value (toward zero, as the stored values divide).
std::int64_t DownToStep(std::int64_t value, std::int64_t step)
{
    return value / step * step;
}

std::int64_t UsableStep(std::int64_t step)
{
    return step > 0 ? step : 1;
}

std::int64_t TwiceOrNothing(std::int64_t half)
{
    return half > 0 ? saturating::Add(half, half) : 0;
}

Outcome StartChanged(CGraphSettings& settings, const EditedRow& row)
{
    // The start as it is (text that was no number, a step at the range's end): the stop keeps
    // its place too, not rounded to the start's step.
    if (row.value == settings.GetStartFreq())
        return {};
    const std::int64_t step = UsableStep(row.step);
    std::int64_t start = row.value;
    std::int64_t stop = DownToStep(settings.GetStopFreq(), step);
    const std::int64_t roundedStart = DownToStep(start, step);
    Outcome outcome{true};
    if (roundedStart >= stop) {
        stop = saturating::Add(roundedStart, step);
        if (row.maximum < stop) {
            stop = saturating::Sub(stop, step);
            start = saturating::Sub(start, step);
            outcome.editedRow = start;
        }
    }
    outcome.otherRow = stop;
    settings.SetStartStop(start, stop);
    return outcome;
}

// The narrowest span a centre change leaves: the span row's own step (twice the resolution
// bandwidth), never wider than the band. A centre typed at or past a band edge is held to the
// edge by its row, which would otherwise narrow the span to nothing and blank the plot.
std::int64_t NarrowestSpan(const CGraphSettings& settings, const BBCRFRange& band)
{
    const std::int64_t twoBins = std::max<std::int64_t>(TwiceOrNothing(settings.GetRBW()), 2);
    return std::min(twoBins, std::max<std::int64_t>(band.GetWidth(), 0));
}

Outcome CentreChanged(CGraphSettings& settings, const EditedRow& row, const BBCRFRange& band, bool hasSpanRow)
{
    std::int64_t centre = row.value;
    std::int64_t span = settings.GetFreqSpan();
    Outcome outcome{true};
    if (hasSpanRow) {
        // A centre at or past the band's edge was typed outside the band and held there by its
        // row: the view keeps its span, the centre moving in, wherever the band holds that span.
        const std::int64_t lowest = saturating::Add(band.GetStartFreq(), span / 2);
        const std::int64_t highest = saturating::Sub(band.GetEndFreq(), span / 2);
        const bool atEdge = centre <= band.GetStartFreq() || centre >= band.GetEndFreq();
        if (atEdge && span > 0 && lowest <= highest) {
            if (const std::int64_t held = std::clamp(centre, lowest, highest); held != centre)
                outcome.editedRow = centre = held;
        } else if (saturating::Sub(centre, span / 2) < band.GetStartFreq())
            span = TwiceOrNothing(saturating::Sub(centre, band.GetStartFreq()));
        else if (saturating::Add(centre, span / 2) > band.GetEndFreq())
            span = TwiceOrNothing(saturating::Sub(band.GetEndFreq(), centre));
        // Too narrow (also a span left at nothing before): the narrowest span, with the centre
        // moved in from the edge just far enough to hold it.
        if (const std::int64_t narrowest = NarrowestSpan(settings, band); span < narrowest) {
            span = narrowest;
            const std::int64_t lowest = saturating::Add(band.GetStartFreq(), span / 2);
            const std::int64_t highest = saturating::Sub(band.GetEndFreq(), span / 2);
            const std::int64_t held = std::clamp(centre, lowest, std::max(lowest, highest));
            if (held != centre)
                outcome.editedRow = centre = held;
        }
        if (span != settings.GetFreqSpan())
            outcome.otherRow = span;
    }
    settings.SetCenterFreq(centre);
    settings.SetFreqSpan(span);
    return outcome;
}

Outcome ChannelSpanChanged(CGraphSettings& settings, const EditedRow& row)
{
    const std::int64_t centre = settings.GetCenterFreq();
    std::int64_t span = row.value;
    const std::int64_t low = saturating::Sub(centre, span / 2);
    const std::int64_t high = saturating::Add(centre, span / 2);
    const std::int64_t allowedLow = saturating::Sub(centre, row.maximum / 2);
    const std::int64_t allowedHigh = saturating::Add(centre, row.maximum / 2);
    if (low < allowedLow) {
        const std::int64_t over = saturating::Sub(low, allowedLow);
        span = saturating::Add(span, saturating::Add(over, over));
    } else if (high > allowedHigh) {
        const std::int64_t over = saturating::Sub(high, allowedHigh);
        span = saturating::Sub(span, saturating::Add(over, over));
    }
    if (span == settings.GetFreqSpan())
        return {};
    Outcome outcome{true};
    if (span != row.value)
        outcome.editedRow = span;
    settings.SetFreqSpan(span);
    return outcome;
}

Outcome StopChanged(CGraphSettings& settings, const EditedRow& row)
{
    // The stop as it is: the start keeps its place too.
    if (row.value == settings.GetStopFreq())
        return {};
    const std::int64_t step = UsableStep(row.step);
    std::int64_t stop = row.value;
    std::int64_t start = DownToStep(settings.GetStartFreq(), step);
    const std::int64_t roundedStop = DownToStep(stop, step);
    Outcome outcome{true};
    if (start >= roundedStop) {
        start = saturating::Sub(roundedStop, step);
        if (start < row.minimum) {
            start = saturating::Add(start, step);
            stop = saturating::Add(stop, step);
            outcome.editedRow = stop;
        }
    }
    outcome.otherRow = start;
    settings.SetStartStop(start, stop);
    return outcome;
}

Outcome SpanChanged(CGraphSettings& settings, const EditedRow& row, const BBCRFRange& band)
{
    const std::int64_t span = row.value;
    std::int64_t centre = settings.GetCenterFreq();
    Outcome outcome{true};
    if (saturating::Sub(centre, span / 2) < band.GetStartFreq())
        centre = saturating::Add(band.GetStartFreq(), span / 2);
    else if (saturating::Add(centre, span / 2) > band.GetEndFreq())
        centre = saturating::Sub(band.GetEndFreq(), span / 2);
    if (centre != settings.GetCenterFreq())
        outcome.otherRow = centre;
    settings.SetCenterFreq(centre);
    settings.SetFreqSpan(span);
    return outcome;
}

}  // namespace

Outcome StartOrCentreChanged(CGraphSettings& settings, const EditedRow& row, const BBCRFRange& handleRange,
                             bool hasSpanRow)
{
    switch (settings.GetFreqMode()) {
    case frequencymode::kStartAndStop:
        return StartChanged(settings, row);
    case frequencymode::kChannel:
        // The centre row is read-only: the channel fixes the centre.
        return {true};
    default:
        return CentreChanged(settings, row, handleRange, hasSpanRow);
    }
}

Outcome StopOrSpanChanged(CGraphSettings& settings, const EditedRow& row, const BBCRFRange& handleRange)
{
    switch (settings.GetFreqMode()) {
    case frequencymode::kStartAndStop:
        return StopChanged(settings, row);
    case frequencymode::kChannel:
        return ChannelSpanChanged(settings, row);
    default:
        return SpanChanged(settings, row, handleRange);
    }
}

bool BandOrChannelChosen(CGraphSettings& settings, BBCExtendedChannelWrpr& handle, const BBCManager& manager,
                         const QString& name)
{
    const BBCExtendedChannelWrpr previous = handle;
    if (!handle.SetByName(name)) {
        handle = previous;
        BTraceLog(true, kTraceGraphs)
            .Trace("Graph control panel: no monitored band or channel is named %s, frequency kept\n",
                   qUtf8Printable(name));
        return false;
    }
    const BBCRFRange range = handle.GetRFRange();
    const BBCBand* band = handle.IsBand() ? manager.GetMonitoredBandByName(name) : nullptr;
    std::int64_t centre = range.GetCenterFreq();
    std::int64_t span = range.GetWidth();
    if (band != nullptr)
        band->GetDisplayCenterAndSpan(centre, span);
    settings.SetCenterFreq(centre);
    settings.SetFreqSpan(span);

    if (settings.GetFreqMode() == frequencymode::kChannel) {
        const BBCBand& subject = MonitoredBandAt(manager, range.GetCenterFreq());
        settings.SetBandId(subject.GetId());
        FollowBand(settings, subject);
    } else {
        settings.SetBandId(handle.GetId());
        FollowBand(settings, handle);
    }
    return true;
}

}  // namespace frequencyedit
