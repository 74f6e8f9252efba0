/*
 * Ties the chart model, the window's port, the markers and the setting changes together and keeps
 * what is drawn over the plot in step with them. InitChart sets up the chart that the other
 * methods work on. Data comes in through RefreshFromData, which fills the series and updates their
 * markers. It ends in Recompute, as range changes and resizes do: markers snap, then channel
 * powers and brackets are rebuilt, then the group labels. m_groupsChanged marks the group
 * boundaries as stale, so the next Recompute with a channel set builds them again.
 */
#include "chartwnd/ChartWindowCore.h"

#include "chartwnd/AmplitudeFit.h"
#include "chartwnd/ChannelGroups.h"
#include "chartwnd/ChartDataExport.h"
#include "chartwnd/ChartPixels.h"
#include "chartwnd/ChartSetup.h"
#include "chartwnd/ChartWindowPort.h"
#include "settings/BLocalSettings.h"
#include "settings/CGraphSettings.h"
#include "support/ColorRef.h"
#include "window/TraceDataSource.h"

#include <algorithm>

namespace chartwnd {

namespace {

// Plot colours of the set-up and the overlay, as 0x00BBGGRR.
constexpr std::uint32_t kGridGrey = 0x808080;
constexpr std::uint32_t kBracketBlue = 0xFF8000;
constexpr std::uint32_t kBracketGreen = 0x80FF80;

chart::Argb MappedPlotColour(std::uint32_t colorRef)
{
    return BLocalSettings::GetInstance().MapPlotColor(FromColorRef(colorRef));
}

// Beside the widest amplitude label: the painter's gap to the plot and a little air.
constexpr int kAmplitudeLabelRoom = 8;

// Until the window gives its font's sizes.
class NoTextMeasure : public TextMeasure {
public:
    // Zero widths leave the amplitude label room at its fixed 8 pixels, and Elide keeps texts
    // whole.
    int Width(const QString&) const override { return 0; }
    int LineHeight() const override { return 0; }
    QString Elide(const QString& text, int) const override { return text; }
};

const NoTextMeasure kNoTextMeasure;

}  // namespace

// m_changes receives this object before its construction has ended, which works because that
// constructor only keeps the reference.
ChartWindowCore::ChartWindowCore(chart::ChartModel& model, ChartWindowPort& port, ChartTimer& refreshTimer,
                                 const BBCManager& manager)
    : m_model(model),
      m_port(port),
      m_manager(manager),
      m_measure(&kNoTextMeasure),
      m_markers(model, port),
      m_changes(*this, port, refreshTimer)
{
}

void ChartWindowCore::SetTextMeasure(const TextMeasure* measure)
{
    // The pointer is not owned and must stay valid until it is replaced. Null returns to the
    // built-in measure, so m_measure can be used without a check.
    m_measure = measure != nullptr ? measure : &kNoTextMeasure;
}

void ChartWindowCore::InitChart()
{
    CGraphSettings* settings = m_port.Settings();
    int traceSlotCount = 0;
    if (settings != nullptr) {
        traceSlotCount = settings->GetTraceCapacity();
        // Settings that were not loaded get their first trace switched on, so the chart has a
        // trace to show; without a first trace nothing is switched.
        if (!settings->IsLoaded()) {
            if (CPlotTraceSettings* first = settings->GetTrace(0))
                first->SetOn(true);
        }
    }
    ChartLook look;
    look.plotBack = m_port.GetPlotBackColour();
    look.axisText = m_port.GetAxisTextColour();
    look.grid = MappedPlotColour(kGridGrey);
    for (int series = 0; series < ChartLook::kColouredSeries; ++series)
        look.traceColours[static_cast<std::size_t>(series)] = m_port.GetTraceColor(series);
    m_markers.SetItems(SetUpChart(m_model, traceSlotCount, look));
    // The set-up starts without marker shapes.
    m_markers.Hide(ChartMarkers::kBoth);
    m_groupsChanged = true;
    m_port.ApplyXAxisRange();
    m_port.ApplyYAxisRange();
    m_port.ApplyYAxisLabels();
}

void ChartWindowCore::ApplyXAxisRange()
{
    chartwnd::ApplyXAxisRange(m_model, m_port.GetXMin(), m_port.GetXMax(), m_port.HasFrequencyLayout());
    // The group boundaries are built from the model, whose X range has just changed.
    m_groupsChanged = true;
    Recompute();
}

void ChartWindowCore::ApplyYAxisRange()
{
    chartwnd::ApplyYAxisRange(m_model, m_port.GetYMin(), m_port.GetYMax());
    Recompute();
}

void ChartWindowCore::ApplyYAxisLabels()
{
    const QString texts[] = {m_port.GetYMinText(), m_port.GetYMidText(), m_port.GetYMaxText()};
    chartwnd::ApplyYAxisLabels(m_model, texts[0], texts[1], texts[2]);
    // The plot starts right of the widest label, so no label hides under it.
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, m_measure->Width(text));
    chart::Margins margins = m_model.margins();
    // With label widths 30, 42 and 25 the room is 42 + 8 = 50; the model's default left margin is
    // the least it can be.
    const int left = std::max(chart::Margins{}.left, widest + kAmplitudeLabelRoom);
    if (left == margins.left)
        return;
    margins.left = left;
    m_model.setMargins(margins);
    // A moved left edge changes the plot as a resize does; without this the group boundaries and
    // brackets would keep their old places.
    OnResize();
}

void ChartWindowCore::SetAlertLevel(double level)
{
    SetAlertLineValue(m_model, level);
}

void ChartWindowCore::ShowSeries(int series, bool show)
{
    chartwnd::ShowSeries(m_model, series, show);
}

void ChartWindowCore::ClearSeries(int series)
{
    const CGraphSettings* settings = m_port.Settings();
    chartwnd::ClearSeries(m_model, series, settings != nullptr ? settings->GetMaxTracePoints() : 0);
}

void ChartWindowCore::RefreshChart()
{
    chartwnd::RefreshChart(m_model);
    Recompute();
}

void ChartWindowCore::RefreshFromData()
{
    const CGraphSettings* settings = m_port.Settings();
    if (settings == nullptr)
        return;
    const std::vector<int> drawn = chartwnd::RefreshFromData(m_model, *settings, Sources(), m_port.IsPowerVsFrequency());
    // New data: the peaks are searched again on the next marker move.
    m_markers.ClearPeaks();
    // Only the traces just drawn have new values, so only their markers are updated, before
    // Recompute snaps them.
    for (const int trace : drawn)
        m_markers.UpdateTraceMarkers(trace);
    Recompute();
}

int ChartWindowCore::AutoScale()
{
    CGraphSettings* settings = m_port.Settings();
    if (settings == nullptr || settings->CountActiveTraces() == 0)
        return 0;
    const AmplitudeFit fit = FitAmplitude(Sources(), m_port.GetMinAmplitude(), m_port.GetMaxAmplitude());
    // An unchanged fit answers 0 before anything is written, so the panel and the axis are not
    // touched.
    if (fit.vScale == settings->GetVScale() && fit.refLevel == settings->GetRefLevel())
        return 0;
    settings->SetVScale(fit.vScale);
    settings->SetRefLevel(fit.refLevel);
    m_port.RefreshPanelItem(kAmplitudeItem);
    m_port.UpdateAxisLabels();
    m_port.ApplyYAxisLabels();
    m_port.ApplyYAxisRange();
    return 1;
}

bool ChartWindowCore::HasData() const
{
    return AnyTraceData(Sources());
}

void ChartWindowCore::Recompute()
{
    m_markers.Snap();
    UpdateChannelIdentifiers();
    UpdateGroups();
}

void ChartWindowCore::OnResize()
{
    m_groupsChanged = true;
    Recompute();
}

int ChartWindowCore::GetBarPixelWidth() const
{
    return chartwnd::GetBarPixelWidth(m_model);
}

int ChartWindowCore::SetBarWidth(int pixels)
{
    return chartwnd::SetBarWidth(m_model, pixels);
}

void ChartWindowCore::SetPointCount(int count)
{
    chartwnd::SetPointCount(m_model, count);
}

int ChartWindowCore::GroupIndexAtCursor(int x) const
{
    return chartwnd::GroupIndexAtCursor(m_boundaries, x);
}

std::int64_t ChartWindowCore::PixelToFrequency(int x, int y) const
{
    const CGraphSettings* settings = m_port.Settings();
    return settings != nullptr ? chartwnd::PixelToFrequency(m_model, *settings, x, y) : 0;
}

const BBCChannel* ChartWindowCore::FindChannelAt(int x, int y) const
{
    return chartwnd::FindChannelAt(m_model, m_manager, x, y);
}

QString ChartWindowCore::ExportDataText() const
{
    const CGraphSettings* settings = m_port.Settings();
    if (settings == nullptr)
        return {};
    // The powers are those of the last Recompute, while the trace data is fetched now.
    return ChartDataText(m_powers, *settings, Sources(), m_port.GetExportXHeading(), m_port.GetExportYHeading());
}

TraceSources ChartWindowCore::Sources() const
{
    return CollectTraceSources(m_port);
}

void ChartWindowCore::UpdateChannelIdentifiers()
{
    // Cleared before the checks, so an early return leaves neither powers nor brackets from the
    // last run.
    m_powers.Clear();
    m_overlay.brackets.clear();
    const CGraphSettings* settings = m_port.Settings();
    if (settings == nullptr || !settings->GetChannelIdentifierOn() || settings->GetFreqSpan() > kMaxIdentifierSpan)
        return;
    m_powers.channels = GroupChannels(m_manager, settings->GetChannelIdentifier());
    const std::uint32_t powerTrace = settings->GetChannelPowerTraceIndex();
    // Cut to kMaxTraces before the cast, so a very large index cannot become negative. That value
    // is one past the last slot, which gives no source and so no powers.
    m_powers.trace = static_cast<int>(std::min<std::uint32_t>(powerTrace, CGraphSettings::kMaxTraces));
    const TraceDataSource* source = powerTrace < CGraphSettings::kMaxTraces ? m_port.TraceData(m_powers.trace) : nullptr;
    if (settings->HasChannelPower() && source != nullptr && !m_powers.channels.empty()) {
        // The same layout as in RefreshFromData, so the powers are summed at the frequencies where
        // the points are drawn.
        const PointLayout layout = LayoutOfTrace(*settings, m_port.IsPowerVsFrequency(), source->pointCount());
        const auto points = static_cast<std::size_t>(std::max(settings->GetMaxTracePoints(), 0));
        m_powers.powers = SumChannelPowers(m_powers.channels, *source, layout, points);
        KeepPowersWithinSpan(m_powers.powers, m_powers.channels, settings->GetStartFreq(), settings->GetStopFreq());
    }
    BracketColours colours;
    colours.first = MappedPlotColour(kBracketBlue);
    colours.second = MappedPlotColour(kBracketGreen);
    colours.power = m_port.GetTraceColor(m_powers.trace);
    // Reached without powers too, so the channels can have brackets when no power is summed.
    m_overlay.brackets =
        LayoutBrackets(m_model, m_powers, settings->GetStartFreq(), settings->GetStopFreq(), colours, *m_measure);
}

void ChartWindowCore::UpdateGroups()
{
    const CChannelSetSettings* channelSet = m_port.ChannelSet();
    if (channelSet == nullptr) {
        m_boundaries.clear();
        m_overlay.separators.clear();
        m_overlay.groupLabels.clear();
        return;
    }
    // The flag drops only after a rebuild, so a change marked while there is no channel set still
    // counts when one appears.
    if (m_groupsChanged) {
        m_boundaries = BuildGroupBoundaries(m_model, *channelSet);
        m_groupsChanged = false;
    }
    // The labels are laid out on each call, even over unchanged boundaries, since the text measure
    // and the colours can differ from the last time.
    LayoutGroupLabels(m_model, m_boundaries, *channelSet, *m_measure, MappedPlotColour(kGridGrey),
                      m_model.axisTextColour(chart::AxisId::X), m_overlay);
}

}  // namespace chartwnd
