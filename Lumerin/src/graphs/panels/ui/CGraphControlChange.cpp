// A row's report turned into a change of the settings and a setting change for the window.
#include "panels/ui/CGraphControl.h"

#include "bbc/BBCManager.h"
#include "format/ValueText.h"
#include "panels/FrequencyEdits.h"
#include "panels/FrequencyModes.h"
#include "panels/GraphPanelTarget.h"
#include "panels/PanelItemChange.h"
#include "panels/PanelItemIds.h"
#include "panels/PanelStringIds.h"
#include "settings/CGraphSettings.h"
#include "ui/propgrid/CPropGridItemCheck.h"
#include "ui/propgrid/CPropGridItemCombo.h"
#include "ui/propgrid/CPropGridItemEditSpin.h"
#include "ui/propgrid/CPropGridItemOnOffClr.h"
#include "ui/propgrid/CPropGridItemTools.h"
#include "ui/propgrid/PropGrid.h"

#include <QTreeWidgetItemIterator>

namespace {

using namespace panelitem;

// The state an embedded form reports, or a drop-down row's entry index.
int StateOf(const CPropGridItem& item)
{
    // The concrete row type decides what the state means: an on/off category gives its switch, a
    // check row its tick, and a combo row its selected index.
    if (const auto* onOff = dynamic_cast<const CPropGridItemOnOffClr*>(&item))
        return onOff->GetOn();
    if (const auto* check = dynamic_cast<const CPropGridItemCheck*>(&item))
        return check->GetCheck();
    if (const auto* combo = dynamic_cast<const CPropGridItemCombo*>(&item))
        return combo->GetCurSel();
    // For a plain drop-down row the state is the position of its text in its own list, so a list
    // of three with the second text showing gives 1. A text that is not in the list gives -1.
    return static_cast<int>(item.GetConstraints().indexOf(item.GetValue()));
}

// Rows without a numeric editor give 0, so the number in an event means something only when the
// row's id says that the row is numeric.
double NumberOf(const CPropGridItem& item)
{
    const auto* numeric = dynamic_cast<const CPropGridItemEdit*>(&item);
    return numeric != nullptr ? numeric->GetDoubleValue() : 0;
}

// All four numbers go through the same conversion, so the edit rules compare value, step and
// limits in the settings' unit and not in the unit the row displays.
frequencyedit::EditedRow EditedRowOf(const CPropGridItemEditSpin& item)
{
    return {panelchange::ToSettingValue(item.GetDoubleValue()), panelchange::ToSettingValue(item.GetStep()),
            panelchange::ToSettingValue(item.GetMinimum()), panelchange::ToSettingValue(item.GetMaximum())};
}

}  // namespace

// Entry point for the grid's reports; true means the report was handled. The three band and
// frequency rows and the mode switch have their own paths here, because one edit there can move
// other rows. Other reports go to ApplyStandardChange.
bool CGraphControl::ApplyItemChange(int code, CPropGridItem* item)
{
    if (code == propgrid::kDrawRow) {
        PropGridRowPaint* paint = m_grid->RowPaint();
        // Painting needs both the row paint and an item. Setting handled marks the row as drawn by
        // the panel.
        if (paint == nullptr || item == nullptr)
            return false;
        DrawGridRow(*paint, *item);
        paint->handled = true;
        return true;
    }
    if (item == nullptr)
        return false;
    if (code == propgrid::kValueChanged) {
        // Tells whether the settings really took the edit. A refused edit still counts as handled,
        // so the method returns true below, but it must not restart the window.
        bool changed = false;
        switch (item->GetID()) {
        case kBandOrChannel:
            changed = OnBandOrChannelChosen();
            break;
        case kCentreOrStart:
            changed = OnStartOrCenterChanged();
            break;
        case kSpanOrStop:
            changed = OnStopOrSpanChanged();
            break;
        default:
            return ApplyStandardChange(code, *item);
        }
        // The restart is sent once here, after the handlers have updated the settings and the
        // dependent rows, so the window reads finished settings.
        if (changed)
            m_window.ApplySettingChange(settingchange::RestartAll, 0);
        return true;
    }
    // The frequency category's embedded form chooses between the frequency modes, so its change
    // arrives as an editor change and not as a value change.
    if (code == propgrid::kEditorChanged && item->GetID() == kFrequency)
        return ApplyFrequencyModeChange();
    return ApplyStandardChange(code, *item);
}

// Walks the whole tree, including rows below categories, and returns the first match. Tree items
// that are not property rows are skipped; an id with no row gives null, which callers must check.
CPropGridItem* CGraphControl::RowById(unsigned id) const
{
    for (QTreeWidgetItemIterator it(&Grid()); *it != nullptr; ++it) {
        auto* row = dynamic_cast<CPropGridItem*>(*it);
        if (row != nullptr && row->GetID() == id)
            return row;
    }
    return nullptr;
}

// Takes a copy of the row's number, text and state together, so that the rules in panelchange can
// work without the widget.
panelchange::ItemEvent CGraphControl::ItemEventOf(int code, const CPropGridItem& item)
{
    return {code, item.GetID(), NumberOf(item), item.GetValue(), StateOf(item)};
}

// Runs an edit in a fixed order: read the row, let panelchange::Apply change the settings, adjust
// the rows that depend on it, then tell the window.
bool CGraphControl::ApplyStandardChange(int code, CPropGridItem& item)
{
    const panelchange::ItemEvent event = ItemEventOf(code, item);
    // A panel without an identifier row counts as having the identifier off.
    const panelchange::Context context{*BBCManager::GetInstance(), IsTimeChart(),
                                       m_rows.identifier != nullptr && m_rows.identifier->GetOn() != 0};
    const panelchange::Outcome outcome = panelchange::Apply(m_settings, event, context);
    // The marker value row serves two settings. Once the type is stored, a non-zero type shows the
    // R value under the delta caption, and type 0 shows the plain marker value. Reading the type
    // before Apply would show the old choice.
    if (code == propgrid::kValueChanged && event.id == kMarkerType && m_rows.markerValue != nullptr) {
        const bool delta = m_settings.GetMarkerType() != 0;
        m_rows.markerValue->SetCaptionFromId(delta ? panelstring::kDeltaMarkerValue : panelstring::kMarkerValue);
        m_rows.markerValue->SetIntValue(delta ? m_settings.GetMarkerRValue() : m_settings.GetMarkerValue());
    }
    // A non-zero state locks the bandwidth row, matching what FillGrid does for automatic
    // coupling.
    if (code == propgrid::kEditorChanged && event.id == kResolution && m_rows.resolutionBandwidth != nullptr)
        m_rows.resolutionBandwidth->SetReadOnly(event.state != 0);
    // Apply may ask for no call at all, so an edit can be handled without the window hearing of it
    // from here.
    if (outcome.call)
        m_window.ApplySettingChange(outcome.call->id, outcome.call->value);
    // Reads the setting back instead of the event's state, so the tools follow what Apply stored.
    if (code == propgrid::kEditorChanged && event.id == kMarker && m_rows.markerTools != nullptr)
        m_rows.markerTools->SetReadOnly(!m_settings.GetMarkerOn());
    return outcome.handled;
}

bool CGraphControl::ApplyFrequencyModeChange()
{
    // The mode must be stored before the fills below, since they take captions, limits and values
    // from the settings.
    m_settings.SetFreqMode(GetFrequencyModeFromSelection());
    // The band row's filling reports the change (0x806B).
    FillGrid(kBandOrChannel, true);
    // Filling the band row already reaches these rows, but it returns at once on a panel without
    // that row. Filling them here keeps them right in that case too.
    FillGrid(kFrequency, true);
    FillGrid(kMarkerValue, true);
    return true;
}

bool CGraphControl::OnBandOrChannelChosen()
{
    if (m_rows.bandOrChannelItem == nullptr)
        return false;
    // On refusal the row gets back the name of the band or channel still in force, and false keeps
    // the caller from restarting the window.
    if (!frequencyedit::BandOrChannelChosen(m_settings, m_bandOrChannel, *BBCManager::GetInstance(),
                                            m_rows.bandOrChannelItem->GetValue())) {
        m_rows.bandOrChannelItem->SetValue(m_bandOrChannel.GetName());
        return false;
    }
    // These rows depend on the band just chosen. The frequency rows are filled directly and not
    // through kBandOrChannel, whose filling would send a restart of its own besides the caller's.
    FillGrid(kFrequency, true);
    FillGrid(kReferenceLevel, true);
    FillGrid(kChannelIdentifier, true);
    FillGrid(kMarkerValue, true);
    return true;
}

bool CGraphControl::OnStartOrCenterChanged()
{
    if (m_rows.centreOrStart == nullptr)
        return false;
    // The last argument tells the rules whether there is a span or stop row beside the edited one.
    const frequencyedit::Outcome outcome = frequencyedit::StartOrCentreChanged(
        m_settings, EditedRowOf(*m_rows.centreOrStart), m_bandOrChannel.GetRFRange(), m_rows.spanOrStop != nullptr);
    return ShowFrequencyOutcome(outcome, *m_rows.centreOrStart, m_rows.spanOrStop);
}

bool CGraphControl::OnStopOrSpanChanged()
{
    if (m_rows.spanOrStop == nullptr)
        return false;
    const frequencyedit::Outcome outcome =
        frequencyedit::StopOrSpanChanged(m_settings, EditedRowOf(*m_rows.spanOrStop), m_bandOrChannel.GetRFRange());
    return ShowFrequencyOutcome(outcome, *m_rows.spanOrStop, m_rows.centreOrStart);
}

// Shows what the frequency rules decided, for an edit of either row. An empty optional in the
// outcome leaves that row as it is; the return value tells ApplyItemChange whether to restart the
// window.
bool CGraphControl::ShowFrequencyOutcome(const frequencyedit::Outcome& outcome, CPropGridItemEditSpin& edited,
                                         CPropGridItemEditSpin* other)
{
    if (outcome.editedRow)
        edited.SetIntValue(*outcome.editedRow);
    if (outcome.otherRow && other != nullptr)
        other->SetIntValue(*outcome.otherRow);
    // Centre and span: the note says which of them had to move, beside the row's own note.
    if (m_settings.GetFreqMode() != frequencymode::kStartAndStop) {
        // The outcome speaks of the edited and the other row, so the edited row's address tells
        // which is the centre. If the span was edited and only otherRow is set, centreMoved is
        // true and spanMoved false.
        const bool centreMoved = (&edited == m_rows.centreOrStart ? outcome.editedRow : outcome.otherRow).has_value();
        const bool spanMoved = (&edited == m_rows.centreOrStart ? outcome.otherRow : outcome.editedRow).has_value();
        QStringList sentences;
        if (spanMoved)
            sentences << FormatResourceMessage(panelstring::kSpanNowNote, FormatValueKind2Int(m_settings.GetFreqSpan()));
        if (centreMoved)
            sentences << FormatResourceMessage(panelstring::kCentreNowNote, FormatValueKind2Int(m_settings.GetCenterFreq()),
                                               FormatValueKind2Int(m_settings.GetFreqSpan()));
        // The sentences quote the settings as they stand after the edit. Both are joined into one
        // note when both values moved.
        if (!sentences.isEmpty())
            edited.AddToNote(sentences.join(QLatin1Char(' ')));
    }
    // The rows and the note are updated even without a report; only the identifier, the marker
    // value and the caller's restart are skipped.
    if (!outcome.report)
        return false;
    FillGrid(kChannelIdentifier, true);
    FillGrid(kMarkerValue, true);
    return true;
}
