/*
 * Connects the panel rows of the power-vs-time window to the rules in pvtpanel, and borrows the
 * reference level and trigger ids from pvfpanel. Build creates the rows with placeholder ranges
 * and keeps pointers to them; FillGrid then replaces the placeholders with values worked out from
 * the settings, the session or the band manager. Edits go through pvtpanel::Apply, whose answer
 * says which rows to lock or refill, what to tell the window and whether the base should see the
 * event as well.
 */
#include "plots/ui/CPlotControlPvT.h"

#include "plots/PvfPanel.h"
#include "plots/PvfTexts.h"
#include "plots/PvtPanel.h"
#include "plots/ui/TriggerRowsView.h"

#include "bbc/BBCManager.h"
#include "format/ValueText.h"
#include "panels/GraphPanelTarget.h"
#include "panels/PanelItemIds.h"
#include "session/BKestorPtr.h"
#include "settings/CPlotSettingsPvT.h"
#include "ui/propgrid/CPropGridItemButton.h"
#include "ui/propgrid/CPropGridItemEditSpin.h"
#include "ui/propgrid/PropGrid.h"
#include "window/SettingChange.h"

namespace {

using namespace panelitem;

// The resolution-bandwidth category's caption and its row's.
constexpr int kResolutionCaption = 200;
constexpr int kResolutionBandwidthCaption = 201;

// Numeric rows start with this range and value until their first filling.
constexpr double kInitialMaximum = 100;
constexpr double kInitialValue = 50;
constexpr double kStep = 1;

// The row isn't part of the grid yet; the caller has to add it to a category. Its id is what
// FillGrid and edits know it by.
CPropGridItemEditSpin* NewNumericRow(int captionId, int unitKind, unsigned id)
{
    auto* row = new CPropGridItemEditSpin(captionId, unitKind, 0, kInitialMaximum, kInitialValue, kStep);
    row->SetID(id);
    return row;
}

// A null row is ignored, so callers can pass the result of a failed cast or lookup directly.
void Show(CPropGridItemEditSpin* row, const panelfill::NumericRow& number)
{
    if (row != nullptr)
        row->SetIntRange(number.minimum, number.maximum, number.value);
}

}  // namespace

CPlotControlPvT::CPlotControlPvT(GraphPanelTarget& window, CPlotSettingsPvT& settings, QWidget* parent)
    : CGraphControl(window, settings, parent), m_pvt(settings)
{
}

CPlotControlPvT::~CPlotControlPvT() = default;

// Worked out from the session at each call and not kept, so the limits can differ between calls;
// the smallest RBW, by contrast, is a constant.
std::int64_t CPlotControlPvT::GetMinSweepTime()
{
    return pvtpanel::MinSweepTime(BKestorPtr().Get());
}

std::int64_t CPlotControlPvT::GetMaxSweepTime()
{
    return pvtpanel::MaxSweepTime(BKestorPtr().Get());
}

std::int64_t CPlotControlPvT::GetMinRBW()
{
    return pvtpanel::kMinRbw;
}

void CPlotControlPvT::Build()
{
    BuildFrequencyCategory(false);
    // The category and its row share a caption, but only the row is given the id, so kSweepTime
    // always means the value.
    m_sweep = new CPropGridItem(pvtpanel::kSweepTimeCaption);
    Grid().AddCategory(m_sweep);
    m_sweepTime = NewNumericRow(pvtpanel::kSweepTimeCaption, unitkind::kDurationUs, pvtpanel::kSweepTime);
    m_sweep->AddChildItem(m_sweepTime);
    m_sweep->setExpanded(true);
    BuildAmplitudeCategory(true);
    BuildResolutionCategory();
    m_trigger = new CPropGridItemButton(pvfpanel::kTriggerCaption, pvf::text::kRearm, true);
    m_trigger->SetID(pvfpanel::kTrigger);
    Grid().AddCategory(m_trigger);
    m_triggerType = new CPropGridItem(pvfpanel::kTriggerTypeCaption);
    m_triggerType->SetDropDown(true);
    m_triggerType->SetID(pvfpanel::kTriggerType);
    m_trigger->AddChildItem(m_triggerType);
    m_triggerLevel = NewNumericRow(pvfpanel::kTriggerLevelCaption, unitkind::kLevel, pvfpanel::kTriggerLevel);
    m_trigger->AddChildItem(m_triggerLevel);
    m_triggerDelay = NewNumericRow(pvtpanel::kTriggerDelayCaption, unitkind::kDurationUs, pvtpanel::kTriggerDelay);
    m_trigger->AddChildItem(m_triggerDelay);
    m_trigger->setExpanded(true);
    BuildTraceCategories(false, false);
    BuildMarkerCategory(false, unitkind::kDurationUs);
}

void CPlotControlPvT::BuildResolutionCategory()
{
    // A plain caption: the resolution bandwidth of a time sweep is never coupled.
    auto* category = new CPropGridItem(kResolutionCaption);
    Grid().AddCategory(category);
    // Kept in a member because FillGrid fills this row directly instead of leaving it to the base.
    m_resolutionBandwidth = NewNumericRow(kResolutionBandwidthCaption, unitkind::kFrequencyHz, kResolutionBandwidth);
    category->AddChildItem(m_resolutionBandwidth);
    category->setExpanded(true);
}

bool CPlotControlPvT::RefreshAllItems(bool notifyWindow)
{
    // The resolution is refreshed by its row's id, since the category built here has none. Only
    // the first trace is filled, with no loop over the capacity.
    for (const unsigned id : {kBandOrChannel, kFrequency, pvtpanel::kSweepTime, kAmplitude, kResolutionBandwidth,
                              pvfpanel::kTrigger, kFirstTrace, kMarker})
        FillGrid(id, false);
    if (notifyWindow)
        Window().ApplySettingChange(settingchange::RestartAll, 0);
    return false;
}

bool CPlotControlPvT::FillGrid(unsigned id, bool repaint)
{
    // Until Build has created the trigger category, an uninitialised panel refuses to fill; the
    // sweep time and resolution rows exist by then, as they are built earlier.
    if (!IsInitialised() && m_trigger == nullptr)
        return false;
    switch (id) {
    case pvtpanel::kSweepTime:
        Show(m_sweepTime, pvtpanel::SweepTime(m_pvt, BKestorPtr().Get()));
        return true;
    case kReferenceLevel:
        // The cast gives null if the row is absent, and Show then does nothing, yet the id still
        // counts as handled.
        Show(dynamic_cast<CPropGridItemEditSpin*>(RowById(kReferenceLevel)),
             pvfpanel::ReferenceLevel(m_pvt, *BBCManager::GetInstance()));
        return true;
    case kResolutionBandwidth:
        Show(m_resolutionBandwidth, pvtpanel::ResolutionBandwidth(m_pvt, *BBCManager::GetInstance()));
        return true;
    case pvfpanel::kTrigger:
    case pvfpanel::kTriggerType:
    case pvfpanel::kTriggerLevel:
        FillTrigger();
        return true;
    // This id refreshes the delay alone, while the trigger ids above refresh the delay along with
    // the type and level.
    case pvtpanel::kTriggerDelay:
        Show(m_triggerDelay, pvtpanel::TriggerDelay(m_pvt));
        return true;
    // The marker of this plot sits on a time axis, so its position comes from pvtpanel and not
    // from the base.
    case kMarkerValue:
        Show(dynamic_cast<CPropGridItemEditSpin*>(RowById(kMarkerValue)), pvtpanel::MarkerPosition(m_pvt));
        return true;
    default:
        return CGraphControl::FillGrid(id, repaint);
    }
}

// ShowTriggerRows handles the category, type and level but knows nothing of the delay, so the
// delay is filled here and takes over the level's read-only state. The two rows are thus locked
// and unlocked together, as in SetTriggerReadOnly.
void CPlotControlPvT::FillTrigger()
{
    if (m_triggerType == nullptr || m_triggerLevel == nullptr)
        return;
    Show(m_triggerDelay, pvtpanel::TriggerDelay(m_pvt));
    const pvfpanel::TriggerRows rows = pvtpanel::Trigger(m_pvt);
    ShowTriggerRows(rows, *m_trigger, *m_triggerType, *m_triggerLevel);
    m_triggerDelay->SetReadOnly(rows.levelReadOnly);
}

// Both rows must exist already; the caller tests the level row before it comes here.
void CPlotControlPvT::SetTriggerReadOnly(bool readOnly)
{
    m_triggerLevel->SetReadOnly(readOnly);
    m_triggerDelay->SetReadOnly(readOnly);
}

bool CPlotControlPvT::ApplyItemChange(int code, CPropGridItem* item)
{
    MarkViewModified(code, item);
    if (item == nullptr)
        return CGraphControl::ApplyItemChange(code, item);
    // Works on the settings first, so the refills below show the values that result from the edit
    // and not those from before it.
    const pvtpanel::Change change = pvtpanel::Apply(m_pvt, ItemEventOf(code, *item));
    if (change.disableRearm && m_trigger != nullptr)
        m_trigger->EnableButtons(false);
    // An empty optional leaves both rows as they are. If the refill list holds a trigger id,
    // FillTrigger sets the read-only state once more from the settings.
    if (change.triggerReadOnly && m_triggerLevel != nullptr)
        SetTriggerReadOnly(*change.triggerReadOnly);
    // An edit can shift the limits or values of other rows, so those are refilled with repainting
    // before the window is told.
    for (const unsigned id : change.refill)
        FillGrid(id, true);
    if (change.outcome.call)
        Window().ApplySettingChange(change.outcome.call->id, change.outcome.call->value);
    // Passing the event on doesn't depend on the window having been told, so one edit can do both;
    // the base's answer then replaces the outcome's.
    if (change.passToBase)
        return CGraphControl::ApplyItemChange(code, item);
    return change.outcome.handled;
}
