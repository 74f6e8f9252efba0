/*
 * Turns a session's channel summaries into one bar per selected channel, stacked by category or as
 * a single total. OpenBuffers opens m_buffer with a notification sink, PullData asks it for
 * records, and RefreshFromData converts those records into m_data, m_table and m_series and then
 * into chart values, colours and legend. Hover and export texts work from these members and do not
 * read the buffer again. CloseBuffers empties m_data, and HasData depends on that.
 */
#include "charts/ui/CChartWndDCvCh.h"

#include "charts/PercentAxis.h"
#include "charts/CChartSettingsDCvCh.h"
#include "charts/ChannelPositions.h"
#include "charts/ChartTexts.h"
#include "charts/ui/CChartControlDCvCh.h"

#include "alerts/CAlertSettings.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "ui/chart/ChartWidget.h"
#include "session/BKestorPtr.h"
#include "support/StringTable.h"
#include "ui/ExportFile.h"
#include "ui/controls/CLabel.h"
#include "window/GraphWindowMessages.h"
#include "window/SettingChange.h"

namespace {

// The total's bars take the window's second trace colour.
constexpr int kTotalColour = 1;

}  // namespace

CChartWndDCvCh::CChartWndDCvCh(std::unique_ptr<CGraphSettings> settings)
    : CChannelChartWnd(SettingsOrDefaults<CChartSettingsDCvCh>(std::move(settings)), charttext::kDutyCycleTitle,
                       charttext::kDutyCycleHelp)
{
}

CChartWndDCvCh::~CChartWndDCvCh()
{
    // Has to run here and not in a base destructor: by then m_buffer would be gone and virtual
    // calls would no longer reach this class's CloseBuffers.
    DestroyWindow();
}

QWidget* CChartWndDCvCh::MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings)
{
    return MakeCreated<CChartWndDCvCh>(view, std::move(settings));
}

CChartSettingsDCvCh& CChartWndDCvCh::DutySettings() const
{
    // The cast is unchecked. It holds because the constructor passes its settings through
    // SettingsOrDefaults for this same kind.
    return static_cast<CChartSettingsDCvCh&>(*Settings());
}

int CChartWndDCvCh::Type() const
{
    return DutySettings().GetTypeDutyCycle();
}

GraphControlPanel* CChartWndDCvCh::CreateControlPanel()
{
    return new CChartControlDCvCh(*this, DutySettings());
}

bool CChartWndDCvCh::HasData() const
{
    // Since m_data is emptied on close and filled by a refresh, the answer stays false after a
    // reopen at least until records have been processed.
    return BBCManager::GetInstance()->GetMonitoredChannelCount() > 0
        && DutySettings().ChannelSet().GetSelectedChannelCount() > 0 && !m_data.empty();
}

// --- Axes and texts

QString CChartWndDCvCh::GetYMinText() const
{
    return percentaxis::Label(0);
}

QString CChartWndDCvCh::GetYMidText() const
{
    return percentaxis::Label(50);
}

QString CChartWndDCvCh::GetYMaxText() const
{
    return percentaxis::Label(100);
}

QString CChartWndDCvCh::GetScaleText() const
{
    return percentaxis::ScaleText();
}

void CChartWndDCvCh::CreateAxisLabels()
{
    CreateScalePair();
}

void CChartWndDCvCh::ExportAxisText(ExportFile& file)
{
    // The scale pair, the one pair this window has.
    CGraphWnd::ExportAxisText(file);
}

void CChartWndDCvCh::InitChart()
{
    CChannelChartWnd::InitChart();
    SetUpStackedBars();
    ApplyYAxisRange();
    ApplyAlertSettings();
}

void CChartWndDCvCh::ApplyAlertSettings()
{
    // Other sensors leave the bands untouched. On Wi-Fi the call below is made even with an empty
    // list, so a missing settings object also reaches the chart as "no bands".
    if (Machine().GetSensorType() != BSensorStateMachine::kSensorTypeWifi)
        return;
    const CAlertSettings* alerts = CAlertSettings::GetInstance();
    const std::vector<channelcharts::AlertBand> bands =
        alerts != nullptr ? channelcharts::DutyAlertBands(*alerts, Type(), Machine().GetSensorType())
                          : std::vector<channelcharts::AlertBand>{};
    ShowAlertBands(bands);
}

// --- Buffers and data

void CChartWndDCvCh::OpenBuffers()
{
    CloseBuffers();
    // Set before the session is looked up, so the axis has a slot per selected channel even when
    // no session can be opened.
    SetPointCount(DutySettings().ChannelSet().GetSelectedChannelCount());
    if (Kestor* session = SessionToOpen(kTopMargin); session != nullptr) {
        // A successful open goes straight to the notify handler without waiting for the sink to
        // report.
        if (m_buffer.Open(*session, MakeSink(graphmsg::kBssNotify)))
            OnChartBufferNotify();
    }
}

void CChartWndDCvCh::CloseBuffers()
{
    // The buffer was opened with one of the sinks, so it is closed before they are dropped.
    m_buffer.Close();
    DropSinks();
    m_data.clear();
}

void CChartWndDCvCh::PullData()
{
    // The timer is disarmed even while paused; only the pull itself is skipped.
    DisarmPullTimer();
    if (!IsPaused())
        m_buffer.Pull();
}

void CChartWndDCvCh::RefreshFromData()
{
    if (IsPaused() || !m_buffer.IsOpen() || !m_buffer.HasRecords())
        return;
    const int count = DutySettings().ChannelSet().GetSelectedChannelCount();
    // With nothing selected the chart keeps a single point, and m_data and m_series stay as the
    // previous refresh left them.
    if (count == 0) {
        SetPointCount(1);
        return;
    }
    const int type = Type();
    const int sensorType = Machine().GetSensorType();
    const bool total = type == CChartSettingsDCvCh::kTotal;
    const channelcharts::ChannelPositions positions(*BBCManager::GetInstance(), DutySettings().ChannelSet());
    m_data = channelcharts::BuildCategoryData(m_buffer.Records(), type, positions);
    // The total has no categories, so the session's table is not read and stays empty.
    m_table = total ? channelcharts::CategoryTable{} : channelcharts::ReadCategoryTable(BKestorPtr().Get());
    m_series = channelcharts::BuildDutySeries(m_data, m_table, type, sensorType, count);
    if (m_series.empty()) {
        SetPointCount(count);
        return;
    }
    // Sized up front because the loop fills it from the back: with three series, s = 0 lands in
    // slot 2 and s = 2 in slot 0. For the total it stays empty, which leaves the legend without
    // entries.
    std::vector<chart::LegendEntry> legend(total ? 0 : m_series.size());
    chart::ChartModel& model = Chart()->model();
    model.begin();
    model.setSeriesCount(static_cast<int>(m_series.size()));
    model.setPointCount(count);
    for (std::size_t s = 0; s < m_series.size(); ++s) {
        const channelcharts::DutySeries& series = m_series[s];
        const int index = static_cast<int>(s);
        for (int p = 0; p < count; ++p)
            model.setValue(index, p, series.values[static_cast<std::size_t>(p)]);
        // Colour follows the category's table index and not its place in the stack, so a category
        // keeps its colour when others drop out.
        const chart::Argb colour = GetTraceColor(total ? kTotalColour : series.tableIndex).rgba();
        model.setSeriesColour(index, colour);
        model.setSeriesVisible(index, true);
        // The legend lists the table's order from the first label down.
        if (!total)
            legend[m_series.size() - 1 - s] = {colour, series.legendText};
    }
    model.commit();
    ShowLegendEntries(std::move(legend));
}

QString CChartWndDCvCh::GetHoverText(int code, int series, int point) const
{
    if (code == chart::kHitPlot)
        return GroupName(point);
    if (code != chart::kHitBar || series < 0 || series >= static_cast<int>(m_series.size()))
        return {};
    const channelcharts::ChannelPositions positions(*BBCManager::GetInstance(), DutySettings().ChannelSet());
    const BBCChannel* channel = positions.ChannelAt(point);
    const channelcharts::DutySeries& shown = m_series[static_cast<std::size_t>(series)];
    // The selection can change after the last refresh, so the point has to pass two tests: a
    // channel in the current selection and an entry in the counts kept with the drawn series.
    if (channel == nullptr || point < 0 || static_cast<std::size_t>(point) >= shown.counts.size())
        return {};
    return channelcharts::DutyHoverText(channel->GetName(), shown.legendText, Chart()->model().value(series, point),
                                        shown.counts[static_cast<std::size_t>(point)]);
}

void CChartWndDCvCh::ExportDataText(ExportFile& file)
{
    const channelcharts::ChannelPositions positions(*BBCManager::GetInstance(), DutySettings().ChannelSet());
    file.WriteString(channelcharts::DutyExportText(m_data, m_table, Type(), Machine().GetSensorType(), positions));
}

// --- Setting changes

int CChartWndDCvCh::ApplySettingChange(unsigned id, int value)
{
    // Returns 0 for all ids, RestartAll included, as long as the window has no data.
    if (!m_hasData)
        return 0;
    if (id != settingchange::RestartAll)
        return CChannelChartWnd::ApplySettingChange(id, value);
    // Comes first because RefreshFromData returns at once while the window is paused.
    ResumeIfPaused();
    ApplyXAxisRange();
    UpdateStatusTexts();
    ApplyAlertSettings();
    // Three outcomes: no selection to show gives zero points, records already held are redrawn for
    // the new channel set, and otherwise the selected channels get empty slots until records
    // arrive.
    if (!ShowSelection(kTopMargin))
        SetPointCount(0);
    else if (m_buffer.HasRecords())
        RefreshFromData();
    else
        SetPointCount(DutySettings().ChannelSet().GetSelectedChannelCount());
    RedrawIfVisible();
    return 1;
}
