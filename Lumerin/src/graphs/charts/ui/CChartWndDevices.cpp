/*
 * Counts the devices on the selected channels by category and draws the counts as one pie. Opening
 * the buffers resets the slices, legend and pie; pulls then fill m_buffers, and RefreshFromData
 * rebuilds m_slices and writes the chart and legend from it. Hover and export texts look up
 * m_slices by point index or as a whole, so its order must match the points in the model.
 */
#include "charts/ui/CChartWndDevices.h"

#include "charts/CChannelChartSettings.h"
#include "charts/ChannelPositions.h"
#include "charts/ChartTexts.h"
#include "charts/ui/CChartControlDvCh.h"

#include "bbc/BBCManager.h"
#include "ui/chart/ChartWidget.h"
#include "session/BKestorPtr.h"
#include "ui/ExportFile.h"
#include "window/SettingChange.h"

CChartWndDevices::CChartWndDevices(std::unique_ptr<CGraphSettings> settings)
    : CChannelChartWnd(SettingsOrDefaults<CChartSettingsDevices>(std::move(settings)), charttext::kActiveDevicesTitle,
                       charttext::kActiveDevicesHelp)
{
}

CChartWndDevices::~CChartWndDevices()
{
    DestroyWindow();
}

QWidget* CChartWndDevices::MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings)
{
    return MakeCreated<CChartWndDevices>(view, std::move(settings));
}

GraphControlPanel* CChartWndDevices::CreateControlPanel()
{
    return new CChartControlDevices(*this, ChartSettings());
}

void CChartWndDevices::InitChart()
{
    // The base runs first, so the pie kind and the left margin set afterwards are the values that
    // remain.
    CChannelChartWnd::InitChart();
    chart::ChartModel& model = Chart()->model();
    model.setKind(chart::ChartKind::Pie);
    model.setPointLabelColour(GetAxisTextColour().rgba());
    // Read, changed and written back so that the other three sides keep the margins they had.
    chart::Margins margins = model.margins();
    margins.left = kLeftMargin;
    model.setMargins(margins);
}

void CChartWndDevices::ShowEmptyPie()
{
    chart::ChartModel& model = Chart()->model();
    model.begin();
    model.setSeriesCount(1);
    model.setPointCount(1);
    model.setValue(0, 0, 0.0);
    // The label is cleared together with the value; otherwise the count of an earlier first slice
    // could stay on the chart.
    model.setPointLabel(0, 0, QString());
    model.commit();
}

// --- Buffers and data

void CChartWndDevices::OpenBuffers()
{
    CloseBuffers();
    // CloseBuffers leaves the slices in place, so they are cleared here; hover and export would
    // otherwise keep describing the previous buffers.
    m_slices.clear();
    ShowLegendEntries({});
    ShowEmptyPie();
    Kestor* session = SessionToOpen(kTopMargin);
    if (session == nullptr)
        return;
    OpenDeviceBuffers(m_buffers, *session);
}

void CChartWndDevices::CloseBuffers()
{
    // Closed before the sinks are dropped, as the buffers were opened to report through them.
    m_buffers.Close();
    DropSinks();
}

void CChartWndDevices::PullData()
{
    DisarmPullTimer();
    if (!IsPaused() && m_buffers.IsOpen())
        m_buffers.Pull();
}

void CChartWndDevices::RefreshFromData()
{
    // Returning here leaves the pie as it was drawn last, which is what keeps a paused chart
    // still.
    if (IsPaused() || !m_buffers.IsOpen() || !m_buffers.HasRecords())
        return;
    const channelcharts::ChannelPositions positions(*BBCManager::GetInstance(), ChartSettings().ChannelSet());
    const channelcharts::CountsByCategory counts =
        channelcharts::CountOnce(m_buffers.Interferers(), m_buffers.Networks(), positions);
    m_slices = channelcharts::BuildSlices(counts, channelcharts::ReadCategoryTable(BKestorPtr().Get()));
    // Records can be present while none of them yields a slice. The old pie and legend are then
    // replaced, as m_slices no longer backs them.
    if (m_slices.empty()) {
        ShowLegendEntries({});
        ShowEmptyPie();
        return;
    }
    std::vector<chart::LegendEntry> legend;
    chart::ChartModel& model = Chart()->model();
    const int count = static_cast<int>(m_slices.size());
    model.begin();
    // The pie is a single series whose points are the slices, so colours and labels are set per
    // point: slice 2 is point 2 of series 0.
    model.setSeriesCount(1);
    model.setPointCount(count);
    model.setSeriesVisible(0, true);
    for (int k = 0; k < count; ++k) {
        const channelcharts::PieSlice& slice = m_slices[static_cast<std::size_t>(k)];
        const chart::Argb colour = GetTraceColor(slice.tableIndex).rgba();
        model.setValue(0, k, slice.count);
        model.setPointLabel(0, k, QString::number(slice.count));
        model.setPointColour(0, k, colour);
        legend.push_back({colour, slice.name});
    }
    model.commit();
    ShowLegendEntries(std::move(legend));
}

QString CChartWndDevices::GetHoverText(int code, int, int point) const
{
    // A hit on a slice arrives with the bar code. The range test also covers the empty pie, whose
    // one point has no entry in m_slices.
    if (code != chart::kHitBar || point < 0 || point >= static_cast<int>(m_slices.size()))
        return {};
    return channelcharts::SliceHoverText(m_slices[static_cast<std::size_t>(point)].name,
                                         static_cast<int>(Chart()->model().value(0, point)));
}

void CChartWndDevices::ExportDataText(ExportFile& file)
{
    file.WriteString(channelcharts::ActiveDevicesExportText(m_slices));
}

// --- Setting changes

int CChartWndDevices::ApplySettingChange(unsigned id, int value)
{
    if (id != settingchange::RestartAll)
        return CChannelChartWnd::ApplySettingChange(id, value);
    // Must precede the refresh, which does nothing while paused.
    ResumeIfPaused();
    RefreshFromData();
    ShowSelection(kTopMargin);
    RedrawIfVisible();
    return 1;
}
