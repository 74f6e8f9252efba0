/*
 * Draws a stack of device counts per category over each selected channel, on an axis whose top
 * follows the counts. PullData fills m_buffers and notes the result in m_pulledData;
 * RefreshFromData passes the checks in ChannelsToRefresh, counts devices per channel, writes the
 * series and legend, and then refits the axis. m_seriesNames serves the hover text, while m_counts
 * and m_table serve the export. A changed channel set is redrawn from the records already pulled,
 * if there are any.
 */
#include "charts/ui/CChartWndDvCh.h"

#include "charts/CChannelChartSettings.h"
#include "charts/ChannelPositions.h"
#include "charts/ChartTexts.h"
#include "charts/DevicesVsChannelData.h"
#include "charts/ui/CChartControlDvCh.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "ui/chart/ChartWidget.h"
#include "session/BKestorPtr.h"
#include "ui/ExportFile.h"
#include "window/SettingChange.h"

namespace {

// Counts the steps, not the labels: the loop that uses it runs from 0 to 10 and so writes eleven
// labels.
constexpr int kAmplitudeTicks = 10;

}  // namespace

CChartWndDvCh::CChartWndDvCh(std::unique_ptr<CGraphSettings> settings)
    : CChartWndDvCh(SettingsOrDefaults<CChartSettingsDvCh>(std::move(settings)), charttext::kDevicesVsChannelTitle,
                    charttext::kDevicesVsChannelHelp)
{
}

// The public constructor delegates here once the settings have the right kind. Title and help
// topic are parameters, so this path is not tied to the plain chart's texts.
CChartWndDvCh::CChartWndDvCh(std::unique_ptr<CChartSettingsDvCh> settings, int titleId, int helpTopic)
    : CChannelChartWnd(std::move(settings), titleId, helpTopic)
{
}

CChartWndDvCh::~CChartWndDvCh()
{
    // The buffers are this kind's: they close before the members go.
    DestroyWindow();
}

QWidget* CChartWndDvCh::MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings)
{
    return MakeCreated<CChartWndDvCh>(view, std::move(settings));
}

GraphControlPanel* CChartWndDvCh::CreateControlPanel()
{
    return new CChartControlDvCh(*this, ChartSettings());
}

// --- Chart and axes

void CChartWndDvCh::InitChart()
{
    CChannelChartWnd::InitChart();
    SetUpStackedBars();
    // One point stands in until OpenBuffers sets the number of selected channels.
    SetPointCount(1);
}

double CChartWndDvCh::GetYMin() const
{
    return 0.0;
}

double CChartWndDvCh::GetYMax() const
{
    // Depends on m_maxTotal alone, so a new total shows on the axis only after ApplyYAxisRange has
    // run again.
    return channelcharts::DeviceAxisTop(m_maxTotal);
}

void CChartWndDvCh::ApplyYAxisLabels()
{
    chart::ChartModel& model = Chart()->model();
    // The labels come from the scale in the model, so the range has to be applied first. With a
    // minimum of 0 and a step of 2, tick 3 reads 6 and tick 10 reads 20; the cast cuts off any
    // fraction.
    const chart::AxisScale scale = model.axisScale(chart::AxisId::Amplitude);
    model.begin();
    for (int tick = 0; tick <= kAmplitudeTicks; ++tick)
        model.setTickLabel(chart::AxisId::Amplitude, tick,
                           QString::number(static_cast<int>(scale.minimum + tick * scale.majorStep)));
    model.commit();
}

// --- Buffers and data

void CChartWndDvCh::OpenBuffers()
{
    CloseBuffers();
    SetPointCount(ChartSettings().ChannelSet().GetSelectedChannelCount());
    Kestor* session = SessionToOpen(kTopMargin);
    if (session == nullptr)
        return;
    OpenDeviceBuffers(m_buffers, *session);
}

void CChartWndDvCh::CloseBuffers()
{
    m_buffers.Close();
    DropSinks();
    // Records from closed buffers must not count as pulled, or ApplyChannelSetChange would try to
    // redraw from them.
    m_pulledData = false;
}

void CChartWndDvCh::PullData()
{
    DisarmPullTimer();
    if (IsPaused() || !m_buffers.IsOpen())
        return;
    m_pulledData = m_buffers.Pull();
}

bool CChartWndDvCh::CanRefresh() const
{
    return !IsPaused() && m_buffers.IsOpen() && m_buffers.HasRecords();
}

// A result of 0 tells the caller to stop, for either of two reasons: refreshing is not possible
// now and the chart stays as it is, or no channel is selected and the chart drops to one point.
int CChartWndDvCh::ChannelsToRefresh()
{
    if (!CanRefresh())
        return 0;
    const int n = ChartSettings().ChannelSet().GetSelectedChannelCount();
    if (n == 0)
        SetPointCount(1);
    return n;
}

void CChartWndDvCh::RefreshFromData()
{
    const int n = ChannelsToRefresh();
    if (n == 0)
        return;
    const channelcharts::ChannelPositions positions(*BBCManager::GetInstance(), ChartSettings().ChannelSet());
    m_counts = channelcharts::CountPerChannel(m_buffers.Interferers(), m_buffers.Networks(), positions);
    m_table = channelcharts::ReadCategoryTable(BKestorPtr().Get());
    const channelcharts::StackedBars bars = channelcharts::BuildStackedBars(m_counts, m_table, n);

    // Rebuilt in step with the series, as GetHoverText uses the series index to find the name.
    // When no series result it stays empty and bars give no hover text.
    m_seriesNames.clear();
    std::vector<chart::LegendEntry> legend(bars.series.size());
    chart::ChartModel& model = Chart()->model();
    // Reset before the branch so that a refresh without series does not keep the axis height of
    // the previous one.
    m_maxTotal = 0.0;
    if (bars.series.empty()) {
        SetPointCount(n);
    } else {
        // One change notice for the whole chart.
        model.begin();
        model.setSeriesCount(static_cast<int>(bars.series.size()));
        model.setPointCount(n);
        for (std::size_t s = 0; s < bars.series.size(); ++s) {
            const channelcharts::StackedSeries& series = bars.series[s];
            const int index = static_cast<int>(s);
            for (int p = 0; p < n; ++p)
                model.setValue(index, p, series.values[static_cast<std::size_t>(p)]);
            // Taken from the table index, so the same category has the same colour whatever its
            // position in the stack.
            const chart::Argb colour = GetTraceColor(series.tableIndex).rgba();
            model.setSeriesColour(index, colour);
            model.setSeriesVisible(index, true);
            // The legend lists the table's order: series 0 is its last entry.
            legend[bars.series.size() - 1 - s] = {colour, series.name};
            m_seriesNames.push_back(series.name);
        }
        model.commit();
        m_maxTotal = bars.maxTotal;
        ShowLegendEntries(std::move(legend));
    }
    // Order matters: the range is computed from m_maxTotal through GetYMax, and the labels are
    // then read off the resulting scale. Both run without series too, to bring the axis back down.
    ApplyYAxisRange();
    ApplyYAxisLabels();
}

QString CChartWndDvCh::GetHoverText(int code, int series, int point) const
{
    if (code == chart::kHitPlot)
        return GroupName(point);
    if (code != chart::kHitBar || series < 0 || series >= static_cast<int>(m_seriesNames.size()))
        return {};
    const channelcharts::ChannelPositions positions(*BBCManager::GetInstance(), ChartSettings().ChannelSet());
    const BBCChannel* channel = positions.ChannelAt(point);
    // The series may have been drawn for an earlier selection, so the point may no longer have a
    // channel.
    if (channel == nullptr)
        return {};
    // The model stores doubles, but the values here are device counts, so the cast gives back a
    // whole number.
    const auto count = static_cast<int>(Chart()->model().value(series, point));
    return channelcharts::DeviceHoverText(channel->GetName(), m_seriesNames[static_cast<std::size_t>(series)], count);
}

void CChartWndDvCh::ExportDataText(ExportFile& file)
{
    const channelcharts::ChannelPositions positions(*BBCManager::GetInstance(), ChartSettings().ChannelSet());
    file.WriteString(channelcharts::DevicesExportText(m_counts, m_table, positions));
}

// --- Setting changes

void CChartWndDvCh::ApplyChannelSetChange()
{
    // Resuming comes first; CanRefresh refuses while the window is paused and the redraw below
    // would be skipped.
    ResumeIfPaused();
    ApplyXAxisRange();
    UpdateStatusTexts();
    // No selection to show empties the chart. Otherwise pulled records are recounted for the new
    // channels at once, and without them the channels get empty slots until the next refresh.
    if (!ShowSelection(kTopMargin)) {
        SetPointCount(0);
    } else if (m_pulledData) {
        RefreshFromData();
    } else {
        SetPointCount(ChartSettings().ChannelSet().GetSelectedChannelCount());
    }
    RedrawIfVisible();
}

int CChartWndDvCh::ApplySettingChange(unsigned id, int value)
{
    // Without data no id is handled, not even RestartAll, and 0 tells the caller so.
    if (!m_hasData)
        return 0;
    if (id == settingchange::RestartAll) {
        ApplyChannelSetChange();
        return 1;
    }
    return CChannelChartWnd::ApplySettingChange(id, value);
}
