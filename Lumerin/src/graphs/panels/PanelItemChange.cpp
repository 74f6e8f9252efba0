/*
 * Turns one row's report into a write to the window's settings and the setting change the window
 * is to be told. Apply picks the handler by notification code; value and switch reports then go by
 * row id to a setter and a call, while a button gives a call alone and leaves the settings
 * untouched. Nothing is kept between reports, and the window is not called from here: the caller
 * reads the Outcome and passes its call on. Its two parts are separate, as a handled report can
 * carry no call and a marker tool carries one though it counts as not handled.
 */
#include "panels/PanelItemChange.h"

#include "bbc/BBCChannelGroup.h"
#include "bbc/BBCManager.h"
#include "panels/PanelFill.h"
#include "panels/PanelItemIds.h"
#include "propgrid/PropGridCodes.h"
#include "settings/CGraphSettings.h"
#include "window/SettingChange.h"

#include <algorithm>
#include <cmath>

namespace panelchange {

namespace {

using namespace panelitem;
using settingchange::Id;

constexpr int kOn = 1;
constexpr int kDeltaMarker = 1;

Outcome Call(unsigned id, int value = 0)
{
    return {true, SettingCall{id, value}};
}

// Needs an id that passed IsTraceCategory: 222 gives trace 2, but an id below 220 would wrap round
// in the unsigned subtraction.
int TraceIndexOf(unsigned id)
{
    return static_cast<int>(id - kFirstTrace);
}

// The first trace whose caption is the text; -1 when none is.
int TraceWithCaption(const CGraphSettings& settings, const QString& text)
{
    return static_cast<int>(panelfill::TraceCaptions(settings.GetTraceCapacity()).indexOf(text));
}

Outcome ValueChanged(CGraphSettings& settings, const ItemEvent& event, const Context& context)
{
    const std::int64_t value = ToSettingValue(event.number);
    switch (event.id) {
    case kReferenceLevel:
        settings.SetRefLevel(value);
        return Call(Id::Amplitude);
    case kScale:
        settings.SetVScale(value);
        return Call(Id::AmplitudeWithStatus);
    case kResolutionBandwidth:
        settings.SetRBW(value);
        return Call(Id::RestartAll);
    case kMarkerValue:
        if (settings.GetMarkerType() == 0)
            settings.SetMarkerValue(value);
        else
            settings.SetMarkerRValue(value);
        return Call(Id::MarkerValue);
    case kMarkerTrace:
        // A caption that matches no trace leaves the stored index as it was; the window is told
        // all the same.
        if (const int trace = TraceWithCaption(settings, event.text); trace >= 0)
            settings.SetMarkerTraceIndex(static_cast<std::uint32_t>(trace));
        return Call(Id::MarkerTrace);
    case kMarkerType:
        // The delta marker starts where the main marker is, so the value shown does not jump.
        settings.SetMarkerRValue(settings.GetMarkerValue());
        // The state is the list index here: 1 stores type 1, any other value stores type 0.
        settings.SetMarkerType(event.state == kDeltaMarker ? 1 : 0);
        return Call(Id::MarkerType);
    case kChannelGroup:
        // Equal names: the last group wins.
        for (const BBCChannelGroup* group : context.manager.GetMonitoredChannelGroups()) {
            if (group->GetName() == event.text)
                settings.SetChannelIdentifier(group->GetId());
        }
        return Call(Id::ChannelIdentifier);
    case kChannelPowerTrace:
        // -1, no trace, is what text 372 selects.
        settings.SetChannelPowerTraceIndex(static_cast<std::uint32_t>(TraceWithCaption(settings, event.text)));
        // The trace is stored either way, but the window is told only while the identifier
        // category shows on.
        if (context.identifierShownOn)
            return Call(Id::ChannelIdentifier);
        return {true};
    // The frequency rows 203 to 205 end here too, neither handled nor with a call.
    default:
        return {};
    }
}

Outcome EditorChanged(CGraphSettings& settings, const ItemEvent& event, const Context& context)
{
    const bool on = event.state == kOn;
    const bool chosen = event.state != 0;
    if (IsTraceCategory(event.id)) {
        const int trace = TraceIndexOf(event.id);
        // A trace without settings is passed over, yet the call below still goes out with its
        // index.
        if (CPlotTraceSettings* traceSettings = settings.GetTrace(trace))
            traceSettings->SetOn(on);
        if (!chosen)
            return Call(Id::StopTrace, trace);
        return Call(context.timeChart ? Id::RestartAll : Id::StartTrace, trace);
    }
    switch (event.id) {
    case kResolution:
        settings.SetAutoCouple(on);
        return Call(Id::RestartAll);
    case kChannelIdentifier:
        settings.SetChannelIdentifierOn(on);
        return Call(chosen ? Id::ChannelIdentifierOn : Id::ChannelIdentifierOff);
    case kMarker:
        settings.SetMarkerOn(on);
        return Call(chosen ? Id::MarkerOn : Id::MarkerOff);
    case kHover:
        settings.SetHoverToolTipOn(on);
        return Call(chosen ? Id::HoverTipOn : Id::HoverTipOff);
    default:
        return {};
    }
}

Outcome ButtonClicked(const ItemEvent& event)
{
    if (IsTraceCategory(event.id))
        return Call(Id::DropTraceData, TraceIndexOf(event.id));
    if (event.id == kAmplitude)
        return Call(Id::AutoScale);
    return {};
}

}  // namespace

std::int64_t ToSettingValue(double value)
{
    constexpr double kLimit = 9.2e18;  // within the 64-bit range, beyond any frequency
    // Has to come before the clamp: every comparison with NaN is false, so clamp would hand it
    // through, and casting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // The cast drops the fraction, so 2.9 gives 2 and -2.9 gives -2; 1e19 is first held at 9.2e18,
    // since casting a double beyond the 64-bit range is undefined.
    return static_cast<std::int64_t>(std::clamp(value, -kLimit, kLimit));
}

bool ModifiesView(int code, unsigned id)
{
    constexpr int kFirstValueCode = 1;
    constexpr int kLastValueCode = 5;
    if (code >= kFirstValueCode && code <= kLastValueCode)
        return true;
    // The first button counts for the amplitude row 208 alone; the same code from trace row 220
    // only drops data and gives false.
    return code == propgrid::kEditorChanged || (code == propgrid::kFirstButton && id == panelitem::kAmplitude);
}

Outcome Apply(CGraphSettings& settings, const ItemEvent& event, const Context& context)
{
    switch (event.code) {
    case propgrid::kValueChanged:
        return ValueChanged(settings, event, context);
    case propgrid::kEditorChanged:
        return EditorChanged(settings, event, context);
    case propgrid::kFirstButton:
        return ButtonClicked(event);
    default:
        // A marker tool reaches the window as its own id, and counts as not handled.
        if (event.code >= propgrid::kFirstTool && event.code < propgrid::kFirstTool + propgrid::kToolCount)
            return {false, SettingCall{static_cast<unsigned>(event.code), 0}};
        return {};
    }
}

}  // namespace panelchange
