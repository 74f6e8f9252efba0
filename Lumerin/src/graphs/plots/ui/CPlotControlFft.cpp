/*
 * Turns the settings of an FFT plot into panel rows, and edits of those rows back into settings.
 * FillGrid answers the range and trace-type ids itself and leaves the others to CGraphControl,
 * after which it adjusts the start and stop limits, type rows and reset buttons that depend on the
 * panel's kind. ApplyItemChange splits the edits in the same way, and stores a new value before it
 * tells the window, so that the window finds the settings complete. The range rows exist only once
 * BuildRangeCategory has run.
 */
#include "plots/ui/CPlotControlFft.h"

#include "format/ValueText.h"
#include "panels/FrequencyModes.h"
#include "panels/GraphPanelTarget.h"
#include "panels/PanelItemIds.h"
#include "propgrid/PropGridCodes.h"
#include "settings/CGraphSettings.h"
#include "ui/ShellPrompts.h"
#include "ui/propgrid/CPropGridItemButton.h"
#include "ui/propgrid/CPropGridItemEditSpin.h"
#include "ui/propgrid/CPropGridItemOnOffClr.h"
#include "ui/propgrid/PropGrid.h"
#include "window/SettingChange.h"

namespace {

using namespace panelitem;

// The spins start with this range and value until their first filling.
constexpr double kRangeSpinMaximum = 100;
constexpr double kRangeSpinValue = 50;
constexpr double kRangeSpinStep = 1;

bool IsFftTraceTypeRow(unsigned id)
{
    return id >= kFirstTraceType && id < kFirstTraceType + kTraceIdCount;
}

}  // namespace

CPlotControlFft::CPlotControlFft(GraphPanelTarget& window, CGraphSettings& settings, fftpanel::PanelKind kind,
                                 unsigned rangeChangedId, QWidget* parent)
    : CGraphControl(window, settings, parent), m_kind(kind), m_rangeChangedId(rangeChangedId)
{
}

CPlotControlFft::~CPlotControlFft() = default;

// The ids set here are the ones FillGrid looks for, and m_top and m_bottom are later compared by
// pointer to tell which spin was edited. A panel that doesn't call this keeps all three pointers
// null, and its range ids then go to the base.
void CPlotControlFft::BuildRangeCategory(int captionId)
{
    m_range = new CPropGridItemButton(captionId, fftpanel::kFitButton, true);
    m_range->SetID(fftpanel::kRange);
    Grid().AddCategory(m_range);
    const int unitKind = m_kind == fftpanel::PanelKind::DutyCycle ? unitkind::kLevel238 : unitkind::kLevel;
    m_top = new CPropGridItemEditSpin(fftpanel::kTopCaption, unitKind, 0, kRangeSpinMaximum, kRangeSpinValue, kRangeSpinStep);
    m_top->SetID(fftpanel::kTop);
    m_range->AddChildItem(m_top);
    m_bottom = new CPropGridItemEditSpin(fftpanel::kBottomCaption, unitKind, 0, kRangeSpinMaximum, kRangeSpinValue, kRangeSpinStep);
    m_bottom->SetID(fftpanel::kBottom);
    m_range->AddChildItem(m_bottom);
    m_range->setExpanded(true);
}

// Fills without repainting and ignores the single results, so a row that is absent doesn't stop
// the others. With a trace capacity of 3, kFirstTrace becomes kFirstTrace, kFirstTrace + 1 and
// kFirstTrace + 2. The window gets one RestartAll after the last filling, not one for each row.
bool CPlotControlFft::RefreshItems(std::initializer_list<unsigned> ids, bool notifyWindow)
{
    for (const unsigned id : ids) {
        if (id == kFirstTrace) {
            for (int t = 0; t < Settings().GetTraceCapacity(); ++t)
                FillGrid(kFirstTrace + static_cast<unsigned>(t), false);
        } else {
            FillGrid(id, false);
        }
    }
    if (notifyWindow)
        Window().ApplySettingChange(settingchange::RestartAll, 0);
    return false;
}

bool CPlotControlFft::FillGrid(unsigned id, bool repaint)
{
    // Before initialisation an empty grid has nothing to fill; once a category has been added,
    // filling works even if the panel doesn't yet count as initialised.
    if (!IsInitialised() && Grid().topLevelItemCount() == 0)
        return false;
    // Top and bottom form one range, so any of the three ids refreshes both spins.
    if (m_range != nullptr && (id == fftpanel::kRange || id == fftpanel::kTop || id == fftpanel::kBottom)) {
        FillRange();
        return true;
    }
    if (IsFftTraceTypeRow(id)) {
        FillTraceType(static_cast<int>(id - kFirstTraceType));
        return true;
    }
    const bool filled = CGraphControl::FillGrid(id, repaint);
    // This works on the limits the rows hold now, so it has to come after the base's filling.
    if (id == kFrequency && filled)
        FitStartAndStopToBins();
    // The type row and reset button belong to the trace's category and are refreshed with it,
    // whatever the base returned.
    if (IsTraceCategory(id)) {
        const int trace = static_cast<int>(id - kFirstTrace);
        FillTraceType(trace);
        FillReset(trace);
    }
    return filled;
}

// Takes each row's present limits as whole numbers, has WholeBinLimits fit them to the RBW, and
// writes them back with the row's own value. The other frequency modes keep the limits they have,
// and a row that is missing or isn't a spin is skipped.
void CPlotControlFft::FitStartAndStopToBins()
{
    if (Settings().GetFreqMode() != frequencymode::kStartAndStop)
        return;
    for (const unsigned id : {kCentreOrStart, kSpanOrStop}) {
        auto* row = dynamic_cast<CPropGridItemEditSpin*>(RowById(id));
        if (row == nullptr)
            continue;
        const fftpanel::StartStopLimits limits = fftpanel::WholeBinLimits(
            {format::TruncateToInt64(row->GetMinimum()), format::TruncateToInt64(row->GetMaximum())},
            Settings().GetRBW());
        row->SetDoubleRange(static_cast<double>(limits.minimum), static_cast<double>(limits.maximum),
                            row->GetDoubleValue());
    }
}

void CPlotControlFft::FillRange()
{
    if (m_top == nullptr || m_bottom == nullptr)
        return;
    for (CPropGridItemEditSpin* spin : {m_top, m_bottom}) {
        // Unit, limits and value come from one RangeSpin and are set in a single call, which also
        // replaces the placeholder range of 0 to 100.
        const fftpanel::RangeSpin shown = fftpanel::RangeSpinOf(m_kind, Settings(), spin == m_top);
        spin->SetUnitKindAndRange(shown.unitKind, shown.minimum, shown.maximum, shown.value);
    }
}

void CPlotControlFft::FillTraceType(int trace)
{
    CPropGridItem* row = RowById(kFirstTraceType + static_cast<unsigned>(trace));
    const CPlotTraceSettings* settings = Settings().GetTrace(trace);
    if (row == nullptr || settings == nullptr)
        return;
    const QStringList entries = fftpanel::TraceTypeEntries(m_kind);
    row->SetConstraints(entries);
    // A type this kind of panel doesn't list gives a negative index; the row is then left blank,
    // because indexing the list with it would be out of bounds.
    const int index = fftpanel::IndexOfTraceType(m_kind, settings->GetTraceType());
    row->SetValue(index >= 0 ? entries[index] : QString());
}

void CPlotControlFft::FillReset(int trace)
{
    auto* onOff = dynamic_cast<CPropGridItemOnOffClr*>(RowById(kFirstTrace + static_cast<unsigned>(trace)));
    const CPlotTraceSettings* settings = Settings().GetTrace(trace);
    // The spectrogram is left out here and in ApplyItemChange, so the colour button of its traces
    // isn't touched by the reset rule.
    if (onOff != nullptr && settings != nullptr && m_kind != fftpanel::PanelKind::Spectrogram)
        onOff->EnableColor(fftpanel::ResetEnabled(m_kind, settings->IsOn(), settings->GetTraceType()));
}

bool CPlotControlFft::ApplyItemChange(int code, CPropGridItem* item)
{
    // Comes before every return, so that edits handled here and events without an item are passed
    // to it too.
    MarkViewModified(code, item);
    if (item == nullptr)
        return CGraphControl::ApplyItemChange(code, item);
    const unsigned id = item->GetID();
    if (code == propgrid::kValueChanged && IsFftTraceTypeRow(id))
        return ApplyTypeChange(*item);
    if (code == propgrid::kValueChanged && (item == m_top || item == m_bottom))
        return ApplyRangeEdit(*static_cast<CPropGridItemEditSpin*>(item));
    // The on state is read from the row, not from the settings, so the button follows what the
    // user has just switched. The event isn't used up: it still goes on to the base below.
    if (code == propgrid::kEditorChanged && IsTraceCategory(id) && m_kind != fftpanel::PanelKind::Spectrogram) {
        const CPlotTraceSettings* settings = Settings().GetTrace(static_cast<int>(id - kFirstTrace));
        if (auto* onOff = dynamic_cast<CPropGridItemOnOffClr*>(item); onOff != nullptr && settings != nullptr)
            onOff->EnableColor(fftpanel::ResetEnabled(m_kind, onOff->GetOn() != 0, settings->GetTraceType()));
    }
    return CGraphControl::ApplyItemChange(code, item);
}

bool CPlotControlFft::ApplyTypeChange(CPropGridItem& item)
{
    const int trace = static_cast<int>(item.GetID() - kFirstTraceType);
    CPlotTraceSettings* settings = Settings().GetTrace(trace);
    if (settings == nullptr)
        return false;
    const std::int16_t oldType = settings->GetTraceType();
    // The type is found by the position of the row's text among its own entries, which
    // FillTraceType took from the same kind. A text that isn't among them reaches TraceTypeAt as
    // -1.
    const std::int16_t newType =
        fftpanel::TraceTypeAt(m_kind, static_cast<int>(item.GetConstraints().indexOf(item.GetValue())));
    settings->SetTraceType(newType);
    if (m_kind == fftpanel::PanelKind::Spectrogram) {
        // The range follows only from certain pairs of old and new type, which is why the old type
        // is read before it is overwritten. The reference level holds the range's top and VScale
        // its bottom; both must be stored before the refill, which reads them back from the
        // settings.
        if (const std::optional<fft::WholeRange> range = fftpanel::RangeForTypeChange(oldType, newType)) {
            Settings().SetRefLevel(range->top);
            Settings().SetVScale(range->bottom);
            FillGrid(fftpanel::kRange, true);
        }
    } else {
        FillReset(trace);
    }
    // Sent last and for this trace alone, when the type and any new range are already in the
    // settings.
    Window().ApplySettingChange(settingchange::RestartTrace, trace);
    return true;
}

// Both spins are read whichever was edited, since an edit is judged by the pair. A refused edit
// shows a message and puts back the value from the settings, which the edit hasn't reached yet,
// and the window isn't told.
bool CPlotControlFft::ApplyRangeEdit(CPropGridItemEditSpin& spin)
{
    const bool topEdited = &spin == m_top;
    const fftpanel::RangeEdit edit =
        fftpanel::CheckRangeEdit(m_top->GetDoubleValue(), m_bottom->GetDoubleValue(), topEdited);
    if (!edit.accepted) {
        ShellPrompts::AskString(edit.messageId, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
        spin.SetIntValue(topEdited ? Settings().GetRefLevel() : Settings().GetVScale());
        return false;
    }
    const std::int64_t value = format::TruncateToInt64(spin.GetDoubleValue());
    if (topEdited)
        Settings().SetRefLevel(value);
    else
        Settings().SetVScale(value);
    Window().ApplySettingChange(m_rangeChangedId, 0);
    return true;
}
