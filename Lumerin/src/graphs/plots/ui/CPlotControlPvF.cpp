/*
 * Connects the panel rows of the power-vs-frequency window to the rules in pvfpanel. For display,
 * FillGrid asks pvfpanel for the contents of the reference level, trigger and trace-kind rows and
 * leaves other ids to CGraphControl. For edits, ApplyItemChange passes the event to
 * pvfpanel::Apply, which works on the settings and returns a Change; this class then carries out
 * its parts on the rows, the window and the base. Build must come before filling, as it creates
 * the trigger rows and gives them their ids.
 */
#include "plots/ui/CPlotControlPvF.h"

#include "plots/PvfPanel.h"
#include "plots/PvfTexts.h"
#include "plots/ui/TriggerRowsView.h"

#include "bbc/BBCManager.h"
#include "format/ValueText.h"
#include "panels/GraphPanelTarget.h"
#include "panels/PanelItemIds.h"
#include "settings/CPlotSettingsPvF.h"
#include "ui/propgrid/CPropGridItemButton.h"
#include "ui/propgrid/CPropGridItemEditSpin.h"
#include "ui/propgrid/CPropGridItemOnOffClr.h"
#include "ui/propgrid/PropGrid.h"
#include "window/SettingChange.h"

namespace {

using namespace panelitem;

// The level row starts with this range and value until its first filling.
constexpr double kInitialLevelMaximum = 100;
constexpr double kInitialLevel = 50;
constexpr double kLevelStep = 1;

}  // namespace

CPlotControlPvF::CPlotControlPvF(GraphPanelTarget& window, CPlotSettingsPvF& settings, QWidget* parent)
    : CGraphControl(window, settings, parent), m_pvf(settings)
{
}

CPlotControlPvF::~CPlotControlPvF() = default;

void CPlotControlPvF::Build()
{
    BuildFrequencyCategory(true);
    BuildAmplitudeCategory(true);
    BuildResolutionCategory();
    // The category row carries the re-arm button itself, which ApplyItemChange later disables
    // through m_trigger.
    m_trigger = new CPropGridItemButton(pvfpanel::kTriggerCaption, pvf::text::kRearm, true);
    m_trigger->SetID(pvfpanel::kTrigger);
    Grid().AddCategory(m_trigger);
    m_triggerType = new CPropGridItem(pvfpanel::kTriggerTypeCaption);
    m_triggerType->SetDropDown(true);
    m_triggerType->SetID(pvfpanel::kTriggerType);
    m_trigger->AddChildItem(m_triggerType);
    m_triggerLevel = new CPropGridItemEditSpin(pvfpanel::kTriggerLevelCaption, unitkind::kLevel, 0,
                                               kInitialLevelMaximum, kInitialLevel, kLevelStep);
    m_triggerLevel->SetID(pvfpanel::kTriggerLevel);
    m_trigger->AddChildItem(m_triggerLevel);
    m_trigger->setExpanded(true);
    BuildTraceCategories(true, true);
    BuildMarkerCategory(true, unitkind::kFrequencyHz);
    BuildChannelIdentifierCategory();
}

bool CPlotControlPvF::RefreshAllItems(bool notifyWindow)
{
    // The traces need a loop of their own because their number comes from the settings. Nothing
    // repaints here, and the window is told once, after the last row is filled.
    for (const unsigned id : {kBandOrChannel, kFrequency, kAmplitude, kResolution, pvfpanel::kTrigger})
        FillGrid(id, false);
    for (int t = 0; t < Settings().GetTraceCapacity(); ++t)
        FillGrid(kFirstTrace + static_cast<unsigned>(t), false);
    for (const unsigned id : {kMarker, kChannelIdentifier, kChannelPowerTrace})
        FillGrid(id, false);
    if (notifyWindow)
        Window().ApplySettingChange(settingchange::RestartAll, 0);
    return false;
}

bool CPlotControlPvF::FillGrid(unsigned id, bool repaint)
{
    // A non-null m_trigger shows that Build has got as far as the trigger category, so rows can be
    // filled before the panel counts as initialised.
    if (!IsInitialised() && m_trigger == nullptr)
        return false;
    // Caught before the base sees it, so that the limits are those pvfpanel derives with the band
    // manager. The id counts as handled even when the row doesn't exist.
    if (id == kReferenceLevel) {
        if (auto* row = dynamic_cast<CPropGridItemEditSpin*>(RowById(kReferenceLevel))) {
            const panelfill::NumericRow level = pvfpanel::ReferenceLevel(Settings(), *BBCManager::GetInstance());
            row->SetIntRange(level.minimum, level.maximum, level.value);
        }
        return true;
    }
    // The three trigger rows are filled together, so any one of their ids refreshes them all.
    if (id == pvfpanel::kTrigger || id == pvfpanel::kTriggerType || id == pvfpanel::kTriggerLevel) {
        FillTrigger(repaint);
        return true;
    }
    if (id >= kFirstTraceType && id < kFirstTraceType + kTraceIdCount) {
        FillTraceKind(static_cast<int>(id - kFirstTraceType));
        return true;
    }
    const bool filled = CGraphControl::FillGrid(id, repaint);
    // The trace's kind row and colour button have to follow the category, so they are filled after
    // the base has dealt with it.
    if (IsTraceCategory(id))
        FillTraceKind(static_cast<int>(id - kFirstTrace));
    return filled;
}

void CPlotControlPvF::FillTrigger(bool)
{
    if (m_triggerType == nullptr || m_triggerLevel == nullptr)
        return;
    ShowTriggerRows(pvfpanel::Trigger(m_pvf), *m_trigger, *m_triggerType, *m_triggerLevel);
}

// The row and the button are looked up separately, so one is still refreshed when the other is
// missing. The button's state depends on both the on state and the trace type.
void CPlotControlPvF::FillTraceKind(int trace)
{
    if (CPropGridItem* row = RowById(kFirstTraceType + static_cast<unsigned>(trace))) {
        const panelfill::ChoiceRow kind = pvfpanel::TraceKind(m_pvf, trace);
        row->SetConstraints(kind.entries);
        row->SetValue(kind.value);
    }
    const CPlotTraceSettings* settings = m_pvf.GetTrace(trace);
    auto* onOff = dynamic_cast<CPropGridItemOnOffClr*>(RowById(kFirstTrace + static_cast<unsigned>(trace)));
    if (settings != nullptr && onOff != nullptr)
        onOff->EnableColor(pvfpanel::ColourButtonEnabled(settings->IsOn(), settings->GetTraceType()));
}

bool CPlotControlPvF::ApplyItemChange(int code, CPropGridItem* item)
{
    MarkViewModified(code, item);
    // Must stay ahead of the call to Apply, which needs a real item to build its event from.
    if (item == nullptr)
        return CGraphControl::ApplyItemChange(code, item);
    const pvfpanel::Change change = pvfpanel::Apply(m_pvf, ItemEventOf(code, *item));
    if (change.disableRearm && m_trigger != nullptr)
        m_trigger->EnableButtons(false);
    // An empty optional means the edit has no bearing on the row, which then keeps its state; a
    // value of false makes the level editable again.
    if (change.levelReadOnly && m_triggerLevel != nullptr)
        m_triggerLevel->SetReadOnly(*change.levelReadOnly);
    // The pair holds the trace number and whether its button is enabled: {2, true} enables the
    // button of the row kFirstTrace + 2.
    if (change.colourButton) {
        if (auto* onOff = dynamic_cast<CPropGridItemOnOffClr*>(RowById(kFirstTrace + static_cast<unsigned>(change.colourButton->first))))
            onOff->EnableColor(change.colourButton->second);
    }
    // The window is told after the rows have been brought up to date and before the base gets the
    // event. An edit may do both, and then the base's result is the one returned.
    if (change.outcome.call)
        Window().ApplySettingChange(change.outcome.call->id, change.outcome.call->value);
    if (change.passToBase)
        return CGraphControl::ApplyItemChange(code, item);
    return change.outcome.handled;
}
