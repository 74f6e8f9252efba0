/*
 * Shows one signal-to-interference bar per channel, in dB, on an axis that follows the bars. Each
 * refresh rebuilds m_powers from the device buffers, writes the bars into the chart's single
 * series and chooses an axis from their extremes. Only a changed axis goes through ApplyScale,
 * which updates the settings, the scale text, the range and the labels together. Hover texts and
 * the export reuse the stored powers.
 */
#include "charts/ui/CChartWndSNR.h"

#include "charts/ChannelPositions.h"
#include "charts/PowerChartSettings.h"
#include "charts/PowerChartTexts.h"

#include "alerts/CAlertSettings.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "ui/chart/ChartWidget.h"
#include "support/StringTable.h"
#include "ui/ExportFile.h"
#include "ui/controls/CLabel.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr chart::Argb kZeroLineColour = 0xFF000000;
// The index of the trace colour that all bars share.
constexpr int kBarColour = 0;
constexpr int kDivisions = 10;

}  // namespace

CChartWndSNR::CChartWndSNR(std::unique_ptr<CGraphSettings> settings)
    : CChartWndDvCh(SettingsOrDefaults<CChartSettingsSNR>(std::move(settings)), charttext::kSnrTitle,
                    charttext::kSnrHelp)
{
}

CChartWndSNR::~CChartWndSNR()
{
    DestroyWindow();
}

QWidget* CChartWndSNR::MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings)
{
    return MakeCreated<CChartWndSNR>(view, std::move(settings));
}

// --- Axes and labels

QString CChartWndSNR::GetScaleText() const
{
    // Reads the settings and not m_axis, so ApplyScale has to store the new VScale before it asks
    // for this text.
    return StringTable::Instance().Format(charttext::kDbPerDivision, static_cast<int>(Settings()->GetVScale()));
}

QString CChartWndSNR::GetYMinText() const
{
    return StringTable::Instance().Format(charttext::kDbLevel, static_cast<int>(m_axis.bottom));
}

QString CChartWndSNR::GetYMidText() const
{
    // The mean of both ends, cut to a whole number: an axis from -50 to 100 reads 25.
    return StringTable::Instance().Format(charttext::kDbLevel, static_cast<int>((m_axis.bottom + m_axis.top) / 2));
}

QString CChartWndSNR::GetYMaxText() const
{
    return StringTable::Instance().Format(charttext::kDbLevel, static_cast<int>(m_axis.top));
}

void CChartWndSNR::ApplyYAxisLabels()
{
    // The dB texts at the bottom, middle and top, not the device counts.
    CGraphWndCfx::ApplyYAxisLabels();
}

void CChartWndSNR::CreateAxisLabels()
{
    CreateScalePair();
}

void CChartWndSNR::InitChart()
{
    // The base sets up the chart before the line is added. The bars are plain dB values without an
    // offset, so the line at 0.0 marks where signal and interference are equal.
    CChartWndDvCh::InitChart();
    chart::ChartModel& model = Chart()->model();
    model.begin();
    model.setConstantLineCount(1);
    model.setConstantLine(0, {0.0, kZeroLineColour, 1, false, {}});
    model.commit();
    ApplyScale();
    ApplyAlertSettings();
}

void CChartWndSNR::ApplyScale()
{
    // VScale is the dB per division: an axis from -50 to 100 spans 150 and gives 15. It is stored
    // first because the scale text is made from it, and the range precedes the labels.
    Settings()->SetVScale(static_cast<std::int64_t>(m_axis.top - m_axis.bottom) / kDivisions);
    if (CLabel* value = Label(kScaleValue))
        value->SetText(GetScaleText());
    ApplyYAxisRange();
    ApplyYAxisLabels();
}

void CChartWndSNR::ApplyAlertSettings()
{
    const CAlertSettings* alerts = CAlertSettings::GetInstance();
    // Without alert settings an empty list is passed on, so ShowAlertBands is called in either
    // case.
    const std::vector<channelcharts::AlertBand> bands = alerts != nullptr
        ? channelcharts::SnrAlertBands(*alerts, Machine().GetSensorType())
        : std::vector<channelcharts::AlertBand>{};
    ShowAlertBands(bands);
}

// --- Data

void CChartWndSNR::RefreshFromData()
{
    const int n = ChannelsToRefresh();
    if (n == 0)
        return;
    const channelcharts::ChannelPositions positions(*BBCManager::GetInstance(), ChartSettings().ChannelSet());
    m_powers = channelcharts::BuildSnrPowers(Buffers().Interferers(), Buffers().Networks(), positions);
    // Stays at its default when no channel has a signal, which takes the chart back to the default
    // axis after bars have been shown.
    channelcharts::SnrAxis axis;
    if (!m_powers.signal) {
        // No bars are written, but the point count still follows the number of selected channels.
        SetPointCount(n);
    } else {
        // The extremes start reversed so that the first shown bar between them sets both: bars of
        // 12 and 35 end as lowest 12 and highest 35.
        double highest = -100.0;
        double lowest = 100.0;
        chart::ChartModel& model = Chart()->model();
        model.begin();
        model.setSeriesCount(1);
        model.setPointCount(n);
        for (int p = 0; p < n; ++p) {
            const double bar = m_powers.Bar(p);
            // A bar that is not a shown value is still written to its point, but must not stretch
            // the axis.
            if (chart::IsShownValue(bar)) {
                highest = std::max(highest, bar);
                lowest = std::min(lowest, bar);
            }
            model.setValue(0, p, bar);
        }
        model.setSeriesColour(0, GetTraceColor(kBarColour).rgba());
        model.setSeriesVisible(0, true);
        model.commit();
        axis = channelcharts::ChooseSnrAxis(highest, lowest);
    }
    // An unchanged axis skips the rewriting of settings, range and labels on each refresh.
    if (!(axis == m_axis)) {
        m_axis = axis;
        ApplyScale();
    }
}

QString CChartWndSNR::GetHoverText(int code, int series, int point) const
{
    if (code == chart::kHitPlot)
        return GroupName(point);
    // The point indexes both power lists, so it is checked against each of them, and only after
    // the test that the optional signal list exists.
    if (code != chart::kHitBar || !m_powers.signal || point < 0 || static_cast<std::size_t>(point) >= m_powers.signal->size()
        || static_cast<std::size_t>(point) >= m_powers.interference.size())
        return {};
    const channelcharts::ChannelPositions positions(*BBCManager::GetInstance(), ChartSettings().ChannelSet());
    const BBCChannel* channel = positions.ChannelAt(point);
    if (channel == nullptr)
        return {};
    const auto p = static_cast<std::size_t>(point);
    return channelcharts::SnrHoverText(channel->GetName(), Chart()->model().value(series, point), (*m_powers.signal)[p],
                                       m_powers.interference[p]);
}

// --- Export

void CChartWndSNR::ExportAxisText(ExportFile& file)
{
    CGraphWnd::ExportAxisText(file);
}

void CChartWndSNR::ExportDataText(ExportFile& file)
{
    const channelcharts::ChannelPositions positions(*BBCManager::GetInstance(), ChartSettings().ChannelSet());
    // Exports the powers of the last refresh, with positions made from the channel set as it is
    // now.
    file.WriteString(channelcharts::SnrExportText(m_powers, positions));
}
