// The panel's page, its grid and the builders of the standard categories.
#include "panels/ui/CGraphControl.h"

#include "bbc/BBCManager.h"
#include "format/ValueText.h"
#include "panels/FrequencyModes.h"
#include "panels/GraphPanelTarget.h"
#include "panels/PanelItemIds.h"
#include "panels/PanelStringIds.h"
#include "settings/CGraphSettings.h"
#include "ui/propgrid/CPropGridItemButton.h"
#include "ui/propgrid/CPropGridItemCheck.h"
#include "ui/propgrid/CPropGridItemCombo.h"
#include "ui/propgrid/CPropGridItemEditSpin.h"
#include "ui/propgrid/CPropGridItemOnOffClr.h"
#include "ui/propgrid/CPropGridItemTools.h"
#include "ui/propgrid/PropGrid.h"

#include <QFontDatabase>
#include <QVBoxLayout>

namespace {

using namespace panelitem;
namespace text = panelstring;

// The range and value every numeric row starts with, until the first filling sets its own.
constexpr double kInitialMinimum = 0;
constexpr double kInitialMaximum = 100;
constexpr double kInitialValue = 50;
constexpr double kInitialStep = 1;

CPropGridItemEditSpin* NewNumericRow(int captionId, int unitKind)
{
    return new CPropGridItemEditSpin(captionId, unitKind, kInitialMinimum, kInitialMaximum, kInitialValue,
                                     kInitialStep);
}

// A choice in such a row is mostly matched by its text when it is reported, against trace captions
// or group names, so the entries must be the same strings.
CPropGridItem* NewDropDownRow(int captionId)
{
    auto* row = new CPropGridItem(captionId);
    row->SetDropDown(true);
    return row;
}

// Hands back the row with its own type, so a new row can be given its id and stored in a typed
// member in one expression.
template <typename Row>
Row* WithId(Row* row, unsigned id)
{
    row->SetID(id);
    return row;
}

CPropGridItemOnOffClr* NewOnOffCategory(int captionId, int colourTextId = 0)
{
    return new CPropGridItemOnOffClr(captionId, text::kOn, text::kOff, colourTextId);
}

}  // namespace

// Makes only the empty grid. The rows wait for Create, because Build is pure virtual here and a
// kind panel's version cannot be reached from this constructor. BBCManager's instance must exist
// by now, as the band-or-channel handle is made on it.
CGraphControl::CGraphControl(GraphPanelTarget& window, CGraphSettings& settings, QWidget* parent)
    : QWidget(parent), m_window(window), m_settings(settings), m_grid(new PropGrid(this)),
      m_bandOrChannel(*BBCManager::GetInstance())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    m_grid->SetOwnerDrawn(true);
    m_grid->SetDividerRatio(kDividerRatio);
    // Every row's report, answered before the row's own call returns.
    connect(
        m_grid, &PropGrid::notify, this, [this](int code, CPropGridItem* item) { ApplyItemChange(code, item); },
        Qt::DirectConnection);
}

CGraphControl::~CGraphControl()
{
    // The rows go before the members their reports would reach.
    m_rows = {};
    // The grid is a child widget and would otherwise be deleted by QWidget's destructor, after
    // this class's members are gone. A report sent during this call runs this class's
    // ApplyItemChange, since the kind panel's part is already destroyed.
    m_grid->ResetContent();
}

void CGraphControl::Create()
{
    if (m_created)
        return;
    // Set before Build, so that a second call returns at once, even one made while the rows are
    // being built.
    m_created = true;
    m_categoryFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    m_categoryFont.setPixelSize(kCategoryFontPixels);
    m_categoryFont.setBold(true);
    Build();
    FitCaptions();
    m_grid->SetRowHeight(kRowHeight);
    // The window ignores what the first filling reports, then restarts once.
    m_window.SetPanelFilling(true);
    RefreshAllItems(false);
    m_window.SetPanelFilling(false);
    // Comes after the filling flag is cleared, so that this restart is not among the reports the
    // window ignores.
    m_window.ApplySettingChange(settingchange::RestartAll, 0);
    // Set last: IsInitialised stays false through the building, the first filling and the restart.
    m_initialised = true;
}

bool CGraphControl::RefreshAllItems(bool)
{
    return true;
}

// Leaves m_created set, so Create will not make the rows again; the caller has to build and fill
// them itself. Until then TraceItem gives null and the frequency mode reads as that of entry 0.
void CGraphControl::ResetGrid()
{
    m_rows = {};
    m_grid->ResetContent();
    m_grid->SetRowHeight(kRowHeight);
}

// Uses the mode list chosen by the last BuildFrequencyCategory; without a frequency combo it does
// nothing.
void CGraphControl::SetFrequencyModeSelection(std::uint32_t freqMode)
{
    if (m_rows.frequency != nullptr)
        m_rows.frequency->SetCurSel(frequencymode::SelectionOf(freqMode, m_threeModes));
}

std::uint32_t CGraphControl::GetFrequencyModeFromSelection() const
{
    return frequencymode::ModeOf(m_rows.frequency != nullptr ? m_rows.frequency->GetCurSel() : 0, m_threeModes);
}

// A report without a row is ignored. The auto-scale button marks the view, a trace's drop-data
// button does not.
void CGraphControl::MarkViewModified(int code, const CPropGridItem* item)
{
    if (item != nullptr && panelchange::ModifiesView(code, item->GetID()))
        m_window.MarkViewModified();
}

CPropGridItemOnOffClr* CGraphControl::TraceItem(int trace) const
{
    const std::vector<CPropGridItemOnOffClr*>& traces = m_rows.traces;
    // The sign is tested before the cast to size_t. With two traces built, 0 and 1 give a row, -1
    // and 2 give null.
    return trace >= 0 && trace < static_cast<int>(traces.size()) ? traces[static_cast<std::size_t>(trace)] : nullptr;
}


void CGraphControl::BuildFrequencyCategory(bool threeModes)
{
    // Kept because the combo holds an entry position, not a mode: SelectionOf and ModeOf must
    // translate with the same flag that Entries filled the combo with.
    m_threeModes = threeModes;
    m_rows.frequency = WithId(new CPropGridItemCombo(text::kFrequency, 0, frequencymode::Entries(threeModes)), kFrequency);
    m_grid->AddCategory(m_rows.frequency);
    m_rows.bandOrChannelItem = m_rows.frequency->AddChildItem(WithId(NewDropDownRow(text::kBand), kBandOrChannel));
    m_rows.centreOrStart = WithId(NewNumericRow(text::kCentre, unitkind::kFrequencyHz), kCentreOrStart);
    m_rows.frequency->AddChildItem(m_rows.centreOrStart);
    // With fewer modes there is no second frequency row and spanOrStop stays null, so code using
    // it must test for that.
    if (threeModes) {
        m_rows.spanOrStop = WithId(NewNumericRow(text::kSpan, unitkind::kFrequencyHz), kSpanOrStop);
        m_rows.frequency->AddChildItem(m_rows.spanOrStop);
    }
    m_rows.frequency->setExpanded(true);
}

// The flag picks the unit kinds of both rows together. The category row carries id 208 itself,
// which is how a click on its button is recognised as auto-scale.
void CGraphControl::BuildAmplitudeCategory(bool powerUnits)
{
    m_rows.amplitude = WithId(new CPropGridItemButton(text::kAmplitude, text::kAutoScale, true), kAmplitude);
    m_grid->AddCategory(m_rows.amplitude);
    m_rows.referenceLevel = WithId(NewNumericRow(text::kReferenceLevel, powerUnits ? unitkind::kLevel : unitkind::kLevel238),
                              kReferenceLevel);
    m_rows.amplitude->AddChildItem(m_rows.referenceLevel);
    m_rows.scale = WithId(NewNumericRow(text::kScale, powerUnits ? unitkind::kLevel226 : unitkind::kLevel239), kScale);
    m_rows.amplitude->AddChildItem(m_rows.scale);
    m_rows.amplitude->setExpanded(true);
}

void CGraphControl::BuildResolutionCategory()
{
    m_rows.resolution = WithId(new CPropGridItemCheck(text::kResolution, text::kAutoCouple, true), kResolution);
    m_grid->AddCategory(m_rows.resolution);
    m_rows.resolutionBandwidth =
        WithId(NewNumericRow(text::kResolutionBandwidth, unitkind::kFrequencyHz), kResolutionBandwidth);
    m_rows.resolution->AddChildItem(m_rows.resolutionBandwidth);
    m_rows.resolution->setExpanded(true);
}

void CGraphControl::BuildTraceCategories(bool withTypeItem, bool withColour)
{
    // Positions in this list are trace indexes, so entries left from an earlier building would
    // shift every later lookup.
    m_rows.traces.clear();
    for (int i = 0; i < m_settings.GetTraceCapacity(); ++i) {
        const auto offset = static_cast<unsigned>(i);
        // Trace 2 gets id 222 and its type row 232. Only four trace ids, 220 to 223, are
        // recognised by IsTraceCategory, so a larger capacity would need a wider id range.
        auto* trace = WithId(NewOnOffCategory(GetTraceLabelId(i), withColour ? text::kColour : 0), kFirstTrace + offset);
        m_grid->AddCategory(trace);
        m_rows.traces.push_back(trace);
        // The type row is the kind panel's to fill.
        if (withTypeItem) {
            trace->AddChildItem(WithId(NewDropDownRow(text::kTraceType), kFirstTraceType + offset));
            trace->setExpanded(true);
        }
    }
}

void CGraphControl::BuildMarkerCategory(bool withTools, int unitKind)
{
    m_rows.marker = WithId(NewOnOffCategory(text::kMarker), kMarker);
    m_grid->AddCategory(m_rows.marker);
    m_rows.markerType = m_rows.marker->AddChildItem(WithId(NewDropDownRow(text::kMarkerType), kMarkerType));
    // With a single trace there is nothing to choose, and markerTrace stays null.
    if (m_settings.GetTraceCapacity() > 1)
        m_rows.markerTrace = m_rows.marker->AddChildItem(WithId(NewDropDownRow(text::kMarkerTrace), kMarkerTrace));
    m_rows.markerValue = WithId(NewNumericRow(text::kMarkerValue, unitKind), kMarkerValue);
    m_rows.markerValue->SetNotifyOnEveryStep(true);
    m_rows.marker->AddChildItem(m_rows.markerValue);
    if (withTools) {
        // Given no id, unlike the other rows: the tools are told apart by their notification
        // codes, which go to the window as setting ids.
        m_rows.markerTools = new CPropGridItemTools(text::kMarkerTools);
        m_rows.marker->AddChildItem(m_rows.markerTools);
    }
    m_rows.marker->setExpanded(true);
}

void CGraphControl::BuildChannelIdentifierCategory()
{
    m_rows.identifier = WithId(NewOnOffCategory(text::kChannelIdentifier), kChannelIdentifier);
    m_grid->AddCategory(m_rows.identifier);
    m_rows.channelGroup = m_rows.identifier->AddChildItem(WithId(NewDropDownRow(text::kChannelGroup), kChannelGroup));
    // Without channel power in the settings the row is left out and channelPowerTrace stays null.
    if (m_settings.HasChannelPower()) {
        m_rows.channelPowerTrace =
            m_rows.identifier->AddChildItem(WithId(NewDropDownRow(text::kChannelPowerTrace), kChannelPowerTrace));
    }
    m_rows.identifier->setExpanded(true);
}

// A category with no rows below it; its switch alone sets the hover tip on or off.
void CGraphControl::BuildHoverCategory()
{
    m_rows.hover = WithId(NewOnOffCategory(text::kHoverTip), kHover);
    m_grid->AddCategory(m_rows.hover);
}
