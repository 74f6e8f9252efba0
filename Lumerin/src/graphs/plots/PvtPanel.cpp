/*
 * Computes the ranges and values of the power-vs-time rows and translates their edits into setting
 * changes. An edit enters through Apply, which writes the setting and returns a Change telling the
 * panel what to refill or disable, which call to pass to the window, or that the common panel
 * should take over. The row functions for trigger delay and marker also correct the setting when
 * it has fallen outside its range, so filling a row can modify the settings.
 */
#include "plots/PvtPanel.h"

#include "bbc/BBCManager.h"
#include "panels/PanelItemIds.h"
#include "plots/PvfStream.h"
#include "propgrid/PropGridCodes.h"
#include "settings/CPlotSettingsPvT.h"
#include "settings/PlotTrigger.h"
#include "window/SettingChange.h"

#include <Kestor/Kestor.h>

namespace pvtpanel {

namespace {

// Radio samples of the shortest and the longest sweep; over the radio rate they give µs.
constexpr std::int64_t kMinSweepSamples = 7'864'320;
// At a rate of 30 the two constants bound the sweep time to 262144 .. 13107200 µs.
constexpr std::int64_t kMaxSweepSamples = 393'216'000;

std::int64_t SamplesOver(Kestor* session, std::int64_t samples)
{
    const std::int64_t rate = session != nullptr ? session->getRadioRate() : 0;
    // A session without a rate yet has no bounds rather than a division by zero.
    return rate > 0 ? samples / rate : 0;
}

panelchange::Outcome Call(unsigned id, int value = 0)
{
    return {true, panelchange::SettingCall{id, value}};
}

// An edit that equals the stored value leaves the Change at its defaults, so no stream is
// restarted for it.
Change ValueChanged(CPlotSettingsPvT& settings, const panelchange::ItemEvent& event)
{
    Change change;
    switch (event.id) {
    case kSweepTime: {
        const std::int64_t sweepTime = panelchange::ToSettingValue(event.number);
        // Marked as handled but without a call, so the edit ends here and the setting keeps its
        // old value.
        if (sweepTime <= 0) {
            // Without a session the row's range is 0 .. 0; a sweep time of 0 divides nothing.
            change.outcome.handled = true;
        } else if (sweepTime != settings.GetSweepTime()) {
            settings.SetSweepTime(sweepTime);
            // Both ranges follow from the sweep time, and refilling them also resets a delay or
            // marker that no longer fits.
            change.refill = {kTriggerDelay, panelitem::kMarker};
            change.outcome = Call(settingchange::RestartAll);
        }
        break;
    }
    case pvfpanel::kTriggerType: {
        // Unlike the numeric rows there is no comparison with the old type, so choosing the same
        // type again still reports a change.
        const std::uint32_t type = pvfpanel::TriggerTypeOfText(event.text);
        settings.SetTriggerType(type);
        change.disableRearm = true;
        // A free run has no use for a level or a delay, so both rows are locked until another type
        // is chosen.
        change.triggerReadOnly = type == PlotTrigger::kFreeRun;
        change.outcome = Call(pvf::kTriggerTypeChanged);
        break;
    }
    case pvfpanel::kTriggerLevel: {
        // Narrowed before the comparison, since a double such as 0.1 would differ from its float
        // counterpart and look like an edit.
        const auto level = static_cast<float>(event.number);
        if (level != settings.GetTriggerValue()) {
            settings.SetTriggerValue(level);
            change.outcome = Call(pvf::kTriggerLevelChanged);
        }
        break;
    }
    case kTriggerDelay: {
        const std::int64_t delay = panelchange::ToSettingValue(event.number);
        if (delay != settings.GetTriggerDelay()) {
            settings.SetTriggerDelay(delay);
            change.outcome = Call(settingchange::RestartAll);
        }
        break;
    }
    case panelitem::kResolutionBandwidth:
        // Only a positive bandwidth reaches the common panel; anything else is swallowed here.
        if (panelchange::ToSettingValue(event.number) <= 0)
            change.outcome.handled = true;
        else
            change.passToBase = true;
        break;
    default:
        change.passToBase = true;
        break;
    }
    return change;
}

}  // namespace

std::int64_t MinSweepTime(Kestor* session)
{
    return SamplesOver(session, kMinSweepSamples);
}

std::int64_t MaxSweepTime(Kestor* session)
{
    return SamplesOver(session, kMaxSweepSamples);
}

panelfill::NumericRow SweepTime(const CPlotSettingsPvT& settings, Kestor* session)
{
    return {MinSweepTime(session), MaxSweepTime(session), settings.GetSweepTime()};
}

panelfill::NumericRow ResolutionBandwidth(const CPlotSettingsPvT& settings, const BBCManager& manager)
{
    const BBCBand* known = manager.GetBand(settings.GetBandId());
    // Falls back when the manager does not know the band, so the upper limit always comes from an
    // existing band.
    const BBCBand& band = known != nullptr ? *known : manager.GetFallbackBand();
    return {kMinRbw, band.GetRadioSpan(), settings.GetRBW()};
}

panelfill::NumericRow TriggerDelay(CPlotSettingsPvT& settings)
{
    // Integer halves: a sweep time of 5001 allows -2500 .. 2500, and a delay of 2600 is reset to
    // 0.
    const std::int64_t half = settings.GetSweepTime() / 2;
    if (settings.GetTriggerDelay() < -half || settings.GetTriggerDelay() > half)
        settings.SetTriggerDelay(0);
    return {-half, half, settings.GetTriggerDelay()};
}

panelfill::NumericRow MarkerPosition(CPlotSettingsPvT& settings)
{
    const std::int64_t start = settings.GetWindowStart();
    const std::int64_t end = settings.GetWindowEnd();
    // Marker type 0 works on the marker value, every other type on the R value; only the one in
    // use is checked and reset.
    const bool main = settings.GetMarkerType() == 0;
    const std::int64_t position = main ? settings.GetMarkerValue() : settings.GetMarkerRValue();
    if (position < start || position > end) {
        if (main)
            settings.SetMarkerValue(0);
        else
            settings.SetMarkerRValue(0);
    }
    // Read again from the settings, because position may still hold the value that was just
    // replaced.
    return {start, end, main ? settings.GetMarkerValue() : settings.GetMarkerRValue()};
}

pvfpanel::TriggerRows Trigger(const CPlotSettingsPvT& settings)
{
    return pvfpanel::Trigger(settings.GetTriggerType(), settings.GetTriggerState(), settings.GetTriggerValue());
}

Change Apply(CPlotSettingsPvT& settings, const panelchange::ItemEvent& event)
{
    if (event.code == propgrid::kValueChanged)
        return ValueChanged(settings, event);
    Change change;
    // Of the button events only the re-arm button's is taken here; everything else goes to the
    // common panel.
    if (event.code == propgrid::kFirstButton && event.id == pvfpanel::kTrigger)
        change.outcome = Call(pvf::kRearm);
    else
        change.passToBase = true;
    return change;
}

}  // namespace pvtpanel
