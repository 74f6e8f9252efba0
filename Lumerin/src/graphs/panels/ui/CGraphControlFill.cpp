// Filling the standard rows from the window's settings (FillGrid and its cascades).
#include "panels/ui/CGraphControl.h"

#include "bbc/BBCManager.h"
#include "panels/GraphPanelTarget.h"
#include "panels/PanelFill.h"
#include "panels/PanelItemIds.h"
#include "session/BKestorPtr.h"
#include "settings/CGraphSettings.h"
#include "ui/propgrid/CPropGridItemCheck.h"
#include "ui/propgrid/CPropGridItemCombo.h"
#include "ui/propgrid/CPropGridItemEditSpin.h"
#include "ui/propgrid/CPropGridItemOnOffClr.h"
#include "ui/propgrid/CPropGridItemTools.h"

namespace {

using namespace panelitem;

// Fills a number row; a panel without that row passes null and nothing happens. A caption id of 0
// means that the row keeps its caption.
void Show(CPropGridItemEditSpin* row, const panelfill::NumericRow& number)
{
    if (row == nullptr)
        return;
    if (number.captionId != 0)
        row->SetCaptionFromId(number.captionId);
    row->SetMinimumStep(number.minimumStep);
    // Limits and value go in with one call, so a new value is not set on its own against the
    // limits of the previous fill.
    row->SetIntRange(number.minimum, number.maximum, number.value);
}

// Fills a drop-down row. The value should be one of the entries, because a later edit report finds
// the row's state by looking its text up in that list.
void Show(CPropGridItem* row, const panelfill::ChoiceRow& choice)
{
    if (row == nullptr)
        return;
    row->SetConstraints(choice.entries);
    row->SetValue(choice.value);
}

// Dereferences the instance directly, so the manager must exist before any fill that uses it.
const BBCManager& Manager()
{
    return *BBCManager::GetInstance();
}

}  // namespace

// Brings one row, or a category with its rows, in line with the settings. It returns false before
// the rows are created and for an id it does not know; a known id whose row this panel lacks still
// gives true.
bool CGraphControl::FillGrid(unsigned id, bool repaint)
{
    if (!m_created)
        return false;
    if (IsTraceCategory(id)) {
        // Trace categories have ids counted up from kFirstTrace, so the difference is the trace's
        // index: kFirstTrace + 2 is trace 2, counted from 0.
        const int trace = static_cast<int>(id - kFirstTrace);
        const CPlotTraceSettings* settings = m_settings.GetTrace(trace);
        if (CPropGridItemOnOffClr* row = TraceItem(trace); row != nullptr && settings != nullptr)
            row->SetOn(settings->IsOn() ? 1 : 0);
        return true;
    }
    switch (id) {
    case kBandOrChannel:
        FillBandOrChannel(repaint);
        return true;
    case kFrequency:
        FillFrequency();
        return true;
    // A category fills its rows by calling FillGrid again with their ids.
    case kAmplitude:
        FillGrid(kReferenceLevel, repaint);
        FillGrid(kScale, repaint);
        return true;
    case kReferenceLevel:
        Show(m_rows.referenceLevel, panelfill::ReferenceLevel(m_settings));
        return true;
    case kScale:
        Show(m_rows.scale, panelfill::Scale(m_settings));
        return true;
    case kResolution:
        if (m_rows.resolution != nullptr)
            m_rows.resolution->SetCheck(m_settings.GetAutoCouple() ? 1 : 0);
        // With automatic coupling the bandwidth is not the user's to set, so its row is locked,
        // but it is still filled below to show the value in force.
        if (m_rows.resolutionBandwidth != nullptr)
            m_rows.resolutionBandwidth->SetReadOnly(m_settings.GetAutoCouple());
        FillGrid(kResolutionBandwidth, false);
        return true;
    case kResolutionBandwidth:
        Show(m_rows.resolutionBandwidth, panelfill::ResolutionBandwidth(m_settings, BKestorPtr().Get()));
        return true;
    case kMarker:
        FillMarker(repaint);
        return true;
    case kMarkerTrace:
        // The check is needed here although Show has its own, because the row's present text is
        // read before Show is called.
        if (m_rows.markerTrace != nullptr)
            Show(m_rows.markerTrace, panelfill::MarkerTrace(m_settings, m_rows.markerTrace->GetValue()));
        return true;
    case kMarkerType:
        Show(m_rows.markerType, panelfill::MarkerType(m_settings));
        return true;
    case kMarkerValue:
        FillMarkerValue();
        return true;
    // The switch is set from the setting first. The group's filling comes after it, as it may turn
    // the shown state off again when the identifier is locked.
    case kChannelIdentifier:
        if (m_rows.identifier != nullptr)
            m_rows.identifier->SetOn(m_settings.GetChannelIdentifierOn() ? 1 : 0);
        return FillGrid(kChannelGroup, repaint);
    case kChannelGroup:
        FillChannelIdentifier();
        return true;
    case kChannelPowerTrace:
        Show(m_rows.channelPowerTrace, panelfill::ChannelPowerTrace(m_settings));
        return true;
    case kHover:
        if (m_rows.hover != nullptr)
            m_rows.hover->SetOn(m_settings.IsHoverToolTipOn() ? 1 : 0);
        return true;
    default:
        return false;
    }
}

// Fills the band row and then what depends on the band. This is more than a refresh of the
// display: each run that finds the row also sends RestartAll to the window, so fill it only where
// a restart is wanted.
void CGraphControl::FillBandOrChannel(bool repaint)
{
    if (m_rows.bandOrChannelItem == nullptr)
        return;
    const panelfill::BandOrChannelRow row = panelfill::BandOrChannel(m_settings, m_bandOrChannel, Manager());
    // The warning is raised while filling, so it can also appear when no one has edited the row.
    if (row.bandWarning)
        m_window.ShowBandWarning();
    m_rows.bandOrChannelItem->SetCaptionFromId(row.captionId);
    // Whether the centre can be edited is decided with the band or channel, so the lock is set
    // here and not in FillFrequency.
    if (m_rows.centreOrStart != nullptr)
        m_rows.centreOrStart->SetReadOnly(row.centreReadOnly);
    Show(m_rows.bandOrChannelItem, row.choice);
    FillGrid(kReferenceLevel, true);
    FillGrid(kChannelIdentifier, true);
    FillGrid(kMarkerValue, true);
    m_window.ApplySettingChange(settingchange::RestartAll, 0);
    FillGrid(kFrequency, repaint);
}

// Both rows and the mode selector are filled together, since the mode decides whether the rows
// mean centre and span or start and stop.
void CGraphControl::FillFrequency()
{
    const panelfill::FrequencyRows rows = panelfill::Frequency(m_settings, m_bandOrChannel, Manager());
    Show(m_rows.centreOrStart, rows.first);
    Show(m_rows.spanOrStop, rows.second);
    SetFrequencyModeSelection(m_settings.GetFreqMode());
}

void CGraphControl::FillMarker(bool repaint)
{
    FillGrid(kMarkerType, repaint);
    // With a single trace there is nothing to choose, so the marker's trace row is left alone.
    if (m_settings.GetTraceCapacity() > 1)
        FillGrid(kMarkerTrace, repaint);
    FillGrid(kMarkerValue, repaint);
    if (m_rows.marker != nullptr)
        m_rows.marker->SetOn(m_settings.GetMarkerOn() ? 1 : 0);
    // The same rule as after an edit of the marker switch: the tools are locked while the marker
    // is off.
    if (m_rows.markerTools != nullptr)
        m_rows.markerTools->SetReadOnly(!m_settings.GetMarkerOn());
}

void CGraphControl::FillMarkerValue()
{
    if (m_rows.markerValue != nullptr)
        Show(m_rows.markerValue, panelfill::MarkerValue(m_settings));
}

// Fills the group row and applies the lock to the identifier's rows. Without a group row it
// returns at once, so neither the lock nor the report to the window happens.
void CGraphControl::FillChannelIdentifier()
{
    if (m_rows.channelGroup == nullptr)
        return;
    const panelfill::IdentifierRows rows = panelfill::ChannelIdentifier(m_settings, Manager());
    Show(m_rows.channelGroup, rows.group);
    // Locked, the category shows off whatever the setting says; the setting stays.
    if (m_rows.identifier != nullptr) {
        // Unlocking does not switch the category back on here. That takes a fill of
        // kChannelIdentifier, which sets the switch from the setting before coming here.
        if (rows.locked)
            m_rows.identifier->SetOn(0);
        m_rows.identifier->SetOnOffReadOnly(rows.locked);
    }
    m_rows.channelGroup->SetReadOnly(rows.locked);
    if (m_rows.channelPowerTrace != nullptr)
        m_rows.channelPowerTrace->SetReadOnly(rows.locked);
    // Tests the setting and not the shown switch, so the window is told even while the lock makes
    // the category look off.
    if (m_settings.GetChannelIdentifierOn())
        m_window.ApplySettingChange(settingchange::ChannelIdentifier, 0);
}
