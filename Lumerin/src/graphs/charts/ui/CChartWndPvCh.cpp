/*
 * Draws the strongest interference per channel as shapes painted over a chart that itself holds
 * only hidden points. A refresh turns the buffers' interferers and networks into m_power, derives
 * the drawn categories and their colours from it, and lays out m_shapes from all three. Painting,
 * hit testing and hover texts then work from these stored results. A resize repeats only the
 * layout, and a change of the point count drops the shapes until the next one.
 */
#include "charts/ui/CChartWndPvCh.h"

#include "charts/ChannelPositions.h"
#include "charts/PowerChartSettings.h"
#include "charts/PowerChartTexts.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "ui/chart/ChartWidget.h"
#include "chartwnd/ChannelGroups.h"
#include "ports/ChannelViewsPort.h"
#include "session/BKestorPtr.h"
#include "support/StringTable.h"
#include "ui/ExportFile.h"
#include "ui/controls/CLabel.h"

#include <Kestor/Kestor.h>

#include <QPainter>

#include <algorithm>

namespace {

// The session's kind of device category that RFID readers belong to.
constexpr int kReaderCategoryKind = 1;
// The -93 dBm line in chart units.
constexpr double kFloorLineValue = channelcharts::kFloorDbm + channelcharts::kChartOffset;
constexpr chart::Argb kWhite = 0xFFFFFFFF;
constexpr chart::Argb kBlack = 0xFF000000;

// Handed to BuildInterferencePower as a callback for naming networks; with no port installed the
// name is empty.
QString NetworkName(const Bss& network)
{
    const ChannelViewsPort* views = ChannelViewsPort::Installed();
    return views != nullptr ? views->FormatBssName(network) : QString();
}

}  // namespace

CChartWndPvCh::CChartWndPvCh(std::unique_ptr<CGraphSettings> settings)
    : CChartWndDvCh(SettingsOrDefaults<CChartSettingsPvCh>(std::move(settings)), charttext::kInterferencePowerTitle,
                    charttext::kInterferencePowerHelp)
{
    // Read once, at construction; the refresh, the reader's colour and the export all use the
    // stored category and name.
    ReadReaderCategory();
}

CChartWndPvCh::~CChartWndPvCh()
{
    DestroyWindow();
}

QWidget* CChartWndPvCh::MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings)
{
    return MakeCreated<CChartWndPvCh>(view, std::move(settings));
}

bool CChartWndPvCh::IsWifi() const
{
    return Machine().GetSensorType() == BSensorStateMachine::kSensorTypeWifi;
}

void CChartWndPvCh::ReadReaderCategory()
{
    // Reset first, so that the early return and a failed lookup both leave "no reader category"
    // and an empty name.
    m_readerCategory = channelcharts::kNoReaderCategory;
    m_readerCategoryName.clear();
    Kestor* session = BKestorPtr().Get();
    if (IsWifi() || session == nullptr)
        return;
    if (const kestor::DeviceCategory* reader = session->findDeviceCategory(kReaderCategoryKind)) {
        // The id travels unsigned; its bits are the signed id.
        m_readerCategory = static_cast<std::int32_t>(reader->id);
        // The search stops at the array's end, so a name that fills the whole array without a
        // terminator is still read within bounds.
        const char16_t* end = std::find(std::begin(reader->name), std::end(reader->name), u'\0');
        m_readerCategoryName = QString::fromUtf16(reader->name, end - std::begin(reader->name));
    }
}

// --- Axes and labels

QString CChartWndPvCh::GetYMinText() const
{
    // The axis runs in chart units of dBm plus 100, so 0 reads -100 here, the middle (0 + 100) / 2
    // reads -50 and 100 reads 0.
    return StringTable::Instance().Format(charttext::kDbmLevel, static_cast<int>(GetYMin()) - 100);
}

QString CChartWndPvCh::GetYMidText() const
{
    return StringTable::Instance().Format(charttext::kDbmLevel, static_cast<int>((GetYMin() + GetYMax()) / 2) - 100);
}

QString CChartWndPvCh::GetYMaxText() const
{
    return StringTable::Instance().Format(charttext::kDbmLevel, static_cast<int>(GetYMax()) - 100);
}

void CChartWndPvCh::ApplyYAxisLabels()
{
    // The level texts at the bottom, middle and top, not the device counts.
    CGraphWndCfx::ApplyYAxisLabels();
}

void CChartWndPvCh::CreateAxisLabels()
{
    CreateScalePair();
    // The reader pair is made without content; ShowReaderPair fills it and OnPointCountChanging
    // empties it.
    MakeLabel(kReaderMarker, CLabel::kMarkerTextGap, kLabelHeight);
    MakeLabel(kReaderText, 0, kLabelHeight);
}

void CChartWndPvCh::LayoutAxisLabels(QBoxLayout& column)
{
    LayoutLabelRow(column, {kScaleCaption, kScaleValue, kReaderMarker, kReaderText});
    LayoutLegend(column);
}

void CChartWndPvCh::InitChart()
{
    CChartWndDvCh::InitChart();
    // The range is a constant 0 to 100, so it is applied once after the base's set-up and
    // RefreshFromData does not repeat it.
    ApplyYAxisRange();
}

// --- Data

void CChartWndPvCh::RefreshFromData()
{
    // On 0 the method stops early and m_power keeps the values of the last full refresh.
    const int n = ChannelsToRefresh();
    if (n == 0)
        return;
    const BBCManager& manager = *BBCManager::GetInstance();
    const channelcharts::ChannelPositions positions(manager, ChartSettings().ChannelSet());
    const channelcharts::PowerSources sources{positions, manager, ChartSettings().ChannelSet(), m_readerCategory,
                                              &NetworkName};
    m_power = channelcharts::BuildInterferencePower(Buffers().Interferers(), Buffers().Networks(), sources);
    // The legend step comes before the layout because it fills m_drawn and m_drawnColours, which
    // LayoutShapes reads. The point count is also set first, since the layout works from the
    // model.
    ShowLegendAndLine();
    ShowReaderPair();
    chartwnd::SetPointCount(Chart()->model(), n);
    LayoutShapes();
}

void CChartWndPvCh::ShowLegendAndLine()
{
    const channelcharts::CategoryTable table = channelcharts::ReadCategoryTable(BKestorPtr().Get());
    m_drawn = channelcharts::DrawnCategories(m_power, table);
    // m_drawnColours runs parallel to m_drawn, one colour per category in the same order; the
    // legend and the shapes share it, so a tick matches its legend entry.
    m_drawnColours.clear();
    std::vector<chart::LegendEntry> legend;
    for (const channelcharts::DrawnCategory& category : m_drawn) {
        m_drawnColours.push_back(GetTraceColor(category.tableIndex).rgba());
        legend.push_back({m_drawnColours.back(), category.text});
    }
    if (IsWifi()) {
        // The line takes the colour index just past the category table: a table of 12 entries uses
        // 0 to 11, and the line gets 12.
        const chart::Argb colour = GetTraceColor(static_cast<int>(table.size())).rgba();
        legend.push_back({colour, StringTable::Instance().Text(charttext::kNoiseFloorLine)});
        chart::ChartModel& model = Chart()->model();
        model.begin();
        // A count of 1 and index 0 make a repeated refresh rewrite the same line instead of adding
        // another.
        model.setConstantLineCount(1);
        model.setConstantLine(0, {kFloorLineValue, colour, 1, true, {}});
        model.commit();
    }
    ShowLegendEntries(std::move(legend));
}

void CChartWndPvCh::ShowReaderPair()
{
    CLabel* marker = Label(kReaderMarker);
    CLabel* text = Label(kReaderText);
    // Both labels have to exist; before CreateAxisLabels has run there is nothing to fill.
    if (marker == nullptr || text == nullptr)
        return;
    // A power of exactly 0 means no reader was found. A reader takes precedence over the
    // in-network cross, as both use the same pair of labels.
    if (m_power.readerPower != 0.0f) {
        marker->SetMarkerColor(GetTraceColor(m_readerCategory), true);
        text->SetText(m_readerCategoryName);
        return;
    }
    // Without a reader both labels are still written, so a reader shown by an earlier refresh
    // disappears even when no in-network row exists.
    const bool inNetwork = m_power.Row(channelcharts::kInNetworkPowerKey) != nullptr;
    marker->ShowMarker(inNetwork ? CLabel::kMarkerPlus : CLabel::kMarkerNone, true);
    text->SetText(inNetwork ? StringTable::Instance().Text(charttext::kInNetworkAccessPoint) : QString());
}

void CChartWndPvCh::OnPointCountChanging(int count)
{
    CChartWndDvCh::OnPointCountChanging(count);
    // With empty shapes the paint hook draws nothing and hover indices find no channel, so nothing
    // stale appears between the change and the next layout.
    m_shapes = {};
    if (CLabel* marker = Label(kReaderMarker))
        marker->ShowMarker(CLabel::kMarkerNone, true);
    if (CLabel* text = Label(kReaderText))
        text->SetText(QString());
}

// --- Shapes

void CChartWndPvCh::LayoutShapes()
{
    // Uses only stored results and the chart's present geometry, so it can run again without fresh
    // records.
    const channelcharts::ShapeInputs inputs{m_power, m_drawn, m_drawnColours, GetBarPixelWidth(), LegendShown() > 0,
                                            Core().GroupBoundaries()};
    m_shapes = channelcharts::LayoutPowerShapes(Chart()->model(), inputs);
}

void CChartWndPvCh::OnChartResized()
{
    CChartWndDvCh::OnChartResized();
    // The shapes are pixel rectangles and no longer fit after a resize; the base handles the new
    // size first.
    LayoutShapes();
}

void CChartWndPvCh::OnAfterPaintHook(QPainter& painter)
{
    // The paint order is the stacking order: the reader line lies at the bottom, then the white
    // columns, the ticks on top of them, and the crosses over everything.
    if (!m_shapes.readerLine.isEmpty())
        painter.fillRect(m_shapes.readerLine, GetTraceColor(m_readerCategory));
    for (const QRect& column : m_shapes.columns)
        painter.fillRect(column, QColor::fromRgba(kWhite));
    for (const channelcharts::PowerTick& tick : m_shapes.ticks)
        painter.fillRect(tick.rect, QColor::fromRgba(tick.colour));
    for (const QRect& cross : m_shapes.crosses) {
        const channelcharts::CrossBars bars = channelcharts::CrossBarsOf(cross);
        // Both white outlines go down before either black bar; otherwise the vertical outline
        // would cut through the horizontal mark.
        painter.fillRect(bars.horizontalOutline, QColor::fromRgba(kWhite));
        painter.fillRect(bars.verticalOutline, QColor::fromRgba(kWhite));
        painter.fillRect(bars.horizontalMark, QColor::fromRgba(kBlack));
        painter.fillRect(bars.verticalMark, QColor::fromRgba(kBlack));
    }
}

int CChartWndPvCh::AfterPaintMarks() const
{
    // Counts the ticks, the crosses and the reader line but not the white columns: 3 ticks, 2
    // crosses and a line give 6.
    const int readerLine = m_shapes.readerLine.isEmpty() ? 0 : 1;
    return static_cast<int>(m_shapes.ticks.size() + m_shapes.crosses.size()) + readerLine;
}

chart::ChartHit CChartWndPvCh::HitTest(int x, int y) const
{
    const chart::ChartHit chartHit = Chart()->model().hitTest(QPoint(x, y));
    // The chart's own hit goes in along with the shapes. If the outcome is a plain plot hit, its
    // point becomes the channel group under the cursor, which is what GetHoverText expects for
    // that code.
    chart::ChartHit hit = channelcharts::HitPowerShapes(m_shapes, chartHit, QPoint(x, y));
    if (hit.code == chart::kHitPlot)
        hit.point = GroupIndexAtCursor(x);
    return hit;
}

QString CChartWndPvCh::GetHoverText(int code, int, int point) const
{
    // The meaning of the point depends on the code: a group index for the plot, an index into
    // crossChannels for a cross, and one into columnChannels for a bar. With crossChannels of 0, 4
    // and 7, cross 2 stands for channel position 7.
    if (code == chart::kHitPlot)
        return GroupName(point);
    if (code == channelcharts::kHitCross) {
        if (point < 0 || static_cast<std::size_t>(point) >= m_shapes.crossChannels.size())
            return {};
        const int channel = m_shapes.crossChannels[static_cast<std::size_t>(point)];
        const auto name = m_power.accessPointNames.find(channel);
        const channelcharts::PowerRow* inNetwork = m_power.Row(channelcharts::kInNetworkPowerKey);
        if (name == m_power.accessPointNames.end() || inNetwork == nullptr)
            return {};
        return channelcharts::CrossHoverText(name->second, (*inNetwork)[static_cast<std::size_t>(channel)]);
    }
    if (code != chart::kHitBar || point < 0 || static_cast<std::size_t>(point) >= m_shapes.columnChannels.size())
        return {};
    const int channel = m_shapes.columnChannels[static_cast<std::size_t>(point)];
    // Positions are rebuilt from the current channel set on each call; a position without a
    // channel gives an empty text.
    const channelcharts::ChannelPositions positions(*BBCManager::GetInstance(), ChartSettings().ChannelSet());
    const BBCChannel* definition = positions.ChannelAt(channel);
    if (definition == nullptr)
        return {};
    return channelcharts::ColumnHoverText(definition->GetName(), m_power, m_drawn, channel);
}

// --- Export

void CChartWndPvCh::ExportAxisText(ExportFile& file)
{
    // The qualified call goes straight to CGraphWnd, past the channel chart classes in between.
    CGraphWnd::ExportAxisText(file);
}

void CChartWndPvCh::ExportDataText(ExportFile& file)
{
    const channelcharts::ChannelPositions positions(*BBCManager::GetInstance(), ChartSettings().ChannelSet());
    // Writes the data of the last refresh; the flag tells whether the last layout placed crosses.
    file.WriteString(channelcharts::InterferencePowerExportText(m_power, m_drawn, positions, !m_shapes.crosses.empty(),
                                                                m_readerCategoryName));
}
