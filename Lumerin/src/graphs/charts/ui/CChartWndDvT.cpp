/*
 * Charts device counts over time from one session statistics buffer per trace. OpenTraceBuffer
 * asks the session for a trace's buffer, using the channel, category, interval, range and
 * statistic in the settings. AddNewRecords then copies what that buffer holds and adds it to the
 * trace's point list. After a redraw, OnRefreshed takes the largest count and fits the value axis
 * and its labels to it.
 */
#include "charts/ui/CChartWndDvT.h"

#include "charts/CChartSettingsDvT.h"
#include "charts/TimeChartTexts.h"
#include "charts/ui/CChartControlDvT.h"

#include "bbc/BBCManager.h"
#include "support/StringTable.h"

#include <Kestor/Kestor.h>
#include <Kestor/KestorBuffers.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kCountTicks = 10;

}  // namespace

CChartWndDvT::CChartWndDvT(std::unique_ptr<CGraphSettings> settings)
    : CTimeChartBuffers(SettingsOrDefaults<CChartSettingsDvT>(std::move(settings)), timetext::kDevicesTitle)
{
}

CChartWndDvT::~CChartWndDvT()
{
    // Runs here because, once this destructor has finished, virtual calls no longer reach this
    // class' overrides.
    DestroyWindow();
}

QWidget* CChartWndDvT::MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings)
{
    return MakeCreated<CChartWndDvT>(view, std::move(settings));
}

CChartSettingsDvT& CChartWndDvT::DeviceSettings() const
{
    // The cast is unchecked; it holds because the constructor hands the base settings of exactly
    // this type, replacing another kind or none with defaults.
    return static_cast<CChartSettingsDvT&>(*Settings());
}

GraphControlPanel* CChartWndDvT::CreateControlPanel()
{
    return new CChartControlDvT(*this, DeviceSettings());
}

void CChartWndDvT::UpdateControlPanel()
{
    if (GraphControlPanel* panel = GetControlPanel())
        panel->FillGrid(CChartControlDvT::kChannelItem, false);
}

// --- Texts and axes

double CChartWndDvT::GetYMax() const
{
    // The added 1 leaves room above the top count and keeps the axis from collapsing: a maximum of
    // 0 or 9 gives 10, while 10 gives ceil(1.1) x 10 = 20.
    return std::ceil((m_maximum + 1.0) / kCountTicks) * kCountTicks;
}

QString CChartWndDvT::GetExportYHeading() const
{
    return StringTable::Instance().Text(timetext::kDevicesHeading);
}

QString CChartWndDvT::GetTraceSubject(int n) const
{
    return DeviceSettings().Trace(n).GetCategoryName();
}

QString CChartWndDvT::FirstPairCaption() const
{
    return StringTable::Instance().Text(timetext::kChannelCaption);
}

QString CChartWndDvT::FirstPairValue() const
{
    return DeviceSettings().GetChannelName();
}

void CChartWndDvT::ApplyYAxisLabels()
{
    chart::ChartModel& model = Core().Model();
    // The scale is read back from the model, so the range has to be applied before the labels.
    // With a minimum of 0 and a step of 2, the eleven ticks read 0, 2, up to 20.
    const chart::AxisScale scale = model.axisScale(chart::AxisId::Amplitude);
    model.begin();
    double value = scale.minimum;
    for (int tick = 0; tick <= kCountTicks; ++tick) {
        model.setTickLabel(chart::AxisId::Amplitude, tick, QString::number(static_cast<int>(value)));
        value += scale.majorStep;
    }
    model.commit();
}

void CChartWndDvT::OnRefreshed(double largest)
{
    // The order matters: GetYMax computes from m_maximum, and the labels read the scale that the
    // range call leaves in the model.
    m_maximum = largest;
    ApplyYAxisRange();
    ApplyYAxisLabels();
}

// --- Buffers

bool CChartWndDvT::OpenTraceBuffer(int n, Kestor& session, NotificationCallback* sink)
{
    std::int32_t runtimeId = BBCManager::kNoRuntimeId;
    // A band or channel the manager does not know opens nothing.
    if (!BBCManager::GetInstance()->GetRuntimeId(DeviceSettings().GetChannelId(), runtimeId))
        return false;
    const CChartTraceSettingsDvT& trace = DeviceSettings().Trace(n);
    // Keep stores the result in slot n even when it is null, so a refused buffer gives false and
    // HasTraceBuffer agrees.
    return Keep(n, session.openDeviceStatsBuffer(
        runtimeId, trace.GetCategoryId(), DeviceSettings().GetInterval(), DeviceSettings().GetRange(),
        timecharts::StatisticKind(trace.GetTraceType()), sink));
}

void CChartWndDvT::AddNewRecords(int n, timecharts::PointList& list, std::int64_t sessionStart)
{
    // Needs an open buffer for trace n, as the pointer is used without a check.
    DeviceStatsBuffer* buffer = Buffer(n);
    const int held = buffer->getPointCount();
    if (held <= 0)
        return;
    std::vector<DeviceStats> records(static_cast<std::size_t>(held));
    // The clamp keeps the count inside the vector: with 50 held, a result of -1 counts as 0
    // records and 60 as 50.
    const int copied = std::clamp(buffer->cpyDeviceStats(records.data(), held), 0, held);
    const timecharts::StepRule rule = timecharts::DeviceCountRule(buffer->getInterval(), DeviceSettings().GetRange());
    timecharts::AddNewRecords(
        list, rule, records.data(), copied, sessionStart, [](const DeviceStats& r) { return std::int64_t{r.time}; },
        [](const DeviceStats& r) { return static_cast<double>(r.value); });
}
