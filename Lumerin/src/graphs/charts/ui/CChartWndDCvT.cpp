/*
 * Supplies the duty-cycle parts of a time chart whose trace handling sits in the CTimeChartBuffers
 * base. OpenTraceBuffer turns one trace's settings into a session plot buffer, and AddNewRecords
 * later copies that buffer's content and hands it to the shared list code as time and value pairs.
 * The axis is fixed at 0 to 100 percent, and ApplyAlertSettings draws its threshold bands on the
 * same scale.
 */
#include "charts/ui/CChartWndDCvT.h"

#include "charts/PercentAxis.h"
#include "charts/CChartSettingsDCvT.h"
#include "charts/TimeChartTexts.h"
#include "charts/ui/CChartControlDCvT.h"

#include "alerts/CAlertSettings.h"
#include "bbc/BBCManager.h"
#include "support/ColorRef.h"
#include "support/StringTable.h"

#include <Kestor/Kestor.h>
#include <Kestor/KestorBuffers.h>

#include <algorithm>
#include <vector>

CChartWndDCvT::CChartWndDCvT(std::unique_ptr<CGraphSettings> settings)
    : CTimeChartBuffers(SettingsOrDefaults<CChartSettingsDCvT>(std::move(settings)), timetext::kDutyCycleTitle)
{
}

CChartWndDCvT::~CChartWndDCvT()
{
    DestroyWindow();
}

QWidget* CChartWndDCvT::MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings)
{
    return MakeCreated<CChartWndDCvT>(view, std::move(settings));
}

CChartSettingsDCvT& CChartWndDCvT::DutySettings() const
{
    return static_cast<CChartSettingsDCvT&>(*Settings());
}

GraphControlPanel* CChartWndDCvT::CreateControlPanel()
{
    return new CChartControlDCvT(*this, DutySettings());
}

void CChartWndDCvT::UpdateControlPanel()
{
    // The panel may not exist, in which case there is nothing to refill. The false argument
    // refills the channel rows without asking for a repaint.
    if (GraphControlPanel* panel = GetControlPanel())
        panel->FillGrid(CChartControlDCvT::kChannelItems, false);
}

// --- Texts

QString CChartWndDCvT::GetYMinText() const
{
    return percentaxis::Label(0);
}

QString CChartWndDCvT::GetYMidText() const
{
    return percentaxis::Label(50);
}

QString CChartWndDCvT::GetYMaxText() const
{
    return percentaxis::Label(100);
}

QString CChartWndDCvT::GetScaleText() const
{
    return percentaxis::ScaleText();
}

QString CChartWndDCvT::GetExportYHeading() const
{
    return StringTable::Instance().Text(timetext::kDutyCycleHeading);
}

QString CChartWndDCvT::GetTraceSubject(int n) const
{
    return DutySettings().Trace(n).GetChannelName();
}

void CChartWndDCvT::ApplyAlertSettings()
{
    if (Machine().GetSensorType() != BSensorStateMachine::kSensorTypeWifi)
        return;
    const CAlertSettings* alerts = CAlertSettings::GetInstance();
    std::vector<chart::ColourBand> bands;
    if (alerts != nullptr && alerts->IsSpectrumAlertEnabled()) {
        const double high = alerts->GetValue(AlertValue::TotalChannelUtilizationHigh);
        const double low = alerts->GetValue(AlertValue::TotalChannelUtilizationLow);
        // With high = 50 and low = 20, the first band covers 50 to 100 and the second 20 to 50;
        // below 20 there is no band.
        bands = {{high, 100.0, FromColorRef(kHighBandColour)}, {low, high, FromColorRef(kLowBandColour)}};
    }
    chart::ChartModel& model = Core().Model();
    model.begin();
    // The count is set even when it is 0, so switching the alerts off removes bands drawn earlier.
    model.setColourBandCount(static_cast<int>(bands.size()));
    for (std::size_t k = 0; k < bands.size(); ++k)
        model.setColourBand(static_cast<int>(k), bands[k]);
    model.commit();
}

// --- Buffers

bool CChartWndDCvT::OpenTraceBuffer(int n, Kestor& session, NotificationCallback* sink)
{
    const CChartTraceSettingsDCvT& trace = DutySettings().Trace(n);
    // Preset so that the request below has a defined id even if the lookup does not supply one.
    std::int32_t runtimeId = BBCManager::kNoRuntimeId;
    BBCManager::GetInstance()->GetRuntimeId(trace.GetChannelId(), runtimeId);
    return Keep(n, session.openSmcPlotBuffer(
        runtimeId, DutySettings().GetRange(), timecharts::StatisticKind(trace.GetTraceType()), sink));
}

void CChartWndDCvT::AddNewRecords(int n, timecharts::PointList& list, std::int64_t sessionStart)
{
    SmcPlotBuffer* buffer = Buffer(n);
    const int held = buffer->size();
    if (held <= 0)
        return;
    std::vector<SmcAqStats> records(static_cast<std::size_t>(held));
    // The clamp guards the loop over records: with held = 5, a result of -1 becomes 0 and a result
    // of 7 becomes 5, so nothing past the vector's end is read.
    const int copied = std::clamp(buffer->cpyRange(records.data(), held), 0, held);
    const timecharts::StepRule rule = timecharts::DutyCycleRule(buffer->getInterval(), DutySettings().GetRange());
    // The whole content of the buffer is passed on each call, not just what arrived since the last
    // one. The two lambdas widen time to 64 bits, the type of sessionStart, and the float value to
    // double.
    timecharts::AddNewRecords(
        list, rule, records.data(), copied, sessionStart, [](const SmcAqStats& r) { return std::int64_t{r.time}; },
        [](const SmcAqStats& r) { return static_cast<double>(r.floatValue); });
}
