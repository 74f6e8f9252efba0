/*
 * Carries the trigger, trace kind and reference level between the settings and the panel's rows,
 * in both directions. The row functions read the settings into texts and ranges; Apply takes an
 * edit, stores it and returns a Change that tells the caller which setting call to make, which
 * buttons to update and whether the common panel comes next. Choices travel as their displayed
 * text, so the entry lists and the functions that turn a text back into a value have to use the
 * same string ids.
 */
#include "plots/PvfPanel.h"

#include "bbc/BBCManager.h"
#include "format/ValueText.h"
#include "panels/PanelItemIds.h"
#include "plots/PvfStream.h"
#include "plots/PvfTexts.h"
#include "propgrid/PropGridCodes.h"
#include "settings/CPlotSettingsPvF.h"
#include "settings/PlotTrigger.h"
#include "window/SettingChange.h"

#include <algorithm>

namespace pvfpanel {

namespace {

constexpr double kLowestLevel = -130.0;
constexpr double kHighestLevel = 6.0;
constexpr unsigned kTraceRows = 3;

panelchange::Outcome Call(unsigned id, int value = 0)
{
    return {true, panelchange::SettingCall{id, value}};
}

QStringList TriggerTypeEntries()
{
    return {LoadResString(pvf::text::kFreeRun), LoadResString(pvf::text::kSingleShot),
            LoadResString(pvf::text::kContinuous)};
}

// A state outside the three gives no button at all, which tells the caller to leave the present
// one alone.
std::optional<RearmButton> ButtonOfState(std::uint32_t state)
{
    switch (state) {
    case PlotTrigger::kArmed:
        return RearmButton{false, pvf::text::kArmed};
    case PlotTrigger::kHeld:
        return RearmButton{true, pvf::text::kRearm};
    case PlotTrigger::kStopped:
        return RearmButton{false, pvf::text::kStopped};
    default:
        return std::nullopt;
    }
}

// A text that matches neither of the first two counts as max hold, so a new kind added to
// TraceKindEntries needs its own test here.
std::int16_t TraceKindOfText(const QString& text)
{
    if (text == LoadResString(pvf::text::kAverage))
        return pvf::kAverage;
    if (text == LoadResString(pvf::text::kLive))
        return pvf::kLive;
    return pvf::kMaximumHold;
}

Change ValueChanged(CPlotSettingsPvF& settings, const panelchange::ItemEvent& event)
{
    Change change;
    if (event.id == kTriggerType) {
        const std::uint32_t type = TriggerTypeOfText(event.text);
        settings.SetTriggerType(type);
        // The button goes off for a new type whatever trigger state is stored; this branch does
        // not change that state.
        change.disableRearm = true;
        change.levelReadOnly = type == PlotTrigger::kFreeRun;
        change.outcome = Call(pvf::kTriggerTypeChanged);
    } else if (event.id == kTriggerLevel) {
        // Narrowed before the comparison, because the stored level is a float: -50.1 as a double
        // differs from -50.1 as a float, and the same level would then look new on each edit.
        const auto level = static_cast<float>(event.number);
        // The same level again restarts nothing.
        if (level != settings.GetTriggerValue()) {
            settings.SetTriggerValue(level);
            change.outcome = Call(pvf::kTriggerLevelChanged);
        }
    } else if (event.id >= panelitem::kFirstTraceType && event.id < panelitem::kFirstTraceType + kTraceRows) {
        // The row's offset is the trace number: item 231 is trace 1.
        const int trace = static_cast<int>(event.id - panelitem::kFirstTraceType);
        CPlotTraceSettings* traceSettings = settings.GetTrace(trace);
        if (traceSettings == nullptr)
            return change;
        const std::int16_t kind = TraceKindOfText(event.text);
        traceSettings->SetTraceType(kind);
        // The button depends on the on/off state as well as the kind, so a trace that is off keeps
        // it disabled even when max hold is chosen.
        change.colourButton = std::make_pair(trace, ColourButtonEnabled(traceSettings->IsOn(), kind));
        // The trace alone restarts, so the new kind starts afresh.
        change.outcome = Call(settingchange::RestartTrace, trace);
    } else if (event.id == panelitem::kResolutionBandwidth && panelchange::ToSettingValue(event.number) <= 0) {
        // Without a session the row's range is 0 .. 0; a bandwidth of 0 would stall every request.
        change.outcome.handled = true;
    } else {
        // A positive resolution bandwidth also ends up here: only the refusal of 0 and below is
        // this panel's own.
        change.passToBase = true;
    }
    return change;
}

}  // namespace

std::uint32_t TriggerTypeOfText(const QString& text)
{
    if (text == LoadResString(pvf::text::kSingleShot))
        return PlotTrigger::kSingleShot;
    if (text == LoadResString(pvf::text::kContinuous))
        return PlotTrigger::kContinuous;
    return PlotTrigger::kFreeRun;
}

panelfill::NumericRow ReferenceLevel(CGraphSettings& settings, const BBCManager& manager)
{
    // A band the manager does not know is replaced by the fallback band, so there is a range to
    // clamp to in either case.
    const BBCBand* known = manager.GetBand(settings.GetBandId());
    const BBCBand& band = known != nullptr ? *known : manager.GetFallbackBand();
    const std::int64_t minimum = band.GetMinAmplitude();
    // std::clamp needs its upper bound to be no less than its lower one. Amplitudes of -100 and
    // -120 in the wrong order give the single level -100.
    const std::int64_t maximum = std::max<std::int64_t>(band.GetMaxAmplitude(), minimum);
    // Showing the row can change the setting: a stored level of 20 with a maximum of 6 is written
    // back as 6.
    settings.SetRefLevel(std::clamp(settings.GetRefLevel(), minimum, maximum));
    return {minimum, maximum, settings.GetRefLevel()};
}

TriggerRows Trigger(const CPlotSettingsPvF& settings)
{
    return Trigger(settings.GetTriggerType(), settings.GetTriggerState(), settings.GetTriggerValue());
}

TriggerRows Trigger(std::uint32_t type, std::uint32_t state, float level)
{
    TriggerRows rows;
    rows.type.entries = TriggerTypeEntries();
    if (const int id = pvf::TriggerTypeTextId(type); id != 0)
        rows.type.value = LoadResString(id);
    // Free run ignores the trigger state: a state left over from an earlier trigger must not
    // enable the re-arm button.
    if (type == PlotTrigger::kFreeRun) {
        rows.levelReadOnly = true;
        rows.button = RearmButton{false, pvf::text::kArmed};
    } else {
        rows.levelReadOnly = false;
        rows.button = ButtonOfState(state);
    }
    rows.levelMinimum = kLowestLevel;
    rows.levelMaximum = kHighestLevel;
    rows.level = level;
    return rows;
}

QStringList TraceKindEntries()
{
    return {LoadResString(pvf::text::kAverage), LoadResString(pvf::text::kLive),
            LoadResString(pvf::text::kMaximumHold)};
}

panelfill::ChoiceRow TraceKind(const CPlotSettingsPvF& settings, int trace)
{
    panelfill::ChoiceRow row{TraceKindEntries()};
    // A missing trace or an unknown kind leaves the row's value empty, with the list of entries
    // still filled.
    if (const CPlotTraceSettings* traceSettings = settings.GetTrace(trace)) {
        if (const int id = pvf::TraceKindTextId(traceSettings->GetTraceType()); id != 0)
            row.value = LoadResString(id);
    }
    return row;
}

bool ColourButtonEnabled(bool on, std::int16_t traceType)
{
    return on && traceType == pvf::kMaximumHold;
}

Change Apply(CPlotSettingsPvF& settings, const panelchange::ItemEvent& event)
{
    switch (event.code) {
    case propgrid::kValueChanged:
        return ValueChanged(settings, event);
    case propgrid::kFirstButton:
        if (event.id == kTrigger) {
            Change change;
            change.outcome = Call(pvf::kRearm);
            return change;
        }
        break;
    case propgrid::kEditorChanged:
        if (panelitem::IsTraceCategory(event.id)) {
            const int trace = static_cast<int>(event.id - panelitem::kFirstTrace);
            Change change;
            change.passToBase = true;
            // The on/off state is taken from the event, because the common panel handles the
            // switch only afterwards and IsOn() may still give the old state.
            if (const CPlotTraceSettings* traceSettings = settings.GetTrace(trace))
                change.colourButton = std::make_pair(trace, ColourButtonEnabled(event.state == 1, traceSettings->GetTraceType()));
            return change;
        }
        break;
    default:
        break;
    }
    // Other events, including buttons and editors of other rows, reach this point and go to the
    // common panel unhandled.
    Change change;
    change.passToBase = true;
    return change;
}

}  // namespace pvfpanel
