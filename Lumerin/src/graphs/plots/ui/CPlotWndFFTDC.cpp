/*
 * Turns the real-time FFT window into a duty-cycle plot by overriding its texts, its vertical axis
 * and its automatic scaling. The axis limits live in the settings, and the limit getters, their
 * texts and the scale text are worked out from there on each call, so nothing is cached here.
 * AutoScale is the one method here that writes the limits, and it then passes them on to the
 * panel, the labels and the chart.
 */
#include "plots/ui/CPlotWndFFTDC.h"

#include "plots/FftScale.h"
#include "plots/FftTexts.h"
#include "plots/ui/CPlotControlFFTDC.h"

#include "chartwnd/MarkerTexts.h"
#include "format/ValueText.h"
#include "panels/PanelItemIds.h"
#include "settings/FftPlotSettings.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "window/GraphControlPanel.h"

#include <cmath>

namespace {

constexpr double kPercentAxisDivisions = 10.0;

}  // namespace

CPlotWndFFTDC::CPlotWndFFTDC(std::unique_ptr<CGraphSettings> settings)
    : CPlotWndRTFFT(SettingsOrDefaults<CPlotSettingsFFTDC>(std::move(settings)), KindSettings{})
{
}

CPlotWndFFTDC::~CPlotWndFFTDC() = default;

QWidget* CPlotWndFFTDC::MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings)
{
    return MakeCreated<CPlotWndFFTDC>(view, std::move(settings));
}

void CPlotWndFFTDC::ShowHelp()
{
    UIUtilities::ShowHelpTopic(kHelpTopic);
}

QString CPlotWndFFTDC::GetTitle() const
{
    return StringTable::Instance().Text(fft::text::kDutyCycleTitle);
}

GraphControlPanel* CPlotWndFFTDC::CreateControlPanel()
{
    return new CPlotControlFFTDC(*this, *Settings());
}

QString CPlotWndFFTDC::GetTraceName(int n) const
{
    const CPlotTraceSettings* trace = Settings()->GetTrace(n);
    return trace != nullptr ? fft::DutyCycleTraceName(trace->GetTraceType()) : QString();
}

// The top and the bottom are kept in RefLevel and VScale, read as 32-bit.
double CPlotWndFFTDC::GetYMin() const
{
    return static_cast<std::int32_t>(Settings()->GetVScale());
}

double CPlotWndFFTDC::GetYMax() const
{
    return static_cast<std::int32_t>(Settings()->GetRefLevel());
}

QString CPlotWndFFTDC::GetExportYHeading() const
{
    return StringTable::Instance().Text(fft::text::kDutyCycleAxis);
}

QString CPlotWndFFTDC::GetYMinText() const
{
    return fft::PercentText(format::TruncateToInt32(GetYMin()));
}

// The midpoint is divided as a floating-point number and then cut to a whole percent: limits of 0
// and 95 give 47.5, shown as 47.
QString CPlotWndFFTDC::GetYMidText() const
{
    return fft::PercentText(format::TruncateToInt32((GetYMin() + GetYMax()) / 2));
}

QString CPlotWndFFTDC::GetYMaxText() const
{
    return fft::PercentText(format::TruncateToInt32(GetYMax()));
}

QString CPlotWndFFTDC::GetScaleText() const
{
    // Adding 0.5 before the cut rounds to the nearest whole percent: an axis from 0 to 95 gives
    // 9.5 + 0.5 = 10, where a plain cut would show 9.
    const double perDivision = (GetYMax() - GetYMin()) / kPercentAxisDivisions + 0.5;
    return StringTable::Instance().Format(fft::text::kPercentPerDivision, format::TruncateToInt32(perDivision));
}

QString CPlotWndFFTDC::FormatMarkerLevel(double level) const
{
    return StringTable::Instance().Format(chartwnd::markerstring::kMarkerLevel, FormatValueString818(level));
}

QString CPlotWndFFTDC::FormatDeltaLevel(double level) const
{
    return StringTable::Instance().Format(chartwnd::markerstring::kDeltaLevel, FormatValueString818(level));
}

int CPlotWndFFTDC::AutoScale()
{
    fft::ValueRange range;
    for (int t = 0; t < Settings()->GetTraceCapacity(); ++t) {
        if (const fft::FftTrace* trace = LastTrace(t))
            range.Take(*trace);
    }
    const fft::WholeRange axis = fft::DutyCycleAxis(range);
    // An unchanged axis returns before anything is written, so the panel and the chart are left
    // alone.
    if (axis.top == Settings()->GetRefLevel() && axis.bottom == Settings()->GetVScale())
        return 0;
    // The limits are stored before the panel and the axis are refreshed, because GetYMin, GetYMax
    // and their texts read them back from the settings.
    Settings()->SetRefLevel(axis.top);
    Settings()->SetVScale(axis.bottom);
    if (GraphControlPanel* panel = GetControlPanel())
        panel->FillGrid(panelitem::kAmplitude, true);
    UpdateAxisLabels();
    ApplyYAxisLabels();
    ApplyYAxisRange();
    return 1;
}
